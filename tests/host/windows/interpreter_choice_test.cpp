// Which interpreter the browser's commands go to on Windows, and that both it may choose, its
// own mapshell.exe and the system's cmd.exe, do the browser's work alike on 8.3 names: hide
// newboard.map, list the maps into the list file, start the game, give the folder back.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "host/common/dos_folder_view.h"
#include "host/common/process_starter.h"
#include "host/windows/install_layout.h"
#include "host/windows/startup_environment.h"
#include "host/windows/wide_names.h"
#include "support/program_stop.h"
#include "support/windows/temporary_folder.h"
#include "system/commands.h"
#include "system/environment.h"
#include "system/interpreter_status.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

struct FixedEnvironment : Environment {
  std::map<std::string, std::string, std::less<>> entries;
  std::optional<std::string> entry(std::string_view name) const override {
    const auto found = entries.find(name);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  }
};

fs::path beside_tests(const wchar_t* name) {
  return fs::path(widen(running_program_path())).parent_path() / name;
}

std::string system_interpreter() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"ComSpec", path, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? "" : narrow(path);
}

class InterpreterChoiceTest : public ::testing::Test {
 protected:
  InterpreterChoiceTest() {
    fs::current_path(folder_);
    // What the started programs write goes to a file of the test's.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    output_ =
        ::CreateFileW((folder_ / L"output.txt").c_str(), GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS, 0, nullptr);
    savedOutput_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output_);
    run_.starter = starter_.get();
    run_.environment = &environment_;
    run_.folder = view_.get();
    run_.settings.interpreterEntry = std::string(windows_interpreter_entry);
    run_.settings.defaultInterpreter = narrow(beside_tests(L"mapshell.exe").wstring());
  }
  ~InterpreterChoiceTest() override {
    ::SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
    ::CloseHandle(output_);
    fs::current_path(before_);
  }

  void make_file(const wchar_t* name, const std::string& content = "") {
    std::ofstream(folder_ / name, std::ios::binary) << content;
  }
  std::string output() {
    ::FlushFileBuffers(output_);
    return testing_support::file_text(folder_ / L"output.txt");
  }

  // The browser's commands, in the order of a run, through the interpreter the run has.
  void run_the_browsers_commands() {
    for (const wchar_t* map : {L"E1L1.MAP", L"E2L1.MAP", L"NEWBOARD.MAP", L"README.TXT"}) {
      make_file(map, "map");
    }
    fs::copy_file(beside_tests(L"argument_logger.exe"), folder_ / L"SW.EXE");
    EXPECT_EQ(run_command(run_, "REN newboard.map newboard.qzv", CommandKind::folder_work), 0);
    EXPECT_EQ(run_command(run_, "dir /b *.map>dirlist.qzv", CommandKind::folder_work), 0);
    EXPECT_EQ(testing_support::file_text(folder_ / L"dirlist.qzv"), "E1L1.MAP\r\nE2L1.MAP\r\n");
    run_launch(run_, " SW -map E1L1.MAP    ");
    EXPECT_NE(output().find("argument: -map\nargument: E1L1.MAP\n"), std::string::npos) << output();
    EXPECT_EQ(run_command(run_, " NOSUCH -map E1L1.MAP", CommandKind::launch),
              interpreter_status::program_not_started);
    EXPECT_EQ(run_command(run_, "del dirlist.qzv", CommandKind::folder_work), 0);
    EXPECT_EQ(run_command(run_, "REN newboard.qzv newboard.map", CommandKind::folder_work), 0);
    EXPECT_FALSE(fs::exists(folder_ / L"dirlist.qzv"));
    EXPECT_TRUE(fs::exists(folder_ / L"NEWBOARD.MAP"));
    EXPECT_FALSE(fs::exists(folder_ / L"newboard.qzv"));
  }

  fs::path before_ = fs::current_path();
  testing_support::TemporaryFolder temporary_{L"interpreter"};
  fs::path folder_ = temporary_.path();
  HANDLE output_ = INVALID_HANDLE_VALUE;
  HANDLE savedOutput_ = INVALID_HANDLE_VALUE;
  // The test's folder, not the start's.
  const std::unique_ptr<DosFolderView> view_ = open_folder_view(narrow(folder_.wstring()));
  const std::unique_ptr<CommandStarter> starter_ = open_process_starter(*view_);
  FixedEnvironment environment_;
  mapbrowser::Run run_;
};

