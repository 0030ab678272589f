// mapshell against files in the way and links out of the folder: what it writes goes only into
// regular files beneath the folder it started in, and a write that fails is reported and fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "host/common/folder_note.h"
#include "host/common/host_tree.h"
#include "support/mapshell_run.h"
#include "support/temp_folder.h"
#include "system/interpreter_status.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

using ShellRun = testing::MapshellRun;
using testing::read_file;
using testing::write_file;

class FolderSafetyTest : public ::testing::Test {
 protected:
  // "mapshell /C text" in the map folder. A file size limit, when given, stands in for a full
  // disk.
  ShellRun command(const std::string& text, rlim_t fileSizeLimit = RLIM_INFINITY,
                   const std::string& folderNote = "") {
    testing::MapshellStart start;
    start.arguments = {"/C", text};
    if (!folderNote.empty()) start.environment.push_back("MAPSHELL_FOLDER_NOTE=" + folderNote);
    start.folder = folder_;
    start.scratch = base_.path();
    start.timeLimit = std::chrono::seconds(5);
    start.fileSizeLimit = fileSizeLimit;
    return testing::run_mapshell(start);
  }

  testing::TempFolder base_{"mapshell-safety"};
  fs::path folder_ = base_.folder("maps");
  fs::path outside_ = base_.folder("outside");
};

