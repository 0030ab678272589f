// A stand-in program for the process tests: writes its current directory and each argument
// after its name (as the C runtime splits the command line), one line each in UTF-8, to
// standard output; with ARGUMENT_LOGGER_READ set, how many bytes its standard input held; with
// ARGUMENT_LOGGER_SHOW naming an environment entry, that entry or that there is none; and
// ends with the exit code that ARGUMENT_LOGGER_EXIT names (0 without it).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "host/windows/wide_names.h"

namespace {

void write_line(const std::wstring& text) {
  const std::string line = mapbrowser::narrow(text) + "\n";
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
}

DWORD input_size() {
  DWORD total = 0;
  char buffer[512];
  DWORD got = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) &&
         got != 0) {
    total += got;
  }
  return total;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  wchar_t directory[MAX_PATH];
  ::GetCurrentDirectoryW(MAX_PATH, directory);
  write_line(std::wstring(L"directory: ") + directory);
  for (int i = 1; i < argc; ++i) write_line(std::wstring(L"argument: ") + argv[i]);
  wchar_t shown[64];
  if (::GetEnvironmentVariableW(L"ARGUMENT_LOGGER_SHOW", shown, 64) > 0) {
    wchar_t value[256];
    const DWORD length = ::GetEnvironmentVariableW(shown, value, 256);
    write_line(std::wstring(shown) + (length > 0 ? L"=" + std::wstring(value) : L" unset"));
  }
  wchar_t code[16];
  if (::GetEnvironmentVariableW(L"ARGUMENT_LOGGER_READ", code, 16) > 0) {
    write_line(L"input: " + std::to_wstring(input_size()));
  }
  if (::GetEnvironmentVariableW(L"ARGUMENT_LOGGER_EXIT", code, 16) > 0) {
    return static_cast<int>(std::wcstol(code, nullptr, 10));
  }
  return 0;
}
