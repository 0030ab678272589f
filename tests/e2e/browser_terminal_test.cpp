// The built mapbrowser in a real pseudo-terminal read through libvterm: what a user sees, the
// keys as a terminal sends them, a launch and the redraw after it, the exit screen left on the
// terminal, the folder afterwards and the exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each TEST_F, so each test starts with a temporary folder of
// its own, and the browser is started on that folder. A test that runs several sessions in a loop
// shares one folder among them and has to clear it itself where leftovers matter.
class TerminalTest : public ::testing::Test {
 protected:
  // The script appends its own base name and its arguments to calls.log, so a test can compare the
  // exact command line of every launch. The line it prints dirties the terminal, which the browser
  // then has to redraw.
  void stand_in(const std::string& name) {
    folder.program(name, "echo \"$(basename \"$0\") $*\" >> calls.log\necho running the game\n");
  }
  PtyOptions options(std::vector<std::string> arguments = {}) {
    return testing::browser_in(folder.path(), std::move(arguments));
  }

  testing::TempFolder folder{"mapbrowser-e2e"};
};

TEST_F(TerminalTest, BrowseLaunchAndQuit) {
  // 2,048 bytes make the 2 KB expected below, and the empty e1l2.map makes 0 KB. newboard.map is
  // not among the two maps counted.
  folder.write("e1l1.map", std::string(2048, 'x'));
  folder.write("e1l2.map");
  folder.write("newboard.map", "board");
  stand_in("sw");
  PtySession session(options());

  ASSERT_TRUE(session.wait_for_text("Maps found: 2")) << session.screen_text();
  // The count's text can arrive before the rest of the page; the cells are read only once the
  // output has gone quiet.
  session.wait_idle();
  // 24 spaces, 30 characters of title and 26 spaces fill the 80 columns.
  EXPECT_EQ(session.row_text(1),
            std::string(24, ' ') + "mapbrowser -- browse your maps" + std::string(26, ' '));
  EXPECT_EQ(session.cell(1, 1).background, 2);
  EXPECT_EQ(session.cell(1, 30).foreground, 15);
  // Each name takes 16 columns, so the second entry starts at column 17; the highlight is told by
  // the background at columns 1 and 17.
  EXPECT_EQ(session.row_text(2).substr(0, 32), "E1L1.MAP        E1L2.MAP        ");
  EXPECT_EQ(session.cell(2, 1).background, 4);
  EXPECT_EQ(session.cell(2, 17).background, 0);
  // cell() counts columns from 1 but substr() from 0: offset 61 is column 62.
  EXPECT_EQ(session.row_text(23).substr(61, 18), "Size: 2 KB        ");
  EXPECT_EQ(session.row_text(24).substr(0, 21), "  Press [F1] for Help");
  EXPECT_EQ(session.cell(24, 40).background, 1);
  EXPECT_FALSE(session.cursor_visible());
  EXPECT_FALSE(session.alternate_screen());
  // During the run the board is not in the folder under its own name; the end of the test checks
  // that it is back.
  EXPECT_FALSE(fs::exists(folder / "newboard.map"));

  session.send(right);
  // Both cells are in the condition, so a moment when only one of the two entries has been redrawn
  // does not pass.
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.cell(2, 17).background == 4 && s.cell(2, 1).background == 0;
  }));
  EXPECT_EQ(session.row_text(23).substr(61, 18), "Size: 0 KB        ");

  session.send("p");
  ASSERT_TRUE(
      session.wait_until([&](const PtySession&) { return fs::exists(folder / "calls.log"); }));
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.row_text(1).find("mapbrowser --") != std::string::npos &&
           s.cell(2, 17).background == 4;
  })) << session.screen_text();
  // The page shows names in capitals, but the program gets e1l2.map as the folder spells it.
  // Comparing the whole log also proves that there was one launch only.
  EXPECT_EQ(folder.read("calls.log"), "sw -map e1l2.map\n");

  session.send(f1);
  ASSERT_TRUE(session.wait_for_text("any key to continue..."));
  EXPECT_EQ(session.cell(5, 1).background, 7);
  session.send("x");
  ASSERT_TRUE(
      session.wait_until([](const PtySession& s) { return s.cell(2, 17).background == 4; }));

  session.send("\x1b");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
  // The half block is three bytes in UTF-8, so the row is built by appending a string 80 times;
  // std::string(80, c) could not hold it.
  std::string band;
  for (int i = 0; i < 80; ++i) band += "\u2584";
  EXPECT_EQ(session.row_text(1), band);
  EXPECT_NE(session.row_text(2).find("mapbrowser.example.org"), std::string::npos);
  EXPECT_EQ(session.cell(2, 1).background, 7);
  EXPECT_EQ(session.cell(2, 1).foreground, 0);
  EXPECT_TRUE(session.cursor_visible());
  EXPECT_EQ(session.cursor_row(), 5);
  EXPECT_EQ(folder.read("newboard.map"), "board");
  EXPECT_FALSE(fs::exists(folder / "newboard.qzv"));
  EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
}

