#include "host/windows/console_control.h"

#include "console/stop_request.h"

namespace mapbrowser::windows {
namespace {

// The handler runs on a thread of its own that the system starts: it can reach the run only
// through these.
HANDLE wake_up = nullptr;

BOOL WINAPI on_control_event(DWORD controlEvent) {
  return handle_control_event(controlEvent) ? TRUE : FALSE;
}

}  // namespace

bool handle_control_event(DWORD controlEvent) {
  const int request = stop_request_for(controlEvent);
  if (request == 0) return false;
  note_stop_request(request);
  SetEvent(wake_up);
  if (request == hang_up_request) {
    // The process ends as soon as this returns, and the console gives it about five seconds
    // anyway: the handler waits, while the main thread puts the folder back and returns from
    // main, which ends the process.
    Sleep(INFINITE);
  }
  return true;
}

int stop_request_for(DWORD controlEvent) {
  switch (controlEvent) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return interrupt_request;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return hang_up_request;
    default:
      return 0;
  }
}

HANDLE install_console_control_handler() {
  if (wake_up == nullptr) wake_up = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(on_control_event, TRUE);
  return wake_up;
}

}  // namespace mapbrowser::windows
