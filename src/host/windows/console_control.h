// The console's control events, Windows' counterpart of the signals that end a run: Ctrl-C and
// Ctrl-Break sent to the console's programs, and the console closing (its window closed, the
// user logging off, the system shutting down). They are noted as stop requests and wake the
// keyboard's wait; the run then ends at its next key poll, the folder put back first.
#pragma once

#include <windows.h>

namespace mapbrowser::windows {

// The stop request's numbers, which give the exit status 128 + number as on Linux: Ctrl-C and
// Ctrl-Break as an interrupt (130), the console closing as a hang-up (129).
inline constexpr int interrupt_request = 2;
inline constexpr int hang_up_request = 1;

// The stop request a control event makes, or 0 for events the run does not end on.
int stop_request_for(DWORD controlEvent);

// What the handler does with an event: notes its stop request and sets the wake-up; for the
// console closing, it then never returns, since the process ends when it does. False for an
// event the run does not end on, which the next handler (the system's) gets.
bool handle_control_event(DWORD controlEvent);

// Installs the handler. Returns the manual-reset event that it sets on a request, for the
// keyboard to wait on.
HANDLE install_console_control_handler();

}  // namespace mapbrowser::windows
