// Whatever ends the run, the folder ends as it began: the built browser in a real
// pseudo-terminal, started from a real interactive shell where a user would start it, ended by
// a closed terminal, by keys typed around its launches, by every signal that ends a process,
// by a pipe without a reader; stopped and continued; and a second browser in the same folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using namespace std::chrono_literals;
using testing::PtyOptions;
using testing::PtySession;
namespace fs = std::filesystem;

const std::string browser = testing::browser_program();

class SignalsTest : public ::testing::Test {
 protected:
  // A fresh folder: one map, newboard.map, and a game that notes its start and runs a while.
  void fresh_folder(const std::string& game = "touch started\nsleep 0.3\n") {
    folder.clear();
    folder.write("e1l1.map");
    folder.write("newboard.map", "board");
    folder.program("sw", game);
  }
  void expect_folder_as_it_began() const {
    EXPECT_EQ(folder.read("newboard.map"), "board");
    EXPECT_FALSE(fs::exists(folder / "newboard.qzv"));
    EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
  }
  PtyOptions program(const std::string& path, std::vector<std::string> arguments = {}) const {
    PtyOptions o;
    o.program = path;
    o.arguments = std::move(arguments);
    o.workingDirectory = folder.string();
    return o;
  }
  // An interactive bash without the user's files and without line editing, so that the
  // terminal's settings while it reads a line are the cooked ones.
  PtyOptions interactive_shell() const {
    PtyOptions o = program("bash", {"--norc", "--noprofile", "--noediting", "-i"});
    o.environment = {{"PS1", "shell>"}};
    return o;
  }

  testing::TempFolder folder{"mapbrowser-signals"};
};

bool terminal_is_raw(const PtySession& session) {
  termios settings{};
  return ::tcgetattr(session.master_fd(), &settings) == 0 &&
         (settings.c_lflag & (ECHO | ICANON | ISIG)) == 0;
}

bool terminal_is_cooked(const PtySession& session) {
  termios settings{};
  return ::tcgetattr(session.master_fd(), &settings) == 0 &&
         (settings.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG);
}

// The process whose parent is `parent` and whose name is mapbrowser; -1 when there is none.
pid_t browser_child_of(pid_t parent) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || line.find("(mapbrowser)") == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) return std::stoi(name);
  }
  return -1;
}

char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// The window closed, tmux's session killed, the ssh link dropped: the terminal's master side
// closes under an interactive shell that runs the browser, at the key wait or while a game runs.
// The shell passes the hang-up on to the browser's whole process group, the interpreter of the
// clean-up included if it ran there. The status file is written by a wrapper that outlives the
// hang-up. Repeated, since the fault is a race.
TEST_F(SignalsTest, ClosingTheTerminalOfAnInteractiveShellPutsTheFolderBack) {
  for (const bool duringLaunch : {false, true}) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(std::string(duringLaunch ? "during a launch" : "at the key wait") + ", round " +
                   std::to_string(round));
      fresh_folder();
      PtyOptions shell = interactive_shell();
      // The shell sends its jobs SIGCONT after the hang-up, and the browser puts the folder back
      // in well under a millisecond: the continue can land in LeakSanitizer's check at the end,
      // which stops the program's threads with ptrace's SIGSTOP, and a SIGCONT discards a stop
      // that is pending, so the check would wait for ever. Leaks are checked in the other runs.
      const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
      shell.environment.emplace_back(
          "ASAN_OPTIONS",
          std::string(sanitizerOptions != nullptr ? sanitizerOptions : "") + ":detect_leaks=0");
      PtySession session(shell);
      ASSERT_TRUE(session.wait_for_text("shell>"));
      session.send("sh -c 'trap \"\" HUP; \"$0\"; echo $? > status' " + browser + "\r");
      ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
      if (duringLaunch) {
        session.send("p");
        ASSERT_TRUE(
            session.wait_until([&](const PtySession&) { return fs::exists(folder / "started"); }));
      }
      session.hang_up();
      EXPECT_EQ(folder.wait_for_line("status"), "129\n");
      expect_folder_as_it_began();
    }
  }
}

// Ctrl-C and Ctrl-\ typed right after P: while the terminal is lent to the game they become
// signals, and some land in the moments around the launch. None ends the browser, none stops
// its clean-up; Esc still quits normally.
TEST_F(SignalsTest, CtrlCAndCtrlBackslashAroundLaunchesNeverEndTheBrowser) {
  fresh_folder("exit 0\n");
  PtySession session(interactive_shell());
  ASSERT_TRUE(session.wait_for_text("shell>"));
  session.send("sh -c 'trap \"\" INT QUIT; \"$0\"; echo $? > status' " + browser + "\r");
  ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
  // Each key is typed the moment the terminal is handed over to the game's interpreter, in
  // the gap before it starts, when it reaches the browser alone.
  for (int pair = 0; pair < 40; ++pair) {
    session.send("p");
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!terminal_is_cooked(session) && std::chrono::steady_clock::now() < end) {
    }
    session.send(pair % 2 == 0 ? "\x03" : "\x1c");
    ASSERT_TRUE(session.wait_until(
        [&](const PtySession& s) { return terminal_is_raw(s) || fs::exists(folder / "status"); }));
    ASSERT_FALSE(fs::exists(folder / "status")) << "ended after " << pair + 1 << " pairs";
  }
  session.wait_idle(200ms);
  session.send("\x1b");
  EXPECT_EQ(folder.wait_for_line("status"), "0\n");
  expect_folder_as_it_began();
}

