// run_command: finds the interpreter, lends it the screen and has the host start it with the
// command text.
#include "system/commands.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "console/error_codes.h"
#include "system/command_starter.h"
#include "system/folder_files.h"
#include "system/program_end.h"

namespace mapbrowser {
namespace {

constexpr std::size_t command_limit = 124;
// The interpreter's status when it could not start the program that the command named, as
// cmd.exe has it: 9009, of which an exit status on Linux keeps the low 8 bits.
constexpr int program_not_started = 9009 & 0xFF;
constexpr std::string_view not_started_prompt = "\r\nPress any key to continue...";
constexpr std::string_view comspec_entry = "COMSPEC=";

CommandStarter* command_starter = nullptr;

std::string& default_interpreter() {
  static std::string path;
  return path;
}

// The exact, upper-case entry only: environ is scanned rather than asking getenv, which a
// host may match differently.
std::string interpreter_path() {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with(comspec_entry)) return std::string(text.substr(comspec_entry.size()));
  }
  return default_interpreter();
}

CommandRun start_interpreter(std::string_view commandText, CommandKind kind) {
  const std::string interpreter = interpreter_path();
  if (command_starter == nullptr || interpreter.empty()) return {StartOutcome::cannot_start};
  std::vector<std::string> arguments;
  if (!commandText.empty()) arguments = {"/C", std::string(commandText)};
  return command_starter->run_and_wait(interpreter, arguments, kind);
}

CommandRun run_interpreter(std::string_view commandText, CommandKind kind) {
  if (commandText.size() > command_limit) report_error(error::illegal_function_call);
  TextScreen* const screen = run_context().screen;
  if (screen != nullptr) screen->release_screen();
  const CommandRun run = start_interpreter(commandText, kind);
  folder_may_have_changed();
  if (screen != nullptr) screen->reclaim_screen();
  if (run.outcome == StartOutcome::out_of_memory) report_error(error::out_of_memory);
  if (run.outcome == StartOutcome::cannot_start) report_error(error::illegal_function_call);
  return run;
}

}  // namespace

void install_command_starter(CommandStarter* starter) {
  command_starter = starter;
}

void set_default_interpreter(std::string path) {
  default_interpreter() = std::move(path);
}

int run_command(std::string_view commandText, CommandKind kind) {
  return run_interpreter(commandText, kind).exitStatus;
}

void run_launch(std::string_view commandText) {
  // What the interpreter said about a program it could not start stays readable until a key;
  // a program that ran, whatever it ended with, hands straight back.
  if (run_interpreter(commandText, CommandKind::launch).exitStatus == program_not_started) {
    wait_under_prompt(not_started_prompt);
  }
}

}  // namespace mapbrowser
