// mapshell.exe doing the browser's folder work: the console's control events do not end it.
// A close or a log-off ends the process as soon as the handler returns, so the handler waits
// instead; the process ends when its work is done (or when Windows stops waiting, after about
// five seconds, which two renames and a listing never need).
#include "host/common/folder_work.h"

#include <windows.h>

#include "host/windows/process_starter.h"

namespace mapbrowser {
namespace {

BOOL WINAPI let_pass(DWORD controlEvent) {
  if (controlEvent == CTRL_CLOSE_EVENT || controlEvent == CTRL_LOGOFF_EVENT ||
      controlEvent == CTRL_SHUTDOWN_EVENT) {
    ::Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

void finish_folder_work_whatever_comes() {
  if (::GetEnvironmentVariableW(folder_work_marker, nullptr, 0) == 0) return;
  // What this run starts in turn is no folder work of the browser's.
  ::SetEnvironmentVariableW(folder_work_marker, nullptr);
  ::SetConsoleCtrlHandler(let_pass, TRUE);
}

}  // namespace mapbrowser
