#include "host/windows/install_layout.h"

#include <windows.h>

#include "host/windows/wide_names.h"

namespace mapbrowser {

std::string running_program_path() {
  // GetModuleFileNameW cuts the path at the buffer's end without saying so but by filling it.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string find_interpreter() {
  const std::string program = running_program_path();
  const std::size_t slash = program.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "." : program.substr(0, slash);
  return folder + "\\mapshell.exe";
}

}  // namespace mapbrowser
