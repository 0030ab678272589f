// The one place where the program picks its screen and keyboard: the user's terminal when
// there is one, screen memory alone when there is none, and standard input as a stream of
// keys when it is redirected.
#pragma once

#include <memory>

#include "console/display.h"
#include "console/keyboard.h"
#include "host/terminal/terminal.h"
#include "host/terminal/terminal_capabilities.h"

namespace mapbrowser {

struct TerminalDevices {
  std::unique_ptr<Terminal> terminal;  // null without a terminal
  std::unique_ptr<Display> display;    // a TerminalDisplay, or a MemoryDisplay
  std::unique_ptr<Keyboard> keyboard;  // a TerminalKeyboard, or a StreamKeyboard on stdin
};

// Builds the devices. `stdinIsTerminal` is decided once, at start; the terminal is drawn on as
// its capabilities allow.
TerminalDevices open_terminal_devices(bool stdinIsTerminal,
                                      const TerminalCapabilities& capabilities);

}  // namespace mapbrowser
