// What the interpreter writes stays readable: the error report is written below it without
// blanking it, and a game or editor that could not be started leaves the interpreter's message
// on the screen under a prompt until a key. The built program in a pseudo-terminal.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
namespace fs = std::filesystem;

class MessagesTest : public ::testing::Test {
 protected:
  // A test may leave the map folder read-only: it is given back so it can be removed.
  ~MessagesTest() override { fs::permissions(folder, fs::perms::owner_all); }

  void write(const std::string& name, const std::string& content = "") {
    testing::write_file(folder / name, content);
  }
  void program(const std::string& name, const std::string& body) {
    testing::write_program(folder / name, body + "\n");
  }
  PtyOptions options() {
    PtyOptions o = testing::browser_in(folder);
    o.unset = {"COMSPEC"};
    return o;
  }
  // The row on which this text begins, 0 when the screen does not show it.
  static int row_of(const PtySession& session, const std::string& text) {
    for (int row = 1; row <= session.rows(); ++row) {
      if (session.row_text(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }

  // As root a refusal needs another user: nobody runs copies of the two programs (the build
  // tree may be closed to other users), in a folder of nobody's own when it is to change it.
  // False when there is no such user.
  bool run_as_nobody(PtyOptions& o, bool owningTheFolder) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return false;
    const fs::path bin = base / "bin";
    fs::create_directory(bin);
    fs::copy_file(testing::browser_program(), bin / "mapbrowser");
    fs::copy_file(testing::interpreter_program(), bin / "mapshell");
    for (const fs::path& path : {base.path(), bin, folder}) ::chmod(path.c_str(), 0755);
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (owningTheFolder) {
        if (::chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
      } else {
        ::chmod(entry.path().c_str(), 0644);
      }
    }
    if (owningTheFolder && ::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      return false;
    }
    o.program = "setpriv";
    o.arguments = {"--reuid=" + std::to_string(nobody->pw_uid),
                   "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups",
                   (bin / "mapbrowser").string()};
    return true;
  }

  testing::TempFolder base{"mapbrowser-messages"};
  fs::path folder = base.folder("maps");
};

// The rename finds no newboard.map and says so below "Searching for map files..."; the maps
// are too many for the text store, and the report follows the interpreter's words.
TEST_F(MessagesTest, ReportLeavesTheInterpretersWordsAboveIt) {
  for (int number = 0; number < 3600; ++number) write("m" + std::to_string(number) + ".map");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
  // Keys typed in the first moments of the prompt are dropped: wait for its key wait.
  ASSERT_TRUE(session.wait_for_input_wait());
  const int searching = row_of(session, "Searching for map files...");
  const int rename = row_of(session, "Duplicate file name or file not found");
  const int report = row_of(session, "Out of string space in module MAPBROWS at address ");
  ASSERT_GT(searching, 0) << session.screen_text();
  EXPECT_EQ(rename, searching + 1) << session.screen_text();
  EXPECT_EQ(report, rename + 2) << session.screen_text();
  EXPECT_EQ(row_of(session, "Hit any key to return to system"), report + 2);
  EXPECT_TRUE(session.cursor_visible());
  session.send("k");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 14);
}

// A folder the user may not write to: the rename and the listing are refused, the list cannot
// be read, and all three messages stay on the screen. As root the browser runs as nobody.
TEST_F(MessagesTest, ReportInAReadOnlyFolderKeepsTheRefusals) {
  write("e1l1.map");
  write("newboard.map");
  PtyOptions o = options();
  if (::geteuid() == 0) {
    if (!run_as_nobody(o, false)) GTEST_SKIP() << "no user nobody";
  } else {
    ::chmod(folder.c_str(), 0555);
  }
  PtySession session(o);
  ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
  // Keys typed in the first moments of the prompt are dropped: wait for its key wait.
  ASSERT_TRUE(session.wait_for_input_wait());
  const int searching = row_of(session, "Searching for map files...");
  ASSERT_GT(searching, 0) << session.screen_text();
  EXPECT_EQ(row_of(session, "Access denied"), searching + 1) << session.screen_text();
  EXPECT_EQ(row_of(session, "File creation error"), searching + 2) << session.screen_text();
  EXPECT_EQ(row_of(session, "Device I/O error in module MAPBROWS at address "), searching + 4)
      << session.screen_text();
  session.send("k");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 57);
}

