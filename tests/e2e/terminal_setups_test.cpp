// The built mapbrowser in terminals as users have them set up: too small for the screen,
// resized, spoilt by another program's output, without UTF-8, with 24-bit colour, with TERM
// dumb or unset, and terminals that do or do not take xterm's own modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
using namespace std::chrono_literals;
using namespace testing::terminal_keys;
namespace fs = std::filesystem;

class TerminalSetupTest : public ::testing::Test {
 protected:
  TerminalSetupTest() {
    folder.write("e1l1.map", std::string(3000, 'x'));
    folder.write("e1l2.map");
    folder.write("newboard.map", "board");
    folder.program("sw", "echo \"sw $*\" >> calls.log\n");
  }

  PtyOptions options(std::vector<std::pair<std::string, std::string>> environment = {}) {
    PtyOptions o = testing::browser_in(folder.path());
    o.environment = std::move(environment);
    return o;
  }
  // The folder as the browser found it: nothing renamed, no list left.
  void expect_folder_untouched() {
    EXPECT_EQ(folder.read("newboard.map"), "board");
    EXPECT_FALSE(fs::exists(folder / "newboard.qzv"));
    EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
  }
  static bool shows_page(const PtySession& s) {
    return s.screen_text().find("Maps found: 2") != std::string::npos;
  }

  testing::TempFolder folder{"mapbrowser-setup"};
};

// An 80 x 24 window (tmux with its status line): the notice says that keys are ignored, and P
// and Esc do nothing while it shows; once the screen fits, the keys act again.
TEST_F(TerminalSetupTest, KeysAreIgnoredWhileTheTerminalIsTooSmall) {
  PtyOptions o = options();
  o.rows = 24;
  PtySession session(o);
  ASSERT_TRUE(session.wait_for_text("Keys are ignored until it is large enough"))
      << session.screen_text();
  EXPECT_NE(session.screen_text().find("needs a terminal of 80 x 25; this one is 80 x 24"),
            std::string::npos);
  session.send("p");
  session.send(esc);
  session.read_for(400ms);
  EXPECT_FALSE(session.exited());
  EXPECT_FALSE(fs::exists(folder / "calls.log"));

  session.resize(25, 80);
  ASSERT_TRUE(session.wait_until(shows_page)) << session.screen_text();
  session.wait_idle();
  EXPECT_FALSE(fs::exists(folder / "calls.log")) << "a key held back acted after the resize";
  EXPECT_EQ(session.screen_text().find("Keys are ignored"), std::string::npos);

  session.send("p");
  ASSERT_TRUE(
      session.wait_until([&](const PtySession&) { return fs::exists(folder / "calls.log"); }));
  ASSERT_TRUE(session.wait_until(shows_page));
  session.send(esc);
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_NE(session.row_text(2).find("mapbrowser.example.org"), std::string::npos);
}

// A window that grows keeps nothing of what stood beside or below the screen (emulators that
// push the old rows down leave a second status bar there).
TEST_F(TerminalSetupTest, AResizeClearsTheWholeTerminal) {
  PtyOptions o = options();
  o.rows = 30;
  o.columns = 90;
  PtySession session(o);
  ASSERT_TRUE(session.wait_until(shows_page));
  session.wait_idle();
  session.write_to_terminal("\x1b[28;1Hstale status bar\x1b[5;84Hstale");
  ASSERT_TRUE(session.wait_for_text("stale status bar"));
  session.resize(32, 90);
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.screen_text().find("stale") == std::string::npos;
  })) << session.screen_text();
  ASSERT_TRUE(session.wait_until(shows_page));
  session.wait_idle();
  EXPECT_EQ(session.row_text(24).substr(0, 21), "  Press [F1] for Help");
  EXPECT_EQ(session.cell(2, 1).background, 4);
  session.send(esc);
  ASSERT_NE(session.wait_exit(), -1);
}

