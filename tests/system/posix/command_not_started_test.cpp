// A launch after which the interpreter says it could not start the program (its status 9009):
// the screen is kept under a prompt until a key; any other end hands straight back, and the
// browser's own commands never wait.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "console/failure.h"
#include "console/memory_display.h"
#include "host/common/process_starter.h"
#include "host/posix/process_environment.h"
#include "support/kept_variable.h"
#include "support/scripted_keyboard.h"
#include "support/temp_folder.h"
#include "system/command_starter.h"
#include "system/commands.h"
#include "system/interpreter_status.h"
#include "system/program_end.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

class CommandNotStartedTest : public ::testing::Test {
 protected:
  CommandNotStartedTest() : screen(display) {
    screen.open_screen();
    run.screen = &screen;
    run.keyboard = &keyboard;
    run.starter = starter.get();
    run.environment = &environment;
    run.settings.stdinIsTerminal = true;
    run.settings.stdoutIsScreen = true;
    run.promptPause = std::chrono::milliseconds(0);
    run.standardOutput = [this](std::string_view bytes) { output += bytes; };
  }
  ~CommandNotStartedTest() override {}

  // An interpreter that says something and ends with this status.
  void interpreter_ending_with(int status) {
    const fs::path path = folder.program(
        "interpreter", "echo 'Bad command or file name'\nexit " + std::to_string(status) + "\n");
    setenv("COMSPEC", path.c_str(), 1);
  }

  MemoryDisplay display;
  TextScreen screen;
  testing::ScriptedKeyboard keyboard;
  testing::TempFolder folder{"mapbrowser-not-started"};
  const std::unique_ptr<DosFolderView> view = open_folder_view(folder.string());
  const std::unique_ptr<CommandStarter> starter = open_process_starter(*view);
  ProcessEnvironment environment;
  mapbrowser::Run run;
  testing::KeptVariable keptComspec{"COMSPEC"};
  std::string output;
};

TEST_F(CommandNotStartedTest, OnlyALaunchOfAProgramNotStartedWaitsForAKey) {
  struct Case {
    int status;
    bool waits;
  };
  // After a program that ran, mapshell ends with 0 or 1 whatever the program's status was.
  namespace status = interpreter_status;
  for (const Case c : {Case{status::program_not_started, true}, Case{status::worked, false},
                       Case{status::failed, false}, Case{status::output_cut_short, false}}) {
    interpreter_ending_with(c.status);
    output.clear();
    keyboard.add("x");
    screen.clear_screen();
    screen.print_text("page");
    const ScreenMemory drawn = screen.screenMemory();
    // A program that ran came back; one that did not start did not.
    EXPECT_EQ(run_launch(run, " SW -map E1L1.MAP"), !c.waits) << c.status;
    EXPECT_EQ(keyboard.remaining(), c.waits ? 0u : 1u) << c.status;
    EXPECT_EQ(output, c.waits ? "\r\nPress any key to continue..." : "") << c.status;
    // Nothing is drawn over what the interpreter wrote.
    EXPECT_TRUE(screen.screenMemory() == drawn) << c.status;
    EXPECT_FALSE(display.restored());
    if (c.waits) {
      keyboard.add("x");
      run_command(run, "REN newboard.map newboard.qzv");
      EXPECT_EQ(keyboard.remaining(), 1u) << "a command of the browser's own";
    }
    while (keyboard.remaining() > 0) {
      std::string key;
      keyboard.poll(key);
    }
  }
}

TEST_F(CommandNotStartedTest, AWindowsInterpreterSaysSoWithItsWholeStatus) {
  // On Windows the exit code is not cut to 8 bits: cmd.exe and mapshell.exe end with 9009.
  struct FixedStatus : CommandStarter {
    CommandRun run_program(const std::string&, const std::vector<std::string>&,
                           const StartRequest&) override {
      return {StartOutcome::started, interpreter_status::program_not_started};
    }
  } fixed;
  run.starter = &fixed;
  run.settings.defaultInterpreter = "mapshell.exe";
  keyboard.add("x");
  EXPECT_FALSE(run_launch(run, " SW -map E1L1.MAP"));
  EXPECT_EQ(keyboard.remaining(), 0u);
  EXPECT_EQ(output, "\r\nPress any key to continue...");
}

}  // namespace
}  // namespace mapbrowser
