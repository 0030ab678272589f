#include "host/windows/startup_environment.h"

#include <string>

#include "host/common/shell_environment.h"

namespace mapbrowser::windows {

// The system's own lookup, which mapshell's %NAME% and PATH search use too: the browser and its
// interpreter never disagree on which entry a name is.
std::optional<std::string> StartupEnvironment::entry(std::string_view name) const {
  return environment_value(std::string(name));
}

}  // namespace mapbrowser::windows
