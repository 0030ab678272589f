// run_command: finds the interpreter, lends it the screen and has the host start it with the
// command text, or runs the browser's own folder work through the interpreter's library when
// the interpreter is the browser's own.
#include "system/commands.h"

#include <new>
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
constexpr std::string_view not_started_prompt = "\r\nPress any key to continue...";

bool is_program_not_started(int exitStatus) {
  using interpreter_status::program_not_started;
  return exitStatus == program_not_started || exitStatus == (program_not_started & 0xFF);
}

// The browser's own folder work needs no process of its own when the interpreter is the
// browser's by default: its library runs it over the folder view the browser holds. Launches
// start programs and the user's batch files, and keep a process; so does everything when an
// entry names an interpreter, even the browser's own mapshell.
bool runs_in_process(const Run& run, CommandKind kind) {
  return kind == CommandKind::folder_work && run.inProcessInterpreter != nullptr &&
         choose_interpreter(run).byDefault;
}

CommandRun run_interpreter_process(const Run& run, std::string_view commandText, CommandKind kind) {
  const InterpreterChoice interpreter = choose_interpreter(run);
  if (run.starter == nullptr || interpreter.program.empty()) return {StartOutcome::cannot_start};
  std::vector<std::string> arguments;
  if (!commandText.empty()) arguments = {"/C", std::string(commandText)};
  return run.starter->run_program(interpreter.program, arguments, {kind, interpreter.own});
}

CommandRun run_interpreter(Run& run, std::string_view commandText, CommandKind kind) {
  if (commandText.size() > command_limit) report_error(run, error::illegal_function_call);
  TextScreen* const screen = run.screen;
  if (screen != nullptr) {
    screen->release_screen(kind == CommandKind::folder_work ? Borrower::folder_work
                                                            : Borrower::user_program);
  }
  bool inProcess = false;
  CommandRun started;
  // The boundary of the interpreter's code: out of memory in it ends the run as a process that
  // could not start would, through the error report, which puts the folder back.
  try {
    inProcess = runs_in_process(run, kind);
    started = inProcess ? run.inProcessInterpreter->run_folder_work(commandText)
                        : run_interpreter_process(run, commandText, kind);
  } catch (const std::bad_alloc&) {
    started = {StartOutcome::out_of_memory};
  }
  // Another process may have changed the folder: whatever the view keeps of it is stale. The
  // view has taken in the changes that it made itself, unless they were cut short.
  const bool viewCurrent = inProcess && started.outcome == StartOutcome::started;
  if (!viewCurrent && run.folder != nullptr) run.folder->forget_listings();
  if (screen != nullptr) screen->reclaim_screen();
  if (started.outcome == StartOutcome::out_of_memory) report_error(run, error::out_of_memory);
  if (started.outcome == StartOutcome::cannot_start) {
    report_error(run, error::illegal_function_call);
  }
  return started;
}

}  // namespace

int run_command(Run& run, std::string_view commandText, CommandKind kind) {
  return run_interpreter(run, commandText, kind).exitStatus;
}

bool run_launch(Run& run, std::string_view commandText) {
  // What the interpreter said about a program it could not start stays readable until a key;
  // a program that ran, whatever it ended with, hands straight back.
  if (is_program_not_started(run_interpreter(run, commandText, CommandKind::launch).exitStatus)) {
    wait_under_prompt(run, not_started_prompt);
    return false;
  }
  return true;
}

}  // namespace mapbrowser