TEST_F(TerminalTest, ErrorStopShowsTheReportWaitsForAKeyAndPutsTheFolderBack) {
  folder.write("a.map");
  folder.write("b.map");
  folder.write("newboard.map", "board");
  // The game removes the other map; selecting it afterwards stops the run.
  folder.program("sw", "rm -f b.map\n");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 2"));
  session.send("p");
  // The removal shows that the game has run, and the quiet after it that the page is waiting
  // again, so the arrow goes to the browser and not to the game.
  ASSERT_TRUE(session.wait_until([&](const PtySession&) { return !fs::exists(folder / "b.map"); }));
  session.wait_idle();
  session.send(right);
  ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
  // The text stops before the address itself, so the test does not depend on its value.
  EXPECT_NE(session.screen_text().find("File not found in module MAPBROWS at address "),
            std::string::npos);
  ASSERT_TRUE(session.wait_for_input_wait());  // past the moments in which keys are dropped
  session.send("k");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 53);
  EXPECT_TRUE(session.cursor_visible());
  EXPECT_EQ(folder.read("newboard.map"), "board");
  EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
}

TEST_F(TerminalTest, ABoardSavedWhileItRanIsNeverRenamedOver) {
  folder.write("e1l1.map");
  folder.write("newboard.map", "hidden");
  // The editor saves a new board while the old one is hidden.
  folder.program("build", "echo saved > newboard.map\n");
  folder.write("swcheck.bat", "@echo checked\r\n");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
  session.send("e");
  // With the old board hidden, a newboard.map in the folder can only be the one the editor wrote.
  ASSERT_TRUE(
      session.wait_until([&](const PtySession&) { return fs::exists(folder / "newboard.map"); }));
  ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
  session.send("\x1b");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_EQ(folder.read("newboard.map"), "saved\n");
  // Both boards survive: the saved one keeps the name, the old one stays under its hidden name.
  // The failed rename is reported on row 5, below the exit text, and the status is still 0.
  EXPECT_EQ(folder.read("newboard.qzv"), "hidden");
  EXPECT_NE(session.row_text(2).find("mapbrowser.example.org"), std::string::npos);
  EXPECT_EQ(session.row_text(5).substr(0, 37), "Duplicate file name or file not found");
}

// Asked to end from outside, at the key wait or while a launched program runs, or left by its
// terminal: the folder is put back, the terminal's settings are the user's again, and the exit
// status tells which signal it was.
TEST_F(TerminalTest, SignalsEndTheRunInOrder) {
  struct Case {
    const char* name;
    bool duringLaunch;
    bool hangUp;
    // 128 plus the signal's number, as shells report it: 143 for SIGTERM, 129 for SIGHUP.
    int status;
  };
  const Case cases[] = {{"SIGTERM at the key wait", false, false, 128 + SIGTERM},
                        {"SIGTERM during a launch", true, false, 128 + SIGTERM},
                        {"terminal closed", false, true, 128 + SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder; a file "started" left by one launch would end a later wait for
    // it at once.
    folder.clear();
    folder.write("e1l1.map");
    folder.write("newboard.map", "board");
    // The file tells the test that the program is running, and the half second of sleep keeps it
    // running while the signal is sent.
    folder.program("sw", "touch started\nsleep 0.5\n");
    PtySession session(options());
    const termios before = session.settings_at_start();
    ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
    termios raw{};
    ::tcgetattr(session.master_fd(), &raw);
    // At the key wait the terminal neither echoes keys nor holds them back until a line end.
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u);
    if (c.duringLaunch) {
      session.send("p");
      ASSERT_TRUE(
          session.wait_until([&](const PtySession&) { return fs::exists(folder / "started"); }));
    }
    if (c.hangUp) {
      session.hang_up();
    } else {
      ::kill(session.pid(), SIGTERM);
    }
    ASSERT_NE(session.wait_exit(), -1);
    EXPECT_EQ(session.exit_code(), c.status);
    EXPECT_EQ(folder.read("newboard.map"), "board");
    EXPECT_FALSE(fs::exists(folder / "newboard.qzv"));
    EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
    // After a hang-up there is no terminal left to ask for its settings or its cursor.
    if (!c.hangUp) {
      termios after{};
      ASSERT_EQ(::tcgetattr(session.master_fd(), &after), 0);
      EXPECT_EQ(after.c_lflag, before.c_lflag);
      EXPECT_EQ(after.c_iflag, before.c_iflag);
      EXPECT_TRUE(session.cursor_visible());
    }
  }
}