// Every signal whose default action ends a process, sent from outside, ends the run as SIGTERM
// does: the folder put back, the user's terminal settings, the cursor shown at the start of the
// line below the screen, and 128 + the signal as the status. SIGINT also while a game runs.
TEST_F(SignalsTest, EveryEndingSignalFromOutsideEndsTheRunInOrder) {
  struct Case {
    int signal;
    bool duringLaunch;
  };
  const Case cases[] = {{SIGHUP, false},  {SIGINT, false},      {SIGINT, true},
                        {SIGQUIT, false}, {SIGQUIT, true},      {SIGUSR1, false},
                        {SIGUSR2, false}, {SIGALRM, false},     {SIGPIPE, false},
                        {SIGTERM, false}, {SIGXCPU, false},     {SIGVTALRM, false},
                        {SIGSEGV, false}, {SIGRTMIN + 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.duringLaunch ? " during a launch" : ""));
    fresh_folder();
    PtySession session(program(browser));
    ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
    if (c.duringLaunch) {
      session.send("p");
      ASSERT_TRUE(
          session.wait_until([&](const PtySession&) { return fs::exists(folder / "started"); }));
    }
    ::kill(session.pid(), c.signal);
    ASSERT_NE(session.wait_exit(), -1);
    EXPECT_EQ(session.exit_code(), 128 + c.signal);
    expect_folder_as_it_began();
    EXPECT_TRUE(terminal_is_cooked(session));
    EXPECT_TRUE(session.cursor_visible());
    // The screen moved up a row: the status rows stay readable above the shell's prompt.
    EXPECT_EQ(session.cursor_row(), 25);
    EXPECT_EQ(session.cursor_column(), 1);
    EXPECT_NE(session.row_text(23).find("Press [F1] for Help"), std::string::npos)
        << session.screen_text();
  }
}