TEST_F(InterpreterChoiceTest, ComspecIsTheSystemsAndNotTheBrowsers) {
  // Windows sets ComSpec for every program; it never names the browser's interpreter.
  const std::string logger = narrow(beside_tests(L"argument_logger.exe").wstring());
  environment_.entries = {{"ComSpec", system_interpreter()}, {"COMSPEC", system_interpreter()}};
  run_.settings.defaultInterpreter = logger;
  run_command(run_, "dir /b *.map>dirlist.qzv", CommandKind::folder_work);
  EXPECT_NE(output().find("argument: /C\nargument: dir /b *.map>dirlist.qzv\n"), std::string::npos)
      << output();
  EXPECT_FALSE(fs::exists(folder_ / L"dirlist.qzv"));
}

TEST_F(InterpreterChoiceTest, MapshellDoesTheBrowsersWorkByDefault) {
  ASSERT_TRUE(fs::exists(run_.settings.defaultInterpreter))
      << "mapshell.exe is built beside the tests";
  environment_.entries = {{"ComSpec", system_interpreter()}};
  run_the_browsers_commands();
}

TEST_F(InterpreterChoiceTest, CmdDoesTheBrowsersWorkOnEightThreeNamesWhenChosen) {
  environment_.entries = {{"ComSpec", system_interpreter()},
                          {"MAPBROWSER_COMSPEC", system_interpreter()}};
  run_.settings.defaultInterpreter = "missing.exe";
  run_the_browsers_commands();
}

TEST_F(InterpreterChoiceTest, TheEntryIsTheProcesssOwnInAnyCase) {
  // As cmd.exe's SET and PowerShell's $env: may spell it: Windows knows one entry by any case.
  const windows::StartupEnvironment startup;
  run_.environment = &startup;
  const std::string logger = narrow(beside_tests(L"argument_logger.exe").wstring());
  for (const wchar_t* spelling :
       {L"mapbrowser_comspec", L"Mapbrowser_ComSpec", L"MAPBROWSER_COMSPEC"}) {
    SCOPED_TRACE(narrow(spelling));
    ::SetEnvironmentVariableW(spelling, widen(logger).c_str());
    const std::size_t before = output().size();
    run_command(run_, "dir /b *.map>dirlist.qzv", CommandKind::folder_work);
    ::SetEnvironmentVariableW(spelling, nullptr);
    EXPECT_NE(output().find("argument: dir /b *.map>dirlist.qzv\n", before), std::string::npos)
        << output();
    EXPECT_FALSE(fs::exists(folder_ / L"dirlist.qzv"));
    fs::remove(folder_ / L"dirlist.qzv");
  }
}

TEST_F(InterpreterChoiceTest, ABareNameComesFromThePathAndNeverFromTheMapFolder) {
  // A map pack may bring a program of the interpreter's name; the map folder is the current one.
  // Here the folder's chosen.exe is mapshell.exe, which would write the list.
  fs::copy_file(run_.settings.defaultInterpreter, folder_ / L"chosen.exe");
  fs::create_directory(folder_ / L"bin");
  fs::copy_file(beside_tests(L"argument_logger.exe"), folder_ / L"bin" / L"chosen.exe");
  const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring savedPath(size, L'\0');
  savedPath.resize(::GetEnvironmentVariableW(L"PATH", savedPath.data(), size));
  const std::wstring bin = (folder_ / L"bin").wstring();
  struct Case {
    const char* entry;
    std::wstring path;
    int status;
    bool loggerRan;
  };
  const Case cases[] = {
      {"chosen", L".;bin;;" + bin, testing::went_on, true},
      {"chosen.exe", L"\"" + bin + L"\"", testing::went_on, true},
      {"chosen", L".;bin", 5, false},
      {"", bin, testing::went_on, false},  // the browser's own interpreter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " on PATH=" + narrow(c.path));
    environment_.entries = {{"MAPBROWSER_COMSPEC", c.entry}};
    ::SetEnvironmentVariableW(L"PATH", c.path.c_str());
    const std::size_t before = output().size();
    EXPECT_EQ(testing::stop_status([this] { run_command(run_, "dir /b *.map>dirlist.qzv"); }),
              c.status);
    EXPECT_EQ(output().find("argument: dir /b *.map>dirlist.qzv", before) != std::string::npos,
              c.loggerRan)
        << output();
    // Only the browser's own interpreter, chosen by the empty entry, wrote the list.
    EXPECT_EQ(fs::exists(folder_ / L"dirlist.qzv"), *c.entry == '\0');
    fs::remove(folder_ / L"dirlist.qzv");
  }
  ::SetEnvironmentVariableW(L"PATH", savedPath.c_str());
}

}  // namespace
}  // namespace mapbrowser
