// The running executable is found through /proc/self/exe, not argv[0], which need not hold a
// path at all.
#include "host/interpreter_path.h"

#include <filesystem>
#include <system_error>

namespace mapbrowser {

std::string interpreter_beside_executable() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || executable.empty()) return {};
  return (executable.parent_path() / "mapshell").string();
}

}  // namespace mapbrowser
