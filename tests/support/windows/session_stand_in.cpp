// The stand-in program of the in-process browser runs on Windows, copied into the map folder
// under the name of what it stands for; its own name tells it what to do:
//   .comspec.exe          logs its arguments to .comspec.log, then hands them to mapshell
//   .listing_comspec.exe  answers the listing command with the file .listing, hands every other
//                         command line to mapshell
//   anything else (SW.exe) appends its name without the extension and its arguments to calls.log
// Arguments are logged each in brackets, in UTF-8, one line a call. mapshell is the program that
// SESSION_STAND_IN_INTERPRETER names.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/windows/install_layout.h"
#include "host/windows/process_starter.h"
#include "host/windows/wide_names.h"

namespace {

namespace fs = std::filesystem;

void append_call(const fs::path& log, const std::string& name,
                 const std::vector<std::string>& arguments) {
  std::string line = name.empty() ? "" : "[" + name + "]";
  for (const std::string& argument : arguments) line += "[" + argument + "]";
  std::ofstream(log, std::ios::binary | std::ios::app) << line << "\n";
}

int run_interpreter(const std::vector<std::string>& arguments) {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"SESSION_STAND_IN_INTERPRETER", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  const mapbrowser::WindowsProgramRun run =
      mapbrowser::run_windows_program(mapbrowser::narrow(path), arguments);
  return run.startError != 0 ? 1 : static_cast<int>(run.exitCode);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(mapbrowser::narrow(argv[i]));
  const std::string name = mapbrowser::narrow(
      fs::path(mapbrowser::widen(mapbrowser::running_program_path())).stem().wstring());
  if (name == ".comspec") {
    append_call(".comspec.log", "", arguments);
    return run_interpreter(arguments);
  }
  if (name == ".listing_comspec") {
    if (arguments.size() == 2 && arguments[1] == "dir /b *.map>dirlist.qzv") {
      std::error_code error;
      fs::copy_file(".listing", "dirlist.qzv", fs::copy_options::overwrite_existing, error);
      return error ? 1 : 0;
    }
    return run_interpreter(arguments);
  }
  append_call("calls.log", name, arguments);
  return 0;
}
