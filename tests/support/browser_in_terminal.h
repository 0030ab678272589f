// The built browser as the end-to-end tests start it: in a pseudo-terminal, in a map folder,
// and the keys they type at it.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pty_driver/pty_session.h"

namespace mapbrowser::testing {

inline PtyOptions browser_in(const std::filesystem::path& folder,
                             std::vector<std::string> arguments = {}) {
  PtyOptions options;
  options.program = MAPBROWSER_BINARY;
  options.arguments = std::move(arguments);
  options.workingDirectory = folder.string();
  return options;
}

// Keys as a terminal of the xterm kind sends them.
namespace terminal_keys {
inline const std::string esc = "\x1b";
inline const std::string down = "\x1b[B";
inline const std::string right = "\x1b[C";
inline const std::string f1 = "\x1bOP";
inline const std::string page_down = "\x1b[6~";
inline const std::string ctrl_l = "\x0c";
}  // namespace terminal_keys

}  // namespace mapbrowser::testing
