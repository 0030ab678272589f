// CLS in mapshell.exe on the console it shares with the browser: the buffer is emptied and the
// cursor goes home through the console's own calls. Escape sequences, which a console takes
// only with virtual terminal processing on, would stand in the buffer as text.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "host/windows/install_layout.h"
#include "host/windows/process_starter.h"
#include "host/windows/wide_names.h"
#include "support/windows/console_test_support.h"

namespace mapbrowser {
namespace {

using windows::testing::open_console;
using windows::testing::row_text;

TEST(ConsoleClear, ClsEmptiesTheConsoleAndPutsTheCursorHome) {
  const HANDLE console = open_console(L"CONOUT$");
  ASSERT_NE(console, INVALID_HANDLE_VALUE);
  ::SetConsoleCursorPosition(console, {4, 5});
  DWORD written = 0;
  ::WriteConsoleW(console, L"left over", 9, &written, nullptr);
  const std::filesystem::path mapshell =
      std::filesystem::path(widen(running_program_path())).parent_path() / L"mapshell.exe";
  WindowsStartOptions options;
  options.output = console;
  const WindowsProgramRun run =
      run_windows_program(narrow(mapshell.wstring()), {"/C", "cls"}, options);
  EXPECT_EQ(run.startError, 0u);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(row_text(console, 5, 20), std::wstring(20, L' '));
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(console, &buffer));
  EXPECT_EQ(buffer.dwCursorPosition.X, 0);
  EXPECT_EQ(buffer.dwCursorPosition.Y, 0);
  ::CloseHandle(console);
}

}  // namespace
}  // namespace mapbrowser