// Started with SIGINT or SIGQUIT ignored (nohup, a script's background job), a signal that came
// before the handlers were in place is held for them and ends the run as it would later, not
// lost. Here it is sent before the program starts, held blocked by the starter.
TEST_F(SignalsTest, AnEndingSignalBeforeTheHandlersEndsTheRunOnceTheyAreInPlace) {
  for (const int signal : {SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    fresh_folder();
    const std::string name = signal == SIGINT ? "INT" : "QUIT";
    PtySession session(program(
        "perl",
        {"-e",
         "use POSIX; $SIG{" + name + "} = 'IGNORE'; sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIG" +
             name + ")); kill '" + name + "', $$; exec { $ARGV[0] } @ARGV or exit 99",
         browser}));
    ASSERT_NE(session.wait_exit(), -1) << session.screen_text();
    EXPECT_EQ(session.exit_code(), 128 + signal);
    expect_folder_as_it_began();
  }
}

// SIGKILL cannot be caught: it leaves newboard.qzv and dirlist.qzv. The next run lists the
// maps as usual and puts both right when it ends.
TEST_F(SignalsTest, AfterSigkillTheNextRunPutsTheFolderRight) {
  fresh_folder();
  {
    PtySession killed(program(browser));
    ASSERT_TRUE(killed.wait_for_text("Maps found: 1"));
    ::kill(killed.pid(), SIGKILL);
    ASSERT_NE(killed.wait_exit(), -1);
  }
  ASSERT_TRUE(fs::exists(folder / "newboard.qzv"));
  ASSERT_TRUE(fs::exists(folder / "dirlist.qzv"));
  ASSERT_FALSE(fs::exists(folder / "newboard.map"));
  PtySession next(program(browser));
  ASSERT_TRUE(next.wait_for_text("Maps found: 1")) << next.screen_text();
  next.send("\x1b");
  ASSERT_NE(next.wait_exit(), -1);
  EXPECT_EQ(next.exit_code(), 0);
  expect_folder_as_it_began();
}

// Standard output a pipe whose reader has gone: the report cannot be written, the clean-up
// runs anyway and the run ends with the error's number.
TEST_F(SignalsTest, AReportIntoAPipeWithoutReaderStillPutsTheFolderBack) {
  fresh_folder("rm -f e1l2.map\n");
  folder.write("e1l2.map");
  PtySession session(
      program("bash", {"-c", "\"$0\" | true; echo ${PIPESTATUS[0]} > status", browser}));
  ASSERT_TRUE(session.wait_for_text("Maps found: 2"));
  session.send("p");
  ASSERT_TRUE(
      session.wait_until([&](const PtySession&) { return !fs::exists(folder / "e1l2.map"); }));
  session.wait_idle();
  session.send("\x1b[C");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(folder.read("status"), "53\n");
  expect_folder_as_it_began();
  EXPECT_TRUE(terminal_is_cooked(session));
}

// A terminal that takes no more output, as over a frozen link (here its output stopped as XOFF
// stops it): SIGTERM's clean-up puts the folder back and the run ends as SIGTERM's while the
// terminal still takes nothing. A run that waited for the terminal to drain would never end
// here; the long wait only catches that hang, how soon the end comes is the benchmark's matter.
TEST_F(SignalsTest, ATerminalThatTakesNoOutputDoesNotHoldUpTheEnd) {
  fresh_folder();
  PtySession session(program(browser));
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.wait_idle();
  const int terminal = ::open(::ptsname(session.master_fd()), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::tcflow(terminal, TCOOFF), 0);

  ::kill(session.pid(), SIGTERM);
  const int ended = session.wait_exit(20s);
  const bool putBack = fs::exists(folder / "newboard.map") && !fs::exists(folder / "dirlist.qzv");
  ::tcflow(terminal, TCOON);
  ::close(terminal);
  ASSERT_NE(ended, -1) << "the run did not end while the terminal took no output";
  EXPECT_TRUE(putBack);
  EXPECT_EQ(session.exit_code(), 128 + SIGTERM);
  expect_folder_as_it_began();
}

// kill -TSTP from outside, then fg in the user's shell: while stopped the shell has the
// terminal as the user set it, with the cursor shown; continued, the browser takes the terminal
// again and draws its whole screen over whatever was written meanwhile.
TEST_F(SignalsTest, StoppedFromOutsideAndContinuedWithFg) {
  fresh_folder();
  PtySession session(interactive_shell());
  ASSERT_TRUE(session.wait_for_text("shell>"));
  session.send("echo $$ > shell; " + browser + "\r");
  ASSERT_TRUE(session.wait_for_text("Maps found: 1"));
  session.wait_idle();
  const std::string before = session.screen_snapshot();
  const pid_t shell = std::stoi(folder.read("shell"));
  const pid_t pid = browser_child_of(shell);
  ASSERT_GT(pid, 0);

  ::kill(pid, SIGTSTP);
  ASSERT_TRUE(session.wait_until([&](const PtySession&) { return process_state(pid) == 'T'; }));
  ASSERT_TRUE(session.wait_for_text("shell>"));
  EXPECT_TRUE(terminal_is_cooked(session));
  EXPECT_TRUE(session.cursor_visible());

  session.send("fg\r");
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
    return s.screen_snapshot() == before && terminal_is_raw(s);
  })) << session.screen_text();
  EXPECT_FALSE(session.cursor_visible());
  // Still the browser's keys.
  session.send("\x1b");
  ASSERT_TRUE(session.wait_for_text("mapbrowser.example.org"));
  ASSERT_TRUE(session.wait_for_text("shell>"));
  expect_folder_as_it_began();
}

// The end of redirected keys in the middle of a page leaves the cursor below the screen too.
TEST_F(SignalsTest, TheEndOfPipedKeysLeavesTheCursorBelowTheScreen) {
  fresh_folder();
  PtySession session(program("sh", {"-c", "printf xy | \"$0\"", browser}));
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
  EXPECT_EQ(session.cursor_row(), 25);
  EXPECT_EQ(session.cursor_column(), 1);
  EXPECT_NE(session.row_text(23).find("Press [F1] for Help"), std::string::npos)
      << session.screen_text();
  expect_folder_as_it_began();
}

// A second browser in a folder that a running one holds refuses at once, touching nothing; the
// hold ends with the first one, however it ends, SIGKILL included.
TEST_F(SignalsTest, ASecondBrowserInTheSameFolderRefuses) {
  fresh_folder();
  PtySession first(program(browser));
  ASSERT_TRUE(first.wait_for_text("Maps found: 1"));
  const std::string list = folder.read("dirlist.qzv");

  PtySession second(program(browser));
  ASSERT_NE(second.wait_exit(), -1);
  EXPECT_EQ(second.exit_code(), 1);
  EXPECT_NE(second.screen_text().find("another mapbrowser is running in this folder"),
            std::string::npos)
      << second.screen_text();
  EXPECT_EQ(folder.read("dirlist.qzv"), list);
  EXPECT_TRUE(fs::exists(folder / "newboard.qzv"));
  EXPECT_FALSE(fs::exists(folder / "newboard.map"));

  ::kill(first.pid(), SIGKILL);
  ASSERT_NE(first.wait_exit(), -1);
  PtySession third(program(browser));
  ASSERT_TRUE(third.wait_for_text("Maps found: 1")) << third.screen_text();
  third.send("\x1b");
  ASSERT_NE(third.wait_exit(), -1);
  EXPECT_EQ(third.exit_code(), 0);
  expect_folder_as_it_began();
}

}  // namespace
}  // namespace mapbrowser
