// What the browser makes of the folder's entries: entries that are not files, a list file that
// shares its contents with another name, and a listing that could not be written.
// Linux only: FIFOs, symbolic links, hard links made here and a file size limit are POSIX's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::screen_row_text;
namespace keys = testing::keys;

void expect_folder_put_back(const BrowserSession& session) {
  EXPECT_EQ(session.read_file("newboard.map"), "board");
  EXPECT_FALSE(session.exists("newboard.qzv"));
  EXPECT_FALSE(session.exists("dirlist.qzv"));
}

// The run in a child whose files may not grow past `limit` bytes, as on a disk that is full:
// with SIGXFSZ ignored, a write past the limit fails as one on a full disk does.
int run_on_a_full_disk(BrowserSession& session, rlim_t limit) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(100);
    ::_exit(session.run());
  }
  int waitStatus = 0;
  ::waitpid(child, &waitStatus, 0);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

TEST(FolderEntries, AListingCutShortByAFullDiskStopsTheRun) {
  BrowserSession session;
  for (int i = 0; i < 400; ++i) session.write_file("m" + std::to_string(i) + ".map");
  session.write_file("newboard.map", "board");
  session.keys({keys::esc});
  EXPECT_EQ(run_on_a_full_disk(session, 2048), 57);
  expect_folder_put_back(session);
  // The same folder with room lists every map.
  BrowserSession roomy;
  for (int i = 0; i < 400; ++i) roomy.write_file("m" + std::to_string(i) + ".map");
  roomy.keys({keys::esc});
  EXPECT_EQ(roomy.run(), 0);
  ASSERT_EQ(roomy.screens.size(), 1u);
  EXPECT_EQ(screen_row_text(roomy.screens[0], 23).substr(31, 16), "Maps found: 400 ");
}

TEST(FolderEntries, AFileInTheWayOfTheListStopsTheRunAndIsLeftAsItWas) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link");
    BrowserSession session;
    session.write_file("a.map");
    session.write_file("newboard.map", "board");
    session.write_file("mine.txt", "precious");
    if (fifo) {
      ASSERT_EQ(::mkfifo((session.folder() / "dirlist.qzv").c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("mine.txt", session.folder() / "dirlist.qzv");
    }
    session.keys({keys::esc});
    EXPECT_EQ(session.run(), 57);
    EXPECT_NE(session.report.find("Device I/O error"), std::string::npos) << session.report;
    EXPECT_NE(session.commandOutput.find("File creation error"), std::string::npos);
    EXPECT_EQ(session.read_file("mine.txt"), "precious");
    EXPECT_EQ(session.read_file("newboard.map"), "board");
    EXPECT_FALSE(session.exists("newboard.qzv"));
    // Whatever held the list's name stays as it was.
    EXPECT_EQ(std::filesystem::is_fifo(session.folder() / "dirlist.qzv"), fifo);
    EXPECT_EQ(std::filesystem::is_symlink(session.folder() / "dirlist.qzv"), !fifo);
  }
}

// A list file that is a hard link (to a file of the user's, here): the list gets a file of its
// own, the run goes on, and the other name keeps its contents.
TEST(FolderEntries, AListThatIsAHardLinkIsWrittenAsAFileOfItsOwn) {
  BrowserSession session;
  session.write_file("a.map");
  session.write_file("newboard.map", "board");
  session.write_file("mine.txt", "precious");
  std::filesystem::create_hard_link(session.folder() / "mine.txt",
                                    session.folder() / "dirlist.qzv");
  session.keys({keys::esc});
  EXPECT_EQ(session.run(), 0) << session.report;
  ASSERT_EQ(session.screens.size(), 1u);
  EXPECT_EQ(screen_row_text(session.screens[0], 23).substr(31, 14), "Maps found: 1 ");
  EXPECT_EQ(session.read_file("mine.txt"), "precious");
  EXPECT_EQ(std::filesystem::hard_link_count(session.folder() / "mine.txt"), 1u);
  expect_folder_put_back(session);
}

TEST(FolderEntries, EntriesThatAreNotFilesAreNotListed) {
  BrowserSession session;
  ASSERT_EQ(::mkfifo((session.folder() / "aaa.map").c_str(), 0600), 0);
  std::filesystem::create_symlink("gone.map", session.folder() / "aab.map");
  std::filesystem::create_symlink("aac.map", session.folder() / "aac.map");
  session.write_file("e1l1.map", std::string(2048, 'x'));
  session.keys({keys::right, keys::esc});
  EXPECT_EQ(session.run(), 0) << session.report;
  ASSERT_EQ(session.screens.size(), 2u);
  EXPECT_EQ(screen_row_text(session.screens[0], 23).substr(31, 14), "Maps found: 1 ");
  EXPECT_EQ(screen_row_text(session.screens[0], 2).substr(0, 16), "E1L1.MAP        ");
  EXPECT_EQ(screen_row_text(session.screens[0], 23).substr(61, 10), "Size: 2 KB");
}

}  // namespace
}  // namespace mapbrowser