// A game that leaves the terminal in another mode (no echo, the alternate screen, its own
// colours, the cursor hidden, application cursor keys) does not spoil the browser's screen.
TEST_F(TerminalTest, AChildThatLeavesTheTerminalInAStrangeModeGetsTheScreenBackRight) {
  folder.write("e1l1.map", std::string(3000, 'x'));
  folder.write("e1l2.map");
  // The doubled backslashes leave \033 for the shell's printf to turn into escapes: application
  // cursor keys, colours, hidden cursor, a cleared screen, then text at row 10, column 10.
  folder.program("sw",
                 "stty raw -echo\nprintf '\\033[?1h\\033[45;33m\\033[?25l\\033[2J"
                 "\\033[10;10Hgame screen'\n");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 2"));
  session.wait_idle();
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(session.row_text(row));
  session.send("p");
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.screen_text().find("game screen") == std::string::npos &&
           s.row_text(1).find("mapbrowser --") != std::string::npos;
  })) << session.screen_text();
  session.wait_idle();
  // Rows count from 1, the vector from 0. Only text is compared here; the cells below check
  // colours, among them row 10, column 10, where the game wrote on its own background.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.row_text(row), before[row - 1]) << row;
  EXPECT_EQ(session.cell(2, 1).background, 4);
  EXPECT_EQ(session.cell(2, 20).background, 0);
  EXPECT_EQ(session.cell(2, 20).foreground, 7);
  EXPECT_EQ(session.cell(10, 10).background, 0);
  EXPECT_FALSE(session.cursor_visible());
  // The arrows arrive in the application form now, and still move the highlight.
  session.send("\x1bOC");
  ASSERT_TRUE(
      session.wait_until([](const PtySession& s) { return s.cell(2, 17).background == 4; }));
  session.send("\x1b");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
}

// Launched programs get no descriptor of the browser's or the interpreter's beyond the three
// standard ones.
TEST_F(TerminalTest, LaunchedProgramsInheritOnlyTheStandardDescriptors) {
  folder.write("e1l1.map");
  // exec puts ls in the shell's place, so /proc/self/fd lists what the launched process itself
  // inherited, with descriptor 1 sent to the file.
  folder.program("sw", "exec ls /proc/self/fd > fds\n");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
  session.send("p");
  // The shell creates fds before ls writes to it, so its existence does not mean that it is
  // complete; it is read only after the run has ended.
  ASSERT_TRUE(session.wait_until([&](const PtySession&) { return fs::exists(folder / "fds"); }));
  session.wait_idle();
  session.send("\x1b");
  ASSERT_NE(session.wait_exit(), -1);
  // Descriptor 3 is the one ls reads the list with.
  EXPECT_EQ(folder.read("fds"), "0\n1\n2\n3\n") << folder.read("fds");
}

TEST_F(TerminalTest, ArgumentsNeverTouchTheFolder) {
  folder.write("newboard.map", "board");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string shown;
  };
  // A wrong command line gives status 2, even when it begins with a valid option, as "--help more"
  // does. The version is matched only up to "0.", so a change in the later digits does not break
  // the test.
  const Case cases[] = {
      {{"--help"}, 0, "usage: mapbrowser"},
      {{"--version"}, 0, "mapbrowser 0."},
      {{"-x"}, 2, "unknown argument '-x'"},
      {{"--help", "more"}, 2, "usage: mapbrowser"},
  };
  for (const Case& c : cases) {
    PtySession session(options(c.arguments));
    ASSERT_NE(session.wait_exit(), -1);
    EXPECT_EQ(session.exit_code(), c.status) << c.arguments[0];
    EXPECT_NE(session.screen_text().find(c.shown), std::string::npos) << session.screen_text();
    EXPECT_EQ(folder.read("newboard.map"), "board");
    EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
  }
}

}  // namespace
}  // namespace mapbrowser
