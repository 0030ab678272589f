// Faults met while the browser runs: each ends with its message and error number, or is shown
// and survived; either way newboard.map keeps its own name and no list file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

void expect_folder_put_back(const BrowserSession& session) {
  EXPECT_EQ(session.read_file("newboard.map"), "board");
  EXPECT_FALSE(session.exists("newboard.qzv"));
  EXPECT_FALSE(session.exists("dirlist.qzv"));
}

TEST(Faults, AnInterpreterThatCannotStartStopsTheFirstCommand) {
  // One that is not there, one that is a plain text file.
  for (const std::string file : {"nonexistent/COMMAND.COM", "hostname"}) {
    SCOPED_TRACE(file);
    BrowserSession session;
    session.write_file("a.map");
    session.write_file("newboard.map", "board");
    session.write_file("hostname", "mapbrowser-host\n");
    session.set_comspec((session.folder() / file).string());
    EXPECT_EQ(session.run(), 5);
    EXPECT_NE(session.report.find("Illegal function call"), std::string::npos);
    expect_folder_put_back(session);
  }
}

// Keys from a file or a pipe that end before Esc end the run, and the folder is put back.
TEST(Faults, RedirectedKeysThatEndBeforeEscPutTheFolderBack) {
  BrowserSession session;
  session.write_file("a.map");
  session.write_file("newboard.map", "board");
  session.keyboard.end_input_when_done(true);
  session.keys({keys::right, keys::f1, "x"});
  EXPECT_EQ(session.run(), 0);
  EXPECT_TRUE(session.report.empty());
  expect_folder_put_back(session);
}

// A folder that holds the list's name is in its way on every system: the run stops at start and
// the folder stays, with what it holds.
TEST(Faults, AFolderInTheWayOfTheListStopsTheRunAndIsLeftAsItWas) {
  BrowserSession session;
  session.write_file("a.map");
  session.write_file("newboard.map", "board");
  std::filesystem::create_directory(session.folder() / "dirlist.qzv");
  session.write_file("dirlist.qzv/mine.txt", "precious");
  session.keys({keys::esc});
  EXPECT_EQ(session.run(), 57);
  EXPECT_NE(session.report.find("Device I/O error"), std::string::npos) << session.report;
  EXPECT_NE(session.commandOutput.find("File creation error"), std::string::npos)
      << session.commandOutput;
  EXPECT_TRUE(std::filesystem::is_directory(session.folder() / "dirlist.qzv"));
  EXPECT_EQ(session.read_file("dirlist.qzv/mine.txt"), "precious");
  EXPECT_EQ(session.read_file("newboard.map"), "board");
  EXPECT_FALSE(session.exists("newboard.qzv"));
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

}  // namespace
}  // namespace mapbrowser
