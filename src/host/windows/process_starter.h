// Starting a program on Windows: CreateProcessW on the program file itself, never through
// cmd.exe, with the arguments quoted so that the program reads back exactly these; then
// waiting for it and taking its exit code.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace mapbrowser {

struct WindowsProgramRun {
  DWORD startError = 0;  // 0 when the program started, else GetLastError() of the failed start
  DWORD exitCode = 0;    // the program's exit code, whole (cmd.exe's 9009 stays 9009)
};

struct WindowsStartOptions {
  std::string directory;                // UTF-8; empty: the caller's current directory
  HANDLE input = INVALID_HANDLE_VALUE;  // INVALID_HANDLE_VALUE: the caller's own standard handle
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE error = INVALID_HANDLE_VALUE;
  // In a process group of its own, so that Ctrl-C typed at the console does not reach it.
  bool ownProcessGroup = false;
};

// Starts the program file `path` (UTF-8, with its extension) with these arguments after its own
// name, and waits until it has ended. The child inherits its three standard handles and
// nothing else of the caller's.
WindowsProgramRun run_windows_program(const std::string& path,
                                      const std::vector<std::string>& arguments,
                                      const WindowsStartOptions& options = {});

// The environment entry that marks the browser's own folder work for mapshell.exe. Ctrl-Break
// and the console's close reach every program in a console whatever its process group, and
// Windows has no way to start a program apart from them that keeps its output on the console:
// mapshell, told so, lets them pass and finishes its work (host/common/folder_work.h).
inline constexpr wchar_t folder_work_marker[] = L"MAPSHELL_FOLDER_WORK";

}  // namespace mapbrowser
