// The built browser as the end-to-end tests start it: in a pseudo-terminal, in a map folder,
// and the keys they type at it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pty_driver/pty_session.h"

namespace mapbrowser::testing {

// The programs the end-to-end tests run: this build's, or the build that MAPBROWSER_UNDER_TEST
// names the browser of (the release build as users get it, which ctest runs them on too), with
// the interpreter beside it.
inline std::string browser_program() {
  const char* other = std::getenv("MAPBROWSER_UNDER_TEST");
  return other != nullptr && *other != '\0' ? other : MAPBROWSER_BINARY;
}
inline std::string interpreter_program() {
  const char* other = std::getenv("MAPBROWSER_UNDER_TEST");
  if (other == nullptr || *other == '\0') return MAPSHELL_BINARY;
  return (std::filesystem::path(other).parent_path() / "mapshell").string();
}

inline PtyOptions browser_in(const std::filesystem::path& folder,
                             std::vector<std::string> arguments = {}) {
  PtyOptions options;
  options.program = browser_program();
  options.arguments = std::move(arguments);
  options.workingDirectory = folder.string();
  return options;
}

// Keys as a terminal of the xterm kind sends them.
namespace terminal_keys {
inline const std::string esc = "\x1b";
inline const std::string down = "\x1b[B";
inline const std::string up = "\x1b[A";
inline const std::string right = "\x1b[C";
inline const std::string left = "\x1b[D";
inline const std::string f1 = "\x1bOP";
inline const std::string f3 = "\x1bOR";
inline const std::string page_up = "\x1b[5~";
inline const std::string page_down = "\x1b[6~";
inline const std::string enter = "\r";
inline const std::string ctrl_l = "\x0c";
}  // namespace terminal_keys

}  // namespace mapbrowser::testing