// The game makes the folder read-only: at Esc the two commands that put it back are refused,
// their words stay under the credits, and the run ends as an error stop does, with 75.
TEST_F(MessagesTest, AFolderMadeReadOnlyMeanwhileEndsWithTheErrorOfTheRefusal) {
  write("e1l1.map");
  write("newboard.map", "board");
  program("sw", "chmod a-w .");
  PtyOptions o = options();
  if (::geteuid() == 0 && !run_as_nobody(o, true)) GTEST_SKIP() << "no user nobody";
  PtySession session(o);
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.send("p");
  ASSERT_TRUE(session.wait_until([&](const PtySession&) {
    return (fs::status(folder).permissions() & fs::perms::owner_write) == fs::perms::none;
  }));
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.send("\x1b");
  ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());
  const int credits = row_of(session, "mapbrowser  -  https://");
  ASSERT_GT(credits, 0) << session.screen_text();
  EXPECT_EQ(row_of(session, "Access denied"), credits + 3) << session.screen_text();
  EXPECT_EQ(session.row_text(credits + 4).substr(0, 13), "Access denied") << session.screen_text();
  EXPECT_EQ(row_of(session, "Path/File access error in module MAPBROWS at address "), credits + 6)
      << session.screen_text();
  session.send("k");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 75);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_TRUE(fs::exists(folder / "dirlist.qzv"));
  EXPECT_EQ(testing::read_file(folder / "newboard.qzv"), "board");
}

// A report over the page begins on the last row, below the status rows: the terminal scrolls
// as it is written, and the report stays readable after the key, up to the end of the run.
TEST_F(MessagesTest, ReportOverThePageStaysAfterTheKey) {
  write("a.map");
  write("b.map");
  write("newboard.map");
  program("sw", "rm -f b.map");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 2"));
  session.send("p");
  ASSERT_TRUE(session.wait_until([&](const PtySession&) { return !fs::exists(folder / "b.map"); }));
  session.wait_idle();
  session.send("\x1b[C");  // the map that has gone
  ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());
  EXPECT_EQ(row_of(session, "Hit any key to return to system"), 25) << session.screen_text();
  const int report = row_of(session, "File not found in module MAPBROWS at address ");
  EXPECT_EQ(report, 23) << session.screen_text();
  EXPECT_EQ(row_of(session, "Press [F1] for Help"), report - 1) << session.screen_text();
  EXPECT_EQ(session.cursor_row(), 25);
  EXPECT_EQ(session.cursor_column(), 32);
  session.send("k");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 53);
  session.wait_idle();
  const int after = row_of(session, "File not found in module MAPBROWS at address ");
  ASSERT_GT(after, 0) << session.screen_text();
  EXPECT_EQ(row_of(session, "Hit any key to return to system"), after + 2) << session.screen_text();
  EXPECT_GT(session.cursor_row(), after + 2) << session.screen_text();
}

// The highlight on a map of 40 MB: its size overflows, and the report is written from the row
// below the size field, over the help hint, to the last row. After the key the clean-up runs
// and the run ends without drawing over it: the shell's prompt follows it.
TEST_F(MessagesTest, ReportOnTheLastRowsStaysAfterTheKey) {
  write("a.map");
  write("b.map");
  fs::resize_file(folder / "b.map", 40u << 20);
  write("newboard.map");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 2"));
  session.wait_idle();
  session.send("\x1b[C");
  ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());
  const int report = row_of(session, "Overflow in module MAPBROWS at address ");
  ASSERT_GT(report, 20) << session.screen_text();
  const int prompt = row_of(session, "Hit any key to return to system");
  EXPECT_EQ(prompt, report + 2) << session.screen_text();
  session.send("k");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 6);
  session.wait_idle();
  const int after = row_of(session, "Overflow in module MAPBROWS at address ");
  ASSERT_GT(after, 0) << session.screen_text();
  EXPECT_EQ(row_of(session, "Hit any key to return to system"), after + 2) << session.screen_text();
  EXPECT_GT(session.cursor_row(), after + 2) << session.screen_text();
  EXPECT_EQ(session.cursor_column(), 1);
  EXPECT_TRUE(fs::exists(folder / "newboard.map"));
  EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
}

