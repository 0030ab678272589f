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
