// The Windows side of a whole browser run in the test process: copies of the stand-in program
// (built beside the tests) in place of shell scripts, mapshell.exe beside the tests, the
// Windows view of the folder and process starter, and the run with the interpreter's output
// taken from the standard handles that its processes inherit.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "browser/run_browser.h"
#include "console/text_screen.h"
#include "host/common/host_tree.h"
#include "host/common/process_starter.h"
#include "host/windows/install_layout.h"
#include "host/windows/startup_environment.h"
#include "host/windows/wide_names.h"
#include "shell/in_process_shell.h"
#include "support/browser_session.h"
#include "support/recording_keyboard.h"
#include "system/run.h"

namespace mapbrowser::testing {

namespace fs = std::filesystem;

namespace {

constexpr wchar_t stand_in_interpreter_entry[] = L"SESSION_STAND_IN_INTERPRETER";

fs::path beside_tests(const wchar_t* name) {
  return fs::path(widen(running_program_path())).parent_path() / name;
}

// A copy of the stand-in program in the folder under this name; its path in UTF-8.
std::string copy_stand_in(const TempFolder& folder, const std::string& fileName) {
  const fs::path copy = folder.path() / widen(fileName);
  fs::copy_file(beside_tests(L"session_stand_in.exe"), copy, fs::copy_options::overwrite_existing);
  return narrow(copy.wstring());
}

void set_entry(const wchar_t* name, const std::string& value) {
  ::SetEnvironmentVariableW(name, value.empty() ? nullptr : widen(value).c_str());
}

// Both standard handles on one file for as long as it lives: what the interpreter and the
// programs it starts write, as they inherit the caller's standard handles.
class CapturedOutput {
 public:
  explicit CapturedOutput(const fs::path& file)
      : savedOutput_(::GetStdHandle(STD_OUTPUT_HANDLE)),
        savedErrors_(::GetStdHandle(STD_ERROR_HANDLE)),
        file_(::CreateFileW(file.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    ::SetStdHandle(STD_OUTPUT_HANDLE, file_);
    ::SetStdHandle(STD_ERROR_HANDLE, file_);
  }
  ~CapturedOutput() {
    ::SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
    ::SetStdHandle(STD_ERROR_HANDLE, savedErrors_);
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

 private:
  HANDLE savedOutput_;
  HANDLE savedErrors_;
  HANDLE file_;
};

}  // namespace

std::string session_interpreter() {
  return find_interpreter();
}

void BrowserSession::add_stand_in(const std::string& hostName) {
  copy_stand_in(folder_, hostName + ".exe");
}

void BrowserSession::record_command_lines() {
  comspec_ = copy_stand_in(folder_, ".comspec.exe");
}

void BrowserSession::use_listing(const std::string& listing) {
  write_file(".listing", listing);
  comspec_ = copy_stand_in(folder_, ".listing_comspec.exe");
}

int BrowserSession::run() {
  const fs::path before = fs::current_path();
  fs::current_path(folder_.path());
  set_entry(widen(windows_interpreter_entry).c_str(), comspec_);
  set_entry(stand_in_interpreter_entry, interpreter_);

  const std::string root = narrow(folder_.path().wstring());
  DosFolderView windowsFolder(hostTree ? hostTree(root) : open_host_tree(root));
  const std::unique_ptr<CommandStarter> starter = open_process_starter(windowsFolder);
  ShellInProcess library(windowsFolder);
  FolderWorkAround ownInterpreter(library, aroundFolderWork);
  const windows::StartupEnvironment environment;
  RecordingKeyboard recording(keyboard, display, screens, atEachKey);
  TextScreen screen(display);
  int status = -1;
  {
    const CapturedOutput captured(folder_ / ".output");
    Run run(screen, {.keyboard = &recording,
                     .folder = &windowsFolder,
                     .starter = starter.get(),
                     .notes = notes,
                     .environment = &environment,
                     .settings = {.defaultInterpreter = interpreter_,
                                  .interpreterEntry = std::string(windows_interpreter_entry)}});
    run.inProcessInterpreter = &ownInterpreter;
    run.standardOutput = [this](std::string_view bytes) { report += bytes; };
    run.promptPause = std::chrono::milliseconds(0);
    status = run_browser(run);
    // Every value gave its room back once the browser had ended, in every session.
    EXPECT_EQ(run.text_store().in_use(), 0u) << "text store room was not given back";
  }
  set_entry(widen(windows_interpreter_entry).c_str(), "");
  set_entry(stand_in_interpreter_entry, "");
  std::error_code ignored;
  fs::current_path(before, ignored);
  commandOutput = folder_.read(".output");
  fs::remove(folder_ / ".output", ignored);
  return status;
}

}  // namespace mapbrowser::testing
