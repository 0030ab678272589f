// The real terminal in a pseudo-terminal: the demo program on the console layers draws, takes
// keys, lends the terminal to a command and takes it back where the command left the cursor,
// follows resizes, and gives the terminal back on every way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include "pty_driver/pty_session.h"

namespace mapbrowser::testing {
namespace {

using namespace std::chrono_literals;

PtyOptions demo(const std::string& command = "true", int rows = 25, int columns = 80) {
  PtyOptions options;
  options.program = TERMINAL_DEMO;
  options.arguments = {command};
  options.rows = rows;
  options.columns = columns;
  return options;
}

void start(PtySession& session) {
  ASSERT_TRUE(session.wait_for_text("TERMINAL DEMO"));
  ASSERT_TRUE(session.wait_for_text("row 25"));
}

bool user_settings(const PtySession& session) {
  termios settings{};
  if (::tcgetattr(session.master_fd(), &settings) != 0) return false;
  return (settings.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG) &&
         (settings.c_iflag & ICRNL) != 0;
}

TEST(TerminalHandover, DrawsGlyphsAndColoursInRawMode) {
  PtySession session(demo());
  start(session);
  struct Case {
    int row, column;
    char32_t glyph;
    int foreground, background;
  };
  const Case cases[] = {{1, 1, U'T', 15, 1},      {1, 80, U' ', 15, 1},
                        {2, 1, U'\u2591', 14, 4}, {2, 45, U'\u2584', 14, 4},
                        {3, 1, U'\u2584', 0, 7},  {3, 31, U'\u2584', 15, 0},
                        {25, 1, U'r', 7, 0}};
  for (const Case& c : cases) {
    const PtyCell cell = session.cell(c.row, c.column);
    EXPECT_EQ(cell.glyph, c.glyph) << c.row << "," << c.column;
    EXPECT_EQ(cell.foreground, c.foreground) << c.row << "," << c.column;
    EXPECT_EQ(cell.background, c.background) << c.row << "," << c.column;
    EXPECT_FALSE(cell.bold);
  }
  EXPECT_FALSE(session.cursor_visible());
  EXPECT_FALSE(session.alternate_screen());
  termios settings{};
  ASSERT_EQ(::tcgetattr(session.master_fd(), &settings), 0);
  EXPECT_EQ(settings.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(settings.c_iflag & (IXON | ICRNL), 0u);
}

TEST(TerminalHandover, KeysArriveAsKeyStrings) {
  PtySession session(demo());
  start(session);
  struct Case {
    std::string bytes;
    const char* shown;
  };
  const Case cases[] = {
      {"\x1b[A", "key 0 72"},
      {"\x1bOP", "key 0 59"},
      {"\x1b[1;5D", "key 0 115"},
      {"\x1bx", "key 0 45"},
      {"\xc3\xa9", "key 130"},
      {"\x1b", "key 27"},
      {"\x1b[1;5A"
       "a",
       "key 97 "},
      {"\x7f", "key 8 "},
      {std::string(1, '\0'), "key 0 3"},
  };
  for (const Case& c : cases) {
    session.send(c.bytes);
    EXPECT_TRUE(session.wait_until(
        [&](const PtySession& s) { return s.row_text(10).starts_with(c.shown); }, 2s))
        << c.shown << " shows " << session.row_text(10);
  }
  // A sequence in two writes is still one key.
  session.send("\x1b[1;5");
  session.send("C");
  EXPECT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(10).starts_with("key 0 116"); }, 2s));
}

