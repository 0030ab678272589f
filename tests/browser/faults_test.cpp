// Faults met while the browser runs: each ends with its message and error number, or is shown
// and survived; either way newboard.map keeps its own name and no list file is left behind.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

void stand_in_game(BrowserSession& session, const std::string& script) {
  session.write_file("sw", "#!/bin/sh\n" + script + "\n");
  std::filesystem::permissions(session.folder() / "sw", std::filesystem::perms::owner_all);
}

void expect_folder_put_back(const BrowserSession& session) {
  EXPECT_EQ(session.read_file("newboard.map"), "board");
  EXPECT_FALSE(session.exists("newboard.qzv"));
  EXPECT_FALSE(session.exists("dirlist.qzv"));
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    BrowserSession session;
    session.write_file("a.map");
    session.write_file("b.map");
    session.write_file("newboard.map", "board");
    stand_in_game(session, c.change);
    session.keys({"p", keys::right, keys::esc});
    EXPECT_EQ(session.run(), c.status);
    EXPECT_NE(session.report.find(c.message), std::string::npos) << session.report;
    expect_folder_put_back(session);
  }
}

TEST(Faults, AnInterpreterThatCannotStartStopsTheFirstCommand) {
  for (const std::string comspec : {"/nonexistent/COMMAND.COM", "/etc/hostname"}) {
    SCOPED_TRACE(comspec);
    BrowserSession session;
    session.write_file("a.map");
    session.write_file("newboard.map", "board");
    session.set_comspec(comspec);
    EXPECT_EQ(session.run(), 5);
    EXPECT_NE(session.report.find("Illegal function call"), std::string::npos);
    expect_folder_put_back(session);
  }
}

TEST(Faults, AMissingGameIsTheInterpretersMessageAndTheScreenComesBack) {
  BrowserSession session;
  session.write_file("a.map");
  session.write_file("newboard.map", "board");
  session.keys({"p", "m", keys::esc});
  EXPECT_EQ(session.run(), 0);
  EXPECT_NE(session.commandOutput.find("Bad command or file name"), std::string::npos)
      << session.commandOutput;
  ASSERT_EQ(session.screens.size(), 3u);
  EXPECT_EQ(session.screens[1], session.screens[0]);
  EXPECT_EQ(session.screens[2], session.screens[0]);
  expect_folder_put_back(session);
}

// Root writes into any folder, so as root the run takes place as the user nobody.
TEST(Faults, AFolderThatCannotBeWrittenHasNoListToRead) {
  BrowserSession session;
  session.write_file("a.map");
  session.write_file("newboard.map", "board");
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
  int status = -1;
  if (::geteuid() != 0) {
    std::filesystem::permissions(session.folder(), readOnly);
    status = session.run();
    EXPECT_NE(session.report.find("File not found"), std::string::npos);
  } else {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user to run as";
    std::filesystem::permissions(session.folder(), readOnly);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(100);
      ::_exit(session.run());
    }
    int waitStatus = 0;
    ::waitpid(child, &waitStatus, 0);
    status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  }
  std::filesystem::permissions(session.folder(), std::filesystem::perms::owner_all);
  EXPECT_EQ(status, 53);
  expect_folder_put_back(session);
}

}  // namespace
}  // namespace mapbrowser
