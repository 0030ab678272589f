// Faults that only POSIX gives: a map that a shell-script game changes behind the browser, and
// a folder that the run may not write.
// Linux only: permissions, a run as another user in a forked child, shell-script games.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

void stand_in_game(BrowserSession& session, const std::string& script) {
  session.write_program("sw", script + "\n");
}

void expect_folder_put_back(const BrowserSession& session) {
  EXPECT_EQ(session.read_file("newboard.map"), "board");
  EXPECT_FALSE(session.exists("newboard.qzv"));
  EXPECT_FALSE(session.exists("dirlist.qzv"));
}

// Root may read and write anything, so as root a run that needs a refusal takes place as the
// user nobody in a child; its report stays there, only the exit status comes back. -2 when
// there is no such user.
int run_as_nobody(BrowserSession& session, bool givingNobodyTheFolder) {
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return -2;
  session.copy_interpreter_into_folder();
  if (givingNobodyTheFolder) {
    for (const auto& entry : std::filesystem::directory_iterator(session.folder())) {
      if (::chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return -2;
    }
    if (::chown(session.folder().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return -2;
  } else {
    std::filesystem::permissions(
        session.folder(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
        std::filesystem::perm_options::add);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(100);
    ::_exit(session.run());
  }
  int waitStatus = 0;
  ::waitpid(child, &waitStatus, 0);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

TEST(Faults, AMapThatChangedAfterTheScanStopsTheRunWhenSelected) {
  struct Case {
    const char* change;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"rm -f b.map", 53, "File not found"},
      {"rm -f b.map; mkdir b.map", 75, "Path/File access error"},
      {"chmod 000 b.map", 75, "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    BrowserSession session;
    session.write_file("a.map");
    session.write_file("b.map");
    session.write_file("newboard.map", "board");
    stand_in_game(session, c.change);
    session.keys({"p", keys::right, keys::esc});
    const int status = ::geteuid() == 0 ? run_as_nobody(session, true) : session.run();
    if (status == -2) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(status, c.status);
    if (::geteuid() != 0) {
      EXPECT_NE(session.report.find(c.message), std::string::npos) << session.report;
    }
    expect_folder_put_back(session);
  }
}

TEST(Faults, AFolderThatCannotBeWrittenHasNoListToRead) {
  BrowserSession session;
  session.write_file("a.map");
  session.write_file("newboard.map", "board");
  int status = 0;
  if (::geteuid() == 0) {
    // The folder stays root's: nobody may only read it.
    status = run_as_nobody(session, false);
  } else {
    std::filesystem::permissions(
        session.folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    status = session.run();
  }
  std::filesystem::permissions(session.folder(), std::filesystem::perms::owner_all);
  if (status == -2) GTEST_SKIP() << "no unprivileged user to run as";
  EXPECT_EQ(status, 57);  // the list could not be written
  expect_folder_put_back(session);
}

TEST(Faults, AFolderMadeReadOnlyDuringTheRunEndsWithTheErrorOfItsCleanUp) {
  // The folder refuses what the end asks for: the run ends with the refusal's error, as an error
  // stop does, never with 0. A new newboard.map that the editor saved is no refusal.
  struct Case {
    const char* game;
    std::vector<std::string> keys;  // then the input ends
    int status;
    bool folderReadOnly;
  };
  const Case cases[] = {
      {"chmod a-w .", {"p", keys::esc}, 75, true},
      {"chmod a-w .", {"p", keys::right}, 75, true},
      {"echo saved > newboard.map", {"p", keys::esc}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.game) + (c.keys.back() == keys::esc ? ", Esc" : ", end of keys"));
    BrowserSession session;
    session.write_file("a.map");
    session.write_file("newboard.map", "board");
    stand_in_game(session, c.game);
    session.keyboard.end_input_when_done(true);
    session.keys(c.keys);
    const int status = ::geteuid() == 0 ? run_as_nobody(session, true) : session.run();
    std::filesystem::permissions(session.folder(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    if (status == -2) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(status, c.status);
    if (::geteuid() != 0 && c.folderReadOnly) {
      EXPECT_NE(session.report.find("Path/File access error"), std::string::npos) << session.report;
    }
    // What could not be put back is still there; nothing was lost.
    EXPECT_EQ(session.exists("dirlist.qzv"), c.folderReadOnly);
    EXPECT_EQ(session.read_file("newboard.qzv"), "board");
  }
}

}  // namespace
}  // namespace mapbrowser
