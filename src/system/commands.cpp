// run_command: finds the interpreter, lends it the screen and has the host start it with the
// command text.
#include "system/commands.h"

#include <string>
#include <vector>

#include "console/error_codes.h"
#include "system/command_starter.h"
#include "system/interpreter_choice.h"
#include "system/program_end.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

constexpr std::size_t command_limit = 124;
// The interpreter's status when it could not start the program that the command named, as
// cmd.exe has it: 9009, whole on Windows, of which an exit status on Linux keeps the low 8 bits.
constexpr int program_not_started = 9009;
constexpr std::string_view not_started_prompt = "\r\nPress any key to continue...";

bool is_program_not_started(int exitStatus) {
  return exitStatus == program_not_started || exitStatus == (program_not_started & 0xFF);
}

CommandRun start_interpreter(const BrowserRun& run, std::string_view commandText,
                             CommandKind kind) {
  const InterpreterChoice interpreter = choose_interpreter(run);
  if (run.starter == nullptr || interpreter.program.empty()) return {StartOutcome::cannot_start};
  std::vector<std::string> arguments;
  if (!commandText.empty()) arguments = {"/C", std::string(commandText)};
  // The note is our own interpreter's; another would hand it on to the game.
  if (kind == CommandKind::launch && run.folder != nullptr && interpreter.own) {
    run.starter->pass_folder_note(run.folder->note_for_interpreter());
  }
  return run.starter->run_and_wait(interpreter.program, arguments, kind);
}

CommandRun run_interpreter(std::string_view commandText, CommandKind kind) {
  if (commandText.size() > command_limit) report_error(error::illegal_function_call);
  BrowserRun* const run = run_in_progress();
  if (run == nullptr) report_error(error::illegal_function_call);
  TextScreen* const screen = run->screen;
  if (screen != nullptr) {
    screen->release_screen(kind == CommandKind::folder_work ? Borrower::folder_work
                                                            : Borrower::user_program);
  }
  const CommandRun started = start_interpreter(*run, commandText, kind);
  // The command may have changed the folder: whatever the view keeps of it is stale.
  if (run->folder != nullptr) run->folder->forget_listings();
  if (screen != nullptr) screen->reclaim_screen();
  if (started.outcome == StartOutcome::out_of_memory) report_error(error::out_of_memory);
  if (started.outcome == StartOutcome::cannot_start) report_error(error::illegal_function_call);
  return started;
}

}  // namespace

int run_command(std::string_view commandText, CommandKind kind) {
  return run_interpreter(commandText, kind).exitStatus;
}

void run_launch(std::string_view commandText) {
  // What the interpreter said about a program it could not start stays readable until a key;
  // a program that ran, whatever it ended with, hands straight back.
  if (is_program_not_started(run_interpreter(commandText, CommandKind::launch).exitStatus)) {
    wait_under_prompt(not_started_prompt);
  }
}

}  // namespace mapbrowser
