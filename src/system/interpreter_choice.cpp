/*
 * Reads the environment entry first and looks up a program only when that entry names one.
 */
#include "system/interpreter_choice.h"

#include <optional>

#include "system/run.h"

namespace mapbrowser {

InterpreterChoice choose_interpreter(const Run& run) {
  std::optional<std::string> named;
  const RunSettings& settings = run.settings;
  if (run.environment != nullptr) named = run.environment->entry(settings.interpreterEntry);
  if (!named || named->empty()) return {settings.defaultInterpreter, true, true};
  std::string program = run.starter != nullptr ? run.starter->find_program(*named) : *named;
  // Compared before program is moved from; a failed lookup is empty and must not match an empty
  // default.
  const bool own = !program.empty() && program == settings.defaultInterpreter;
  return {std::move(program), own, false};
}

}  // namespace mapbrowser