// Ctrl-L draws the page again over what another program wrote on it; on the help panel it is
// any key. Ctrl-C, Ctrl-Z and Ctrl-\ are ordinary keys that do nothing: the run goes on.
TEST_F(TerminalSetupTest, CtrlLRedrawsAndNoControlKeyStopsTheRun) {
  PtySession session(options());
  ASSERT_TRUE(session.wait_until(shows_page));
  session.wait_idle();
  const std::string page = session.screen_snapshot();

  session.write_to_terminal("\x1b[10;10H\x1b[1;35mmessage from another program\x1b[2;1H\x1b[K");
  ASSERT_TRUE(session.wait_for_text("message from another program"));
  session.send(ctrl_l);
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) { return s.screen_snapshot() == page; }))
      << session.screen_text();

  for (const char* key : {"\x03", "\x1a", "\x1c"}) {
    SCOPED_TRACE(static_cast<int>(key[0]));
    session.send(key);
    session.read_for(200ms);
    EXPECT_FALSE(session.exited());
    EXPECT_EQ(session.screen_snapshot(), page);
  }

  session.send(f1);
  ASSERT_TRUE(session.wait_for_text("any key to continue..."));
  session.send(ctrl_l);
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) { return s.screen_snapshot() == page; }))
      << session.screen_text();
  session.send(esc);
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
}

// Under a locale without UTF-8 every byte sent is ASCII: the exit screen's bands are drawn with
// `_`. With a UTF-8 locale they are the half blocks, whether or not the locale is installed (or
// can be loaded at all, by a program linked static), as LC_ALL, LC_CTYPE and LANG name it.
TEST_F(TerminalSetupTest, FollowsTheLocalesCharacterSet) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool asciiOnly;
  };
  std::string halfBlocks;
  for (int i = 0; i < 80; ++i) halfBlocks += "\u2584";
  const Case cases[] = {
      {"C", nullptr, nullptr, true},
      {"C.UTF-8", nullptr, nullptr, false},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, "POSIX", "en_US.UTF-8", true},
      {"", "de_DE.utf8", "C", false},
      {"xx_YY.UTF-8", "C", "C", false},
      {nullptr, nullptr, "en_US", true},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unset;
    const std::pair<const char*, const char*> variables[] = {
        {"LC_ALL", c.lcAll}, {"LC_CTYPE", c.lcCtype}, {"LANG", c.lang}};
    std::string trace;
    for (const auto& [name, value] : variables) {
      if (value != nullptr) {
        environment.emplace_back(name, value);
        trace += std::string(name) + "=" + value + " ";
      } else {
        unset.emplace_back(name);
      }
    }
    SCOPED_TRACE(trace);
    PtyOptions o = options(environment);
    o.unset = unset;
    PtySession session(o);
    ASSERT_TRUE(session.wait_until(shows_page));
    session.send(esc);
    ASSERT_NE(session.wait_exit(), -1);
    EXPECT_EQ(session.exit_code(), 0);
    const std::string band = c.asciiOnly ? std::string(80, '_') : halfBlocks;
    EXPECT_EQ(session.row_text(1), band);
    EXPECT_EQ(session.row_text(3), band);
    const std::string& sent = session.output();
    const bool ascii = std::all_of(sent.begin(), sent.end(), [](char byte) {
      return static_cast<unsigned char>(byte) < 0x80;
    });
    EXPECT_EQ(ascii, c.asciiOnly);
  }
}

// On a terminal without cursor moves the run ends at once with status 1 and a word on why,
// before the folder is touched. Keys redirected from a file still run as a script.
TEST_F(TerminalSetupTest, ADumbTerminalOrNoTermIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unset;
    const char* shown;
  };
  const Case cases[] = {{"dumb", {{"TERM", "dumb"}}, {}, "TERM is dumb"},
                        {"unset", {}, {"TERM"}, "TERM is not set"},
                        {"empty", {{"TERM", ""}}, {}, "TERM is not set"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyOptions o = options(c.environment);
    o.unset = c.unset;
    PtySession session(o);
    ASSERT_NE(session.wait_exit(), -1);
    EXPECT_EQ(session.exit_code(), 1);
    EXPECT_NE(session.screen_text().find("mapbrowser: needs a full-screen terminal"),
              std::string::npos)
        << session.screen_text();
    EXPECT_NE(session.screen_text().find(c.shown), std::string::npos);
    expect_folder_untouched();
  }

  folder.write("keys", esc);
  PtyOptions scripted = options({{"TERM", "dumb"}});
  scripted.program = "/bin/sh";
  scripted.arguments = {"-c", "exec '" + testing::browser_program() + "' < keys"};
  PtySession session(scripted);
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_NE(session.screen_text().find("mapbrowser.example.org"), std::string::npos);
  expect_folder_untouched();
}

