// The one place where the Windows program picks its screen and keyboard: the console when the
// program has one, screen memory alone when it has none, and standard input as a stream of keys
// when it is redirected.
#pragma once

#include <windows.h>

#include <memory>

#include "console/display.h"
#include "console/keyboard.h"

namespace mapbrowser::windows {

struct ConsoleSession {
  bool stdinIsConsole = false;
  bool stdoutIsConsole = false;
  bool hasConsole = false;             // the program has a console to draw on, redirected or not
  std::unique_ptr<Display> display;    // a ConsoleDisplay, or a MemoryDisplay without a console
  std::unique_ptr<Keyboard> keyboard;  // a ConsoleKeyboard, or a PipedKeyboard on stdin
};

// Builds the devices and installs the console's control handler, whose requests wake the
// keyboard.
ConsoleSession open_console_session();

}  // namespace mapbrowser::windows
