/*
 * Opens the terminal first, since the display and the keyboard are built on it. TerminalKeyboard
 * keeps only a reference, so the Terminal must outlive it; TerminalDevices declares it first and
 * so destroys it last.
 */
#include "host/terminal/terminal_session.h"

#include "console/memory_display.h"
#include "host/terminal/stream_keyboard.h"
#include "host/terminal/terminal_display.h"
#include "host/terminal/terminal_keyboard.h"

namespace mapbrowser {

TerminalDevices open_terminal_devices(bool stdinIsTerminal,
                                      const TerminalCapabilities& capabilities) {
  TerminalDevices devices;
  devices.terminal = Terminal::open_controlling();
  if (devices.terminal) {
    devices.terminal->use_xterm_modes(capabilities.xtermModes);
    devices.display = std::make_unique<TerminalDisplay>(*devices.terminal, capabilities);
  } else {
    devices.display = std::make_unique<MemoryDisplay>();
  }
  // With input redirected, keys come from descriptor 0 even while the screen is drawn on the
  // terminal.
  if (stdinIsTerminal && devices.terminal) {
    devices.keyboard = std::make_unique<TerminalKeyboard>(*devices.terminal);
  } else {
    devices.keyboard = std::make_unique<StreamKeyboard>(0);
  }
  return devices;
}

}  // namespace mapbrowser