// xterm's mode for Alt (1036) goes only to terminals that take it; kitty, whose TERM starts
// with xterm, logs an error for it.
TEST_F(TerminalSetupTest, XtermModesOnlyWhereTheyAreTaken) {
  struct Case {
    const char* term;
    bool sent;
  };
  const Case cases[] = {{"xterm-256color", true}, {"xterm-kitty", false}, {"linux", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    PtySession session(options({{"TERM", c.term}}));
    ASSERT_TRUE(session.wait_until(shows_page));
    session.send(esc);
    ASSERT_NE(session.wait_exit(), -1);
    EXPECT_EQ(session.output().find("\x1b[?1036h") != std::string::npos, c.sent);
    EXPECT_EQ(session.output().find("\x1b[?1036l") != std::string::npos, c.sent);
  }
}

// With COLORTERM saying so, the PC's own shades; else the terminal's 16 named colours. A move of
// the highlight within a page costs few bytes in the named colours.
TEST_F(TerminalSetupTest, ExactShadesWhereTheTerminalHasThem) {
  struct Case {
    const char* colorTerm;
    std::vector<std::pair<std::string, std::string>> environment;
    bool exact;
  };
  // GNU screen drops 24-bit colours, whatever COLORTERM the terminal it was started from set.
  const std::pair<std::string, std::string> inScreen{"STY", "4242.pts-3.host"};
  const std::pair<std::string, std::string> screenTerm{"TERM", "screen.xterm-256color"};
  const std::pair<std::string, std::string> inTmux{"TMUX", "/tmp/tmux-1000/default,4242,0"};
  const Case cases[] = {{"truecolor", {}, true},
                        {"24bit", {}, true},
                        {nullptr, {}, false},
                        {"truecolor", {inScreen}, false},
                        {"truecolor", {screenTerm}, false},
                        {"truecolor", {screenTerm, inTmux}, true}};
  for (const Case& c : cases) {
    std::string trace = c.colorTerm != nullptr ? c.colorTerm : "unset";
    for (const auto& [name, value] : c.environment) trace += " " + name + "=" + value;
    SCOPED_TRACE(trace);
    PtyOptions o = options(c.environment);
    o.unset = {"STY", "TMUX"};
    if (c.colorTerm != nullptr) o.environment.emplace_back("COLORTERM", c.colorTerm);
    PtySession session(o);
    ASSERT_TRUE(session.wait_until(shows_page));
    session.wait_idle();
    struct Colour {
      int row, column;
      bool foreground;
      int pc, shade;
    };
    const Colour colours[] = {{1, 1, false, 2, 0x00AA00}, {1, 30, true, 15, 0xFFFFFF},
                              {2, 1, false, 4, 0xAA0000}, {2, 1, true, 15, 0xFFFFFF},
                              {2, 20, true, 7, 0xAAAAAA}, {24, 40, false, 1, 0x0000AA},
                              {23, 3, true, 14, 0xFFFF55}};
    for (const Colour& colour : colours) {
      const testing::PtyCell cell = session.cell(colour.row, colour.column);
      const int rgb = colour.foreground ? cell.foregroundRgb : cell.backgroundRgb;
      const int pc = colour.foreground ? cell.foreground : cell.background;
      EXPECT_EQ(rgb, c.exact ? colour.shade : -1) << colour.row << "," << colour.column;
      EXPECT_EQ(pc, c.exact ? -1 : colour.pc) << colour.row << "," << colour.column;
    }
    const std::size_t before = session.bytes_received();
    session.send("\x1b[C");
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return s.cell(2, 17).background == 4 || s.cell(2, 17).backgroundRgb == 0xAA0000;
    }));
    session.wait_idle();
    if (!c.exact) {
      EXPECT_LE(session.bytes_received() - before, 80u);
    }
    session.send(esc);
    ASSERT_NE(session.wait_exit(), -1);
  }
}

}  // namespace
}  // namespace mapbrowser
