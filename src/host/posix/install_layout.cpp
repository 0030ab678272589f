/*
 * Resolves the /proc/self/exe link to find the running program's folder, or takes the current
 * directory if that fails, and tests the candidates in order.
 */
#include "host/posix/install_layout.h"

#include <unistd.h>

#include <filesystem>

namespace mapbrowser {

std::string find_interpreter() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path directory =
      error ? std::filesystem::path(".") : executable.parent_path();
  for (const std::filesystem::path& candidate :
       {directory / "mapshell", directory / ".." / "libexec" / "mapbrowser" / "mapshell"}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal().string();
  }
  // Neither candidate is executable: the first is returned unchecked, never an empty path.
  return (directory / "mapshell").string();
}

}  // namespace mapbrowser
