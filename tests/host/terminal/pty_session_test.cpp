// The pseudo-terminal driver that the end-to-end tests use: a shell script run in it shows its
// text and colours, answers to keys, sees a resize and gives its exit status.
#include "pty_driver/pty_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mapbrowser::testing {
namespace {

PtyOptions shell(const std::string& script) {
  PtyOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", script};
  return options;
}

TEST(PtySession, ShowsTextAndPcColours) {
  PtySession session(shell(R"(printf '\033[31;44mA\033[92;40mB\033[0m\342\226\204C'; sleep 5)"));
  ASSERT_TRUE(session.wait_for_text("AB\u2584C"));
  struct Case {
    int column, foreground, background;
  };
  // ANSI red on blue is PC red (4) on blue (1); bright green (92) is PC 10; reset is 7 on 0.
  for (const Case c : {Case{1, 4, 1}, Case{2, 10, 0}, Case{3, 7, 0}}) {
    const PtyCell cell = session.cell(1, c.column);
    EXPECT_EQ(cell.foreground, c.foreground) << c.column;
    EXPECT_EQ(cell.background, c.background) << c.column;
  }
  EXPECT_EQ(session.cell(1, 3).glyph, U'\u2584');
  EXPECT_EQ(session.cursor_row(), 1);
  EXPECT_EQ(session.cursor_column(), 5);
  EXPECT_GE(session.bytes_received(), 20u);
}

// Keys typed through the terminal follow the program's cursor-key mode, as xterm types them.
TEST(PtySession, PressedArrowsFollowTheCursorKeyMode) {
  struct Case {
    const char* mode;
    bool application;
    const char* received;  // as od -c shows it
  };
  for (const Case c : {Case{"l", false, "033   [   A"}, Case{"h", true, "033   O   A"}}) {
    PtySession session(shell(std::string("stty raw -echo; printf '\\033[?1") + c.mode +
                             "ready'; head -c 3 | od -c; sleep 5"));
    ASSERT_TRUE(session.wait_for_text("ready"));
    EXPECT_EQ(session.application_cursor_keys(), c.application);
    session.press(VTERM_KEY_UP);
    EXPECT_TRUE(session.wait_for_text(c.received)) << session.screen_text();
  }
}

// With the exec clocked, the program is stopped at its exec only for the clock's reading: it
// runs on untraced, and its clock lies between the start and its first output; a program that
// cannot be run still ends with 127 instead of leaving the start waiting for a stop.
TEST(PtySession, AClockedExecLetsTheProgramRunUntraced) {
  PtyOptions options = shell("grep TracerPid /proc/$$/status; sleep 5");
  options.clockExec = true;
  PtySession session(options);
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.output().find('\n', s.output().find("TracerPid:")) != std::string::npos;
  })) << session.output();
  EXPECT_NE(session.output().find("TracerPid:\t0\r\n"), std::string::npos) << session.output();
  EXPECT_GE(session.exec_called(), session.started());
  EXPECT_LE(session.exec_called(), session.last_output());

  PtyOptions missing;
  missing.program = "/nonexistent/program";
  missing.clockExec = true;
  PtySession failed(missing);
  ASSERT_NE(failed.wait_exit(), -1);
  EXPECT_EQ(failed.exit_code(), 127);
}

TEST(PtySession, KeysResizeAndExitStatus) {
  PtyOptions options =
      shell("read line; echo \"got $line $MB_TEST\"; read line; stty size; exit 3");
  options.environment = {{"MB_TEST", "value"}};
  options.workingDirectory = "/";
  PtySession session(options);
  session.send("abc\r");
  ASSERT_TRUE(session.wait_for_text("got abc value"));
  session.resize(30, 100);
  session.send("\r");
  EXPECT_TRUE(session.wait_for_text("30 100"));
  EXPECT_GE(session.wait_exit(), 0);
  EXPECT_EQ(session.exit_code(), 3);
}

// The terminal answers a cursor question by itself, as a real one does.
TEST(PtySession, AnswersTheCursorQuestion) {
  PtySession session(
      shell("stty raw -echo; printf '\\033[3;7H\\033[6n'; "
            "answer=$(dd bs=6 count=1 2>/dev/null | od -An -c | tr -d ' '); "
            "stty sane; printf '\\r\\n%s\\r\\n' \"$answer\"; sleep 5"));
  EXPECT_TRUE(session.wait_for_text("033[3;7R"));
}

// What the program changes comes after the settings it started with, however soon it changes
// them: they stay as it found them.
TEST(PtySession, KeepsTheSettingsTheProgramFound) {
  PtySession session(shell("stty raw -echo; printf ready; sleep 5"));
  ASSERT_TRUE(session.wait_for_text("ready"));
  termios now{};
  ASSERT_EQ(::tcgetattr(session.master_fd(), &now), 0);
  EXPECT_EQ(now.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_EQ(session.settings_at_start().c_lflag & (ECHO | ICANON),
            static_cast<tcflag_t>(ECHO | ICANON));
  EXPECT_NE(session.settings_at_start().c_iflag & ICRNL, 0u);
}

// A program asleep does not wait for input; one at its key wait does.
TEST(PtySession, TellsWhenTheProgramWaitsForInput) {
  PtySession asleep(shell("printf ready; sleep 5"));
  ASSERT_TRUE(asleep.wait_for_text("ready"));
  EXPECT_FALSE(asleep.wait_for_input_wait(std::chrono::milliseconds(300)));
  PtyOptions demo;
  demo.program = TERMINAL_DEMO;
  demo.arguments = {"true"};
  PtySession waiting(demo);
  EXPECT_TRUE(waiting.wait_for_input_wait());
  EXPECT_NE(waiting.screen_text().find("row 25"), std::string::npos) << waiting.screen_text();
}

TEST(PtySession, HangUpEndsTheProgram) {
  PtySession session(shell("read line; exit 0"));
  session.wait_idle();
  session.hang_up();
  const int status = session.wait_exit();
  ASSERT_GE(status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) || WIFEXITED(status));
}

// A program run in a session keeps its state in a folder of the session's own, gone with the
// session, unless the test says where it goes or that none is kept.
TEST(PtySession, TheProgramKeepsItsStateInAFolderOfTheSessionsOwn) {
  std::string folder;
  {
    PtySession session(
        shell("test -d \"$XDG_STATE_HOME\" && echo \"state:$XDG_STATE_HOME:\"; sleep 5"));
    ASSERT_TRUE(session.wait_for_text("state:/")) << session.screen_text();
    const std::string text = session.screen_text();
    const std::size_t start = text.find("state:") + 6;
    folder = text.substr(start, text.find(':', start) - start);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << text;
  }
  EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unset;
    const char* shown;
  };
  const Case cases[] = {
      {{{"XDG_STATE_HOME", "/given"}, {"MAPBROWSER_NO_STATE", ""}}, {}, "[/given][]"},
      {{{"MAPBROWSER_NO_STATE", "1"}}, {"XDG_STATE_HOME"}, "[][1]"},
      {{{"MAPBROWSER_NO_STATE", ""}}, {"XDG_STATE_HOME"}, "[][]"},
  };
  for (const Case& c : cases) {
    PtyOptions options = shell("echo \"[$XDG_STATE_HOME][$MAPBROWSER_NO_STATE]\"; sleep 5");
    options.environment = c.environment;
    options.unset = c.unset;
    PtySession session(options);
    EXPECT_TRUE(session.wait_for_text(c.shown)) << c.shown << "\n" << session.screen_text();
  }
}

}  // namespace
}  // namespace mapbrowser::testing
