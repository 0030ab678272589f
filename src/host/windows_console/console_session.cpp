/*
 * Probes the standard handles and the console itself, then builds a display and a keyboard to
 * match. The two choices are separate: with stdin redirected but a console present, the screen is
 * still the console while keys come from stdin.
 */
#include "host/windows_console/console_session.h"

#include "console/memory_display.h"
#include "host/windows/console_control.h"
#include "host/windows_console/console_display.h"
#include "host/windows_console/console_keyboard.h"
#include "host/windows_console/piped_keyboard.h"

namespace mapbrowser::windows {
namespace {

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  // Fails for a file, a pipe or INVALID_HANDLE_VALUE, so a console that could not be opened counts
  // as none.
  return GetConsoleMode(handle, &mode) != 0;
}

// The console's own input and active buffer, whatever the standard handles lead to.
HANDLE open_console(const wchar_t* name) {
  // GetConsoleMode needs read access, even on the output buffer.
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

ConsoleSession open_console_session() {
  ConsoleSession session;
  const HANDLE standardInput = GetStdHandle(STD_INPUT_HANDLE);
  session.stdinIsConsole = is_console(standardInput);
  session.stdoutIsConsole = is_console(GetStdHandle(STD_OUTPUT_HANDLE));
  const HANDLE wakeUp = install_console_control_handler();
  const HANDLE input = open_console(L"CONIN$");
  const HANDLE output = open_console(L"CONOUT$");
  session.hasConsole = is_console(input) && is_console(output);
  ConsoleDisplay* consoleDisplay = nullptr;
  if (session.hasConsole) {
    auto display = std::make_unique<ConsoleDisplay>(output, input);
    // Taken before the move empties `display`; the session stays the owner.
    consoleDisplay = display.get();
    session.display = std::move(display);
  } else {
    session.display = std::make_unique<MemoryDisplay>();
  }
  // hasConsole also guarantees that consoleDisplay is not null here.
  if (session.stdinIsConsole && session.hasConsole) {
    session.keyboard = std::make_unique<ConsoleKeyboard>(input, consoleDisplay, wakeUp);
  } else {
    session.keyboard = std::make_unique<PipedKeyboard>(standardInput);
  }
  return session;
}

}  // namespace mapbrowser::windows
