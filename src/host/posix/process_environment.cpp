/*
 * Looks a variable up by scanning environ and copies out the first match's value.
 */
#include "host/posix/process_environment.h"

#include <unistd.h>

namespace mapbrowser {

std::optional<std::string> ProcessEnvironment::entry(std::string_view name) const {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    // The '=' check keeps PATH from matching PATHEXT=x; for PATH=/bin the value starts at index 5.
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=') {
      return std::string(text.substr(name.size() + 1));
    }
  }
  return std::nullopt;
}

}  // namespace mapbrowser