TEST_F(MessagesTest, GameOrEditorNotStartedKeepsTheMessageUntilAKey) {
  write("e1l1.map");
  write("swcheck.bat", "@echo checked\r\n");
  for (const std::string key : {"p", "m", "e"}) {
    SCOPED_TRACE(key);
    PtySession session(options());
    ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
    session.send(key);
    ASSERT_TRUE(session.wait_for_text("Press any key to continue...")) << session.screen_text();
    // Nothing draws over it while the user reads it.
    ASSERT_TRUE(session.wait_for_input_wait());
    EXPECT_EQ(row_of(session, "Bad command or file name"), 1) << session.screen_text();
    EXPECT_EQ(row_of(session, "Press any key to continue..."), 3) << session.screen_text();
    EXPECT_EQ(row_of(session, "Maps found"), 0) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible());
    session.send("k");
    ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
    session.send("\x1b");
    ASSERT_NE(session.wait_exit(), -1);
    EXPECT_EQ(session.exit_code(), 0);
  }
}

// A terminal with a light background: where the browser hands the terminal over, to the
// interpreter that says "Bad command or file name" or to the shell after the credits, what it
// cleared is blank in the terminal's own colours, in which those write; what it drew keeps its
// colours, and the page keeps its black.
TEST_F(MessagesTest, WhatIsClearedForAHandOverIsInTheTerminalsOwnColours) {
  write("e1l1.map");
  const auto blank_in_default_colours = [](const PtySession& s, int firstRow) {
    for (int row = firstRow; row <= s.rows(); ++row) {
      for (int column = 1; column <= s.columns(); ++column) {
        if (!s.cell(row, column).defaultBackground) return false;
      }
    }
    return true;
  };
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
  session.wait_idle();
  EXPECT_FALSE(session.cell(10, 40).defaultBackground);
  EXPECT_EQ(session.cell(10, 40).background, 0);
  session.send("p");
  ASSERT_TRUE(session.wait_for_text("Press any key to continue...")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());
  EXPECT_TRUE(blank_in_default_colours(session, 1)) << session.screen_text();
  session.send("k");
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.wait_idle();
  EXPECT_FALSE(session.cell(10, 40).defaultBackground);
  session.send("\x1b");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_EQ(session.cell(2, 10).background, 7);  // the credits' line
  EXPECT_FALSE(session.cell(1, 10).defaultBackground);
  EXPECT_TRUE(blank_in_default_colours(session, 4)) << session.screen_text();
}

// What the browser's own folder work says at the start is written on the scan's screen as DOS
// writes it, into the cells' yellow on red, not in the terminal's own colours; a FIFO where
// the list goes stops the run there, so that the screen stays.
TEST_F(MessagesTest, FolderWorkAtTheStartWritesOnTheScansColours) {
  write("e1l1.map");
  ASSERT_EQ(::mkfifo((folder / "dirlist.qzv").c_str(), 0600), 0);
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Hit any key")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());
  const int row = row_of(session, "Duplicate file name or file not found");
  ASSERT_GT(row, 0) << session.screen_text();
  for (const int column : {1, 20, 37}) {
    const auto cell = session.cell(row, column);
    EXPECT_FALSE(cell.defaultBackground) << column;
    EXPECT_EQ(cell.background, 4) << column;
    EXPECT_EQ(cell.foreground, 14) << column;
  }
  session.send("x");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 57);
}

TEST_F(MessagesTest, GameThatRanComesStraightBackWhateverItsStatus) {
  write("e1l1.map");
  for (const int status : {0, 1, 49, 255}) {
    SCOPED_TRACE(status);
    fs::remove(folder / "ran");
    program("sw", "echo running the game; : > ran; exit " + std::to_string(status));
    PtySession session(options());
    ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
    session.send("p");
    ASSERT_TRUE(session.wait_until([&](const PtySession&) { return fs::exists(folder / "ran"); }));
    ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
    session.wait_idle();
    EXPECT_EQ(row_of(session, "Press any key"), 0) << session.screen_text();
    session.send("\x1b");
    ASSERT_NE(session.wait_exit(), -1);
  }
}

}  // namespace
}  // namespace mapbrowser