// The command writes, leaves the cursor somewhere, and the output goes on from there.
TEST(TerminalHandover, OutputGoesOnWhereTheCommandLeftTheCursor) {
  struct Case {
    const char* move;
    int rows, columns;
    const char* shown;
    int row, column;
  };
  const Case cases[] = {
      {"\\033[12;30H", 25, 80, "back(12,30)", 12, 30},
      {"\\033[25;5H", 25, 80, "back(24,1)", 24, 1},    // row 25: a line end scrolls the window
      {"\\033[28;90H", 30, 100, "back(24,1)", 24, 1},  // below the screen counts as row 25
      // Past column 80 counts as column 80; the text does not fit there and starts row 4.
      {"\\033[3;95H", 30, 100, "back(3,80)", 4, 1},
  };
  for (const Case& c : cases) {
    const std::string command =
        std::string(
            "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo | tr '\\n' ' ';"
            "printf '") +
        c.move + "'";
    PtySession session(demo(command, c.rows, c.columns));
    start(session);
    session.send("c");
    ASSERT_TRUE(session.wait_for_text(c.shown)) << c.move << "\n" << session.screen_text();
    EXPECT_EQ(session.cell(c.row, c.column).glyph, U'b') << c.move;
    // While the command ran, the user's settings were back.
    EXPECT_NE(session.output().find("icanon echo"), std::string::npos) << c.move;
    EXPECT_FALSE(session.cursor_visible());
    // The screen was drawn again whole (scrolled by one row when the command ended on row 25).
    EXPECT_NE(session.screen_text().find("\u2591\u2592\u2593"), std::string::npos);
  }
}

TEST(TerminalHandover, ResizeShowsANoticeAndThenTheWholeScreen) {
  PtySession session(demo());
  start(session);
  session.resize(20, 60);
  EXPECT_TRUE(session.wait_for_text("80 x 25"));
  session.resize(30, 100);
  ASSERT_TRUE(session.wait_for_text("TERMINAL DEMO"));
  EXPECT_TRUE(session.wait_for_text("row 25"));
  EXPECT_EQ(session.screen_text().find("80 x 25"), std::string::npos);
  EXPECT_EQ(session.cell(2, 1).glyph, U'\u2591');
}

TEST(TerminalHandover, EveryWayOutGivesTheTerminalBack) {
  struct Case {
    const char* name;
    std::function<void(PtySession&)> end;
    int signal;    // 0: a normal exit
    bool orderly;  // ended by the program itself, with 128 + the signal's number
  };
  const Case cases[] = {
      {"quit", [](PtySession& s) { s.send("q"); }, 0, true},
      {"SIGTERM from a key", [](PtySession& s) { s.send("k"); }, SIGTERM, true},
      {"SIGHUP", [](PtySession& s) { ::kill(s.pid(), SIGHUP); }, SIGHUP, true},
      {"SIGSEGV sent from outside", [](PtySession& s) { ::kill(s.pid(), SIGSEGV); }, SIGSEGV, true},
      {"crash", [](PtySession& s) { s.send("s"); }, SIGSEGV, false},
  };
  for (const Case& c : cases) {
    PtySession session(demo());
    start(session);
    c.end(session);
    const int status = session.wait_exit();
    ASSERT_GE(status, 0) << c.name;
    if (c.orderly) {
      EXPECT_EQ(session.exit_code(), c.signal == 0 ? 0 : 128 + c.signal) << c.name;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name;
    }
    EXPECT_TRUE(user_settings(session)) << c.name;
    EXPECT_TRUE(session.cursor_visible()) << c.name;
    // Alt as it was before raw mode, a crash included.
    const std::string& output = session.output();
    const std::size_t altOff = output.rfind("\x1b[?1036l");
    EXPECT_NE(altOff, std::string::npos) << c.name;
    EXPECT_GT(altOff, output.rfind("\x1b[?1036h")) << c.name;
    // After a crash the cursor is put below the screen, on the terminal's own colours.
    if (!c.orderly) {
      EXPECT_EQ(session.cell(session.cursor_row(), session.cursor_column()).background, 0)
          << c.name;
    }
  }
}

TEST(TerminalHandover, HangUpEndsTheRun) {
  PtySession session(demo());
  start(session);
  session.hang_up();
  EXPECT_GE(session.wait_exit(), 0);
}

}  // namespace
}  // namespace mapbrowser::testing
