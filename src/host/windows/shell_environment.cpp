// The program's arguments from its wide command line, and the environment through the C runtime,
// which passes every change on to the process's own environment block, the one CreateProcessW hands
// the programs mapshell starts.
#include <stdlib.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "host/common/shell_environment.h"
#include "host/windows/wide_names.h"

namespace mapbrowser {

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(narrow(words[i]));
  ::LocalFree(words);
  return arguments;
}

std::optional<std::string> environment_value(const std::string& name) {
  const std::wstring wideName = widen(name);
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length =
        ::GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (length < value.size()) {
      value.resize(length);
      return narrow(value);
    }
    value.resize(length);
  }
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> entries;
  wchar_t* const block = ::GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  // One "NAME=value" after another, each ending in a zero, the block in an empty one. Those
  // that start with "=" are cmd.exe's record of each drive's current directory.
  for (const wchar_t* at = block; *at != L'\0'; at += std::wcslen(at) + 1) {
    if (*at != L'=') entries.push_back(narrow(at));
  }
  ::FreeEnvironmentStringsW(block);
  return entries;
}

bool environment_is(const std::vector<std::string>& entries) {
  // The block is wide: read only as a copy.
  return environment_entries() == entries;
}

bool set_environment_entry(const std::string& name, const std::string& value) {
  // An empty value removes the entry, as SET NAME= asks.
  return ::_wputenv_s(widen(name).c_str(), widen(value).c_str()) == 0;
}

}  // namespace mapbrowser
