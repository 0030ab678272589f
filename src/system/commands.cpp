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

StartOutcome start_interpreter(std::string_view commandText, CommandKind kind) {
  const std::string interpreter = interpreter_path();
  if (command_starter == nullptr || interpreter.empty()) return StartOutcome::cannot_start;
  std::vector<std::string> arguments;
  if (!commandText.empty()) arguments = {"/C", std::string(commandText)};
  return command_starter->run_and_wait(interpreter, arguments, kind);
}

}  // namespace

void install_command_starter(CommandStarter* starter) {
  command_starter = starter;
}

void set_default_interpreter(std::string path) {
  default_interpreter() = std::move(path);
}

int run_command(std::string_view commandText, CommandKind kind) {
  if (commandText.size() > command_limit) report_error(error::illegal_function_call);
  TextScreen* const screen = run_context().screen;
  if (screen != nullptr) screen->release_screen();
  const StartOutcome outcome = start_interpreter(commandText, kind);
  folder_may_have_changed();
  if (screen != nullptr) screen->reclaim_screen();
  if (outcome == StartOutcome::out_of_memory) report_error(error::out_of_memory);
  if (outcome == StartOutcome::cannot_start) report_error(error::illegal_function_call);
  return command_starter != nullptr ? command_starter->last_exit_status() : 0;
}

}  // namespace mapbrowser
