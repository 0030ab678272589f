// The whole browser on a real console (wine's, in a pseudo-terminal), wired as mapbrowser.exe
// wires it: however the run ends (Esc, an error stop, Ctrl-Break, the console closing), the
// console's input mode, QuickEdit with it, is the user's again afterwards, and the folder is
// put back.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "browser/run_browser.h"
#include "console/stop_request.h"
#include "console/text_screen.h"
#include "host/common/dos_folder_view.h"
#include "host/common/process_starter.h"
#include "host/windows/console_control.h"
#include "host/windows/install_layout.h"
#include "host/windows/startup_environment.h"
#include "host/windows/wide_names.h"
#include "host/windows_console/console_session.h"
#include "support/windows/console_test_support.h"
#include "support/windows/temporary_folder.h"
#include "system/run.h"

namespace mapbrowser::windows {
namespace {

namespace fs = std::filesystem;

// A console as a user has it after cmd.exe: line editing, QuickEdit and insert mode on.
constexpr DWORD user_mode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                            ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE |
                            ENABLE_EXTENDED_FLAGS | ENABLE_AUTO_POSITION;

class ConsoleSessionEndsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = testing::open_console(L"CONIN$");
    ASSERT_NE(input_, INVALID_HANDLE_VALUE) << "the tests need a console";
    GetConsoleMode(input_, &savedMode_);
    FlushConsoleInputBuffer(input_);
    ASSERT_TRUE(SetConsoleMode(input_, user_mode));
    fs::current_path(folder_.path());
    std::ofstream(folder_.path() / "E1L1.MAP") << "map";
    std::ofstream(folder_.path() / "newboard.map") << "board";
  }
  void TearDown() override {
    fs::current_path(before_);
    SetConsoleMode(input_, savedMode_);
    CloseHandle(input_);
    clear_stop_request();
  }

  // Runs the browser as mapbrowser.exe does; `atStart` runs once its screen is up.
  int run(const std::function<void()>& atStart) {
    const std::string folderPath = narrow(folder_.path().wstring());
    const auto folder = open_folder_view(folderPath);
    const std::unique_ptr<CommandStarter> starter = open_process_starter(*folder);
    const StartupEnvironment environment;
    ConsoleSession session = open_console_session();
    TextScreen screen(*session.display);
    const fs::path interpreter =
        fs::path(widen(running_program_path())).parent_path() / L"mapshell.exe";
    mapbrowser::Run run(screen,
                        {.keyboard = session.keyboard.get(),
                         .folder = folder.get(),
                         .starter = starter.get(),
                         .environment = &environment,
                         .settings = {.defaultInterpreter = narrow(interpreter.wstring()),
                                      .interpreterEntry = std::string(windows_interpreter_entry),
                                      .stdinIsTerminal = session.stdinIsConsole,
                                      // The report goes to the test's output, with no key to
                                      // wait for.
                                      .stdoutIsScreen = false}});
    run.standardOutput = [](std::string_view) {};
    std::thread starter_thread([&] {
      // The screen is up once the console's input is in the browser's mode.
      for (int tries = 0; tries < 500 && input_mode() == user_mode; ++tries) Sleep(10);
      atStart();
    });
    const int status = run_browser(run);
    starter_thread.join();
    return status;
  }
  DWORD input_mode() const {
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    return mode;
  }
  void type(WORD scanCode, wchar_t character) const {
    testing::type(input_, testing::key_event(scanCode, character));
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  DWORD savedMode_ = 0;
  testing_support::TemporaryFolder folder_{L"session-ends"};
  fs::path before_ = fs::current_path();
};

TEST_F(ConsoleSessionEndsTest, EveryEndGivesTheConsoleItsModeBackAndPutsTheFolderBack) {
  const fs::path big = folder_.path() / "ZZZ.MAP";
  const struct {
    const char* what;
    bool bigMap;  // a map of 32 MB beside E1L1.MAP
    std::function<void()> end;
    int status;
  } ends[] = {
      {"Esc", false, [this] { type(0x01, 27); }, 0},
      {"an error stop: Right onto a map of 32 MB", true, [this] { type(0x4D, 0); }, 6},
      {"Ctrl-Break", false, [] { handle_control_event(CTRL_BREAK_EVENT); }, 130},
      // The handler of the console closing never returns: Windows ends the process when it
      // does, once the run has put everything back.
      {"the console closing", false,
       [] { std::thread([] { handle_control_event(CTRL_CLOSE_EVENT); }).detach(); }, 129},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.what);
    if (end.bigMap) {
      std::ofstream(big).close();
      fs::resize_file(big, 32 * 1024 * 1024);
    }
    ASSERT_TRUE(SetConsoleMode(input_, user_mode));
    EXPECT_EQ(run(end.end), end.status);
    EXPECT_EQ(input_mode(), user_mode);
    EXPECT_EQ(testing_support::file_text(folder_.path() / "newboard.map"), "board");
    EXPECT_FALSE(fs::exists(folder_.path() / "dirlist.qzv"));
    std::error_code ignored;
    fs::remove(big, ignored);
    clear_stop_request();
  }
}

}  // namespace
}  // namespace mapbrowser::windows
