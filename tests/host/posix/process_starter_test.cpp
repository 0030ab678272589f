// The Linux process starter: what it reports for programs that cannot start, and the signal
// handling around a child that runs.
#include "host/common/process_starter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "host/common/folder_note.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

class ProcessStarterTest : public ::testing::Test {
 protected:
  fs::path script(const std::string& name, const std::string& body, bool executable = true) {
    return folder.program(
        name, body + "\n",
        executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
  }

  testing::TempFolder folder{"mapbrowser-starter"};
  const std::unique_ptr<DosFolderView> view = open_folder_view(folder.string());
  const std::unique_ptr<CommandStarter> starter = open_process_starter(*view);
};

TEST_F(ProcessStarterTest, Outcomes) {
  struct Case {
    fs::path program;
    StartOutcome outcome;
    int exitStatus;
  };
  const Case cases[] = {
      {script("fails", "exit 3"), StartOutcome::started, 3},
      {script("killed", "kill -TERM $$"), StartOutcome::started, 128 + SIGTERM},
      {folder / "missing", StartOutcome::cannot_start, 0},
      {script("plain", "exit 0", false), StartOutcome::cannot_start, 0},
      {folder.path(), StartOutcome::cannot_start, 0},
  };
  for (const Case& c : cases) {
    const CommandRun run = starter->run_program(c.program, {}, {CommandKind::launch});
    EXPECT_EQ(run.outcome, c.outcome) << c.program;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.program;
  }
  // The browser's own folder work is started another way; its failed starts read the same.
  for (const Case& c : cases) {
    if (c.outcome == StartOutcome::started && c.exitStatus > 128) continue;  // signals blocked
    const CommandRun run = starter->run_program(c.program, {}, {CommandKind::folder_work});
    EXPECT_EQ(run.outcome, c.outcome) << c.program;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.program;
  }
}

TEST_F(ProcessStarterTest, WaitsForTheChild) {
  const fs::path done = folder / "done";
  const fs::path program = script("slow", "sleep 0.2; : > \"$1\"");
  EXPECT_EQ(starter->run_program(program, {done.string()}, {CommandKind::launch}).outcome,
            StartOutcome::started);
  EXPECT_TRUE(fs::exists(done));
}

int interrupts = 0;
void count_interrupt(int) {
  ++interrupts;
}

// While a child runs, a signal the program handles keeps its handler (the browser sorts the
// terminal's interrupts from those sent with kill itself); one left at its default is ignored,
// as system(3) does. The child gets the default handling of both.
TEST_F(ProcessStarterTest, InterruptsWhileTheChildRuns) {
  struct sigaction counting {};
  counting.sa_handler = &count_interrupt;
  sigemptyset(&counting.sa_mask);
  struct sigaction beforeInt {};
  struct sigaction beforeQuit {};
  sigaction(SIGINT, &counting, &beforeInt);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigaction(SIGQUIT, &defaults, &beforeQuit);
  interrupts = 0;

  // The child interrupts the parent (SIGQUIT would end this test process if not ignored), then
  // itself: with default handling it dies before the file is written.
  const fs::path survived = folder / "survived";
  const fs::path program =
      script("interrupt", "kill -INT $PPID; kill -QUIT $PPID; kill -INT $$; : > \"$1\"");
  EXPECT_EQ(starter->run_program(program, {survived.string()}, {CommandKind::launch}).outcome,
            StartOutcome::started);
  EXPECT_FALSE(fs::exists(survived));
  EXPECT_EQ(interrupts, 1);

  struct sigaction after {};
  sigaction(SIGQUIT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
  sigaction(SIGINT, &beforeInt, nullptr);
  sigaction(SIGQUIT, &beforeQuit, nullptr);
}

// The browser's own work on the folder runs to its end whatever is sent: in a session of its
// own (out of the terminal's reach and of the caller's process group), with the ending signals
// blocked and no input.
TEST_F(ProcessStarterTest, FolderWorkCannotBeEndedBySignalsOrTheTerminal) {
  const fs::path record = folder / "record";
  const fs::path program = script("work",
                                  "for s in HUP INT QUIT TERM PIPE USR1 ALRM TSTP; do kill -$s $$; "
                                  "done\n"
                                  "read line; echo \"input $?\" > \"$1\"\n"
                                  "echo \"session $(($(cut -d' ' -f6 /proc/$$/stat) == $$))\" >> "
                                  "\"$1\"");
  EXPECT_EQ(starter->run_program(program, {record.string()}, {CommandKind::folder_work}).outcome,
            StartOutcome::started);
  EXPECT_EQ(folder.read("record"), "input 1\nsession 1\n");
}

// The view's folder note reaches a launch of our own interpreter alone: another interpreter
// would hand it on to the game, and the browser's folder work is no launch. The browser's own
// environment keeps none.
TEST_F(ProcessStarterTest, TheFolderNoteGoesToALaunchOfOurOwnInterpreterAlone) {
  const fs::path program = script("show", "echo \"${MAPSHELL_FOLDER_NOTE-none}\" >> \"$1\"");
  const std::string log = (folder / "log").string();
  const StartRequest ownLaunch{CommandKind::launch, true};
  starter->run_program(program, {log}, ownLaunch);  // nothing opened yet: nothing to note
  folder.write("e1l1.map");
  ASSERT_TRUE(view->open_for_reading("C:\\E1L1.MAP").file);
  for (const StartRequest& request : {ownLaunch, StartRequest{CommandKind::launch, false},
                                      StartRequest{CommandKind::folder_work, true}, ownLaunch}) {
    EXPECT_EQ(starter->run_program(program, {log}, request).outcome, StartOutcome::started);
  }
  const std::vector<std::string> shown = testing::lines_of(folder.read("log"));
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0], "none");
  for (const std::size_t noted : {1u, 4u}) {
    const std::optional<FolderNote> note = read_folder_note(shown[noted]);
    ASSERT_TRUE(note) << shown[noted];
    EXPECT_EQ(note->shortName, "E1L1.MAP");
    EXPECT_EQ(note->hostName, "e1l1.map");
  }
  EXPECT_EQ(shown[2], "none");
  EXPECT_EQ(shown[3], "none");
  EXPECT_EQ(::getenv(folder_note_entry), nullptr);
}

}  // namespace
}  // namespace mapbrowser