TEST_F(FolderSafetyTest, ARedirectionWritesOnlyIntoARegularFileOfItsOwn) {
  write_file(outside_ / "victim.txt", "precious");
  write_file(folder_ / "inside.txt", "mine");
  write_file(folder_ / "e1l1.map");
  struct Case {
    const char* what;
    void (*make)(const fs::path& folder, const fs::path& outside);
  };
  const Case cases[] = {
      {"a link to a file outside",
       [](const fs::path& f, const fs::path& o) {
         fs::create_symlink(o / "victim.txt", f / "dirlist.qzv");
       }},
      {"a link to a file inside",
       [](const fs::path& f, const fs::path&) {
         fs::create_symlink("inside.txt", f / "dirlist.qzv");
       }},
      {"a dangling link",
       [](const fs::path& f, const fs::path& o) {
         fs::create_symlink(o / "new.txt", f / "dirlist.qzv");
       }},
      {"a FIFO",
       [](const fs::path& f, const fs::path&) {
         ASSERT_EQ(::mkfifo((f / "dirlist.qzv").c_str(), 0600), 0);
       }},
      {"a socket",
       [](const fs::path& f, const fs::path&) { testing::make_socket(f / "dirlist.qzv"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(folder_, outside_);
    for (const char* line : {"dir /b *.map>dirlist.qzv", "echo hi>>dirlist.qzv"}) {
      const ShellRun run = command(line);
      EXPECT_EQ(run.status, interpreter_status::redirection_refused) << line;  // -1: it hung
      EXPECT_EQ(run.errors, "File creation error\r\n") << line;
    }
    EXPECT_EQ(read_file(outside_ / "victim.txt"), "precious");
    EXPECT_EQ(read_file(folder_ / "inside.txt"), "mine");
    EXPECT_FALSE(fs::exists(outside_ / "new.txt"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "dirlist.qzv") ||
                !fs::is_regular_file(folder_ / "dirlist.qzv"));
    fs::remove(folder_ / "dirlist.qzv");
  }
  // A plain file left by an earlier run is overwritten.
  write_file(folder_ / "dirlist.qzv", "OLD.MAP\r\nOLDER.MAP\r\n");
  EXPECT_EQ(command("dir /b *.map>dirlist.qzv").status, 0);
  EXPECT_EQ(read_file(folder_ / "dirlist.qzv"), "E1L1.MAP\r\n");
}

// A hard link shares its contents with another name, inside the folder or out of it: written
// from its start, the name gets a new file of its own; appended to, it is refused. The file
// behind the other name keeps what it held either way.
TEST_F(FolderSafetyTest, ARedirectionNeverWritesIntoAFileThatHasOtherNames) {
  write_file(outside_ / "victim.txt", "precious");
  write_file(folder_ / "inside.txt", "mine");
  write_file(folder_ / "e1l1.map");
  for (const fs::path& other : {outside_ / "victim.txt", folder_ / "inside.txt"}) {
    SCOPED_TRACE(other.string());
    const std::string before = read_file(other);
    fs::create_hard_link(other, folder_ / "dirlist.qzv");
    const ShellRun appended = command("echo hi>>dirlist.qzv");
    EXPECT_EQ(appended.status, interpreter_status::redirection_refused);
    EXPECT_EQ(appended.errors, "File creation error\r\n");
    EXPECT_EQ(fs::hard_link_count(other), 2u);
    const ShellRun written = command("dir /b *.map>dirlist.qzv");
    EXPECT_EQ(written.status, 0) << written.errors;
    EXPECT_EQ(read_file(folder_ / "dirlist.qzv"), "E1L1.MAP\r\n");
    EXPECT_EQ(read_file(other), before);
    EXPECT_EQ(fs::hard_link_count(other), 1u);
    fs::remove(folder_ / "dirlist.qzv");
  }
}

TEST_F(FolderSafetyTest, AnInputRedirectionReadsOnlyARegularFile) {
  ASSERT_EQ(::mkfifo((folder_ / "keys.txt").c_str(), 0600), 0);
  const ShellRun run = command("dir /b <keys.txt");
  EXPECT_EQ(run.status, interpreter_status::redirection_refused);  // -1: it hung on the FIFO
  EXPECT_EQ(run.errors, "File not found\r\n");

  // Through a link that stays inside the answer is read; through one that leads out, not.
  write_file(folder_ / "answer.txt", "n\r\n");
  write_file(outside_ / "answer.txt", "y\r\n");
  fs::create_symlink("answer.txt", folder_ / "inl.txt");
  fs::create_symlink(outside_ / "answer.txt", folder_ / "out.txt");
  EXPECT_EQ(command("DEL *.* <inl.txt").status, 0);
  EXPECT_TRUE(fs::exists(folder_ / "answer.txt"));
  const ShellRun outward = command("DEL *.* <out.txt");
  EXPECT_EQ(outward.status, interpreter_status::redirection_refused);
  EXPECT_EQ(outward.errors, "File not found\r\n");
  EXPECT_TRUE(fs::exists(folder_ / "answer.txt"));
}

TEST_F(FolderSafetyTest, AFullDiskIsAWriteErrorAndAFailure) {
  for (int i = 0; i < 400; ++i) write_file(folder_ / ("m" + std::to_string(i) + ".map"));
  const ShellRun listing = command("dir /b *.map>dirlist.qzv", 1024);
  EXPECT_EQ(listing.status, interpreter_status::output_cut_short);
  EXPECT_EQ(listing.errors, "Insufficient disk space\r\n");
  EXPECT_LE(fs::file_size(folder_ / "dirlist.qzv"), 1024u);
  // Appending to a file that is already as long as the disk allows.
  const ShellRun echo = command("echo more>>dirlist.qzv", fs::file_size(folder_ / "dirlist.qzv"));
  EXPECT_EQ(echo.status, interpreter_status::output_cut_short);
  EXPECT_EQ(echo.errors, "Insufficient disk space\r\n");
  // With room it works.
  EXPECT_EQ(command("dir /b *.map>dirlist.qzv").status, 0);
}

TEST_F(FolderSafetyTest, NoCommandActsThroughALinkThatLeadsOut) {
  write_file(outside_ / "v.txt", "outside");
  fs::create_directory(folder_ / "real");
  write_file(folder_ / "real" / "v.txt", "inside");
  fs::create_directory_symlink(outside_, folder_ / "lnk");
  fs::create_directory_symlink("real", folder_ / "inl");
  struct Case {
    const char* line;
    int status;
  };
  const Case outward[] = {
      {"echo hi>lnk\\new.txt", 2},
      {"REN lnk\\v.txt w.txt", 1},
      {"DEL lnk\\*.txt", 1},
      {"DEL lnk\\v.txt", 1},
      {"DIR lnk", 1},
      {"DIR /b lnk\\*.*>list.txt", 1},
      {"echo hi>list.txt<lnk\\v.txt", 2},
  };
  for (const Case& c : outward) {
    const ShellRun run = command(c.line);
    EXPECT_EQ(run.status, c.status) << c.line << ": " << run.errors;
  }
  EXPECT_EQ(read_file(outside_ / "v.txt"), "outside");
  EXPECT_FALSE(fs::exists(outside_ / "new.txt"));
  EXPECT_FALSE(fs::exists(outside_ / "w.txt"));
  EXPECT_EQ(read_file(folder_ / "list.txt"), "");
  // A link that stays inside the folder keeps working.
  EXPECT_EQ(command("echo hi>inl\\new.txt").status, 0);
  EXPECT_EQ(read_file(folder_ / "real" / "new.txt"), "hi\r\n");
  EXPECT_EQ(command("REN inl\\v.txt w.txt").status, 0);
  EXPECT_TRUE(fs::exists(folder_ / "real" / "w.txt"));
  EXPECT_EQ(command("DEL inl\\w.txt").status, 0);
  EXPECT_FALSE(fs::exists(folder_ / "real" / "w.txt"));
}

TEST_F(FolderSafetyTest, AFolderNoteHandsTheGameOnlyANameOfTheListing) {
  // Anyone who can set the environment can read the folder's stamp: a note with it names what
  // its writer likes, and the game gets the map's own name all the same.
  write_file(folder_ / "e1l1.map", "map");
  write_file(folder_ / ".hidden");
  fs::create_symlink("/etc/passwd", folder_ / "linkout");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  testing::write_program(folder_ / "sw",
                         "echo \"$@\" >> '" + (outside_ / "game.log").string() + "'\n");
  DirectoryStamp stamp;
  ASSERT_TRUE(open_host_tree(folder_.string())->directory_stamp("", stamp));
  for (const char* noted : {"linkout", ".hidden", "fifo", "-rf", "e1l1.map"}) {
    SCOPED_TRACE(noted);
    fs::remove(outside_ / "game.log");
    const std::string note = write_folder_note({stamp, "E1L1.MAP", noted});
    EXPECT_EQ(command(" SW -map E1L1.MAP", RLIM_INFINITY, note).status, 0);
    EXPECT_EQ(read_file(outside_ / "game.log"), "-map e1l1.map\n");
  }
}

}  // namespace
}  // namespace mapbrowser
