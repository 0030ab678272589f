// Starting a program on Windows: CreateProcessW on the program file itself, never through
// cmd.exe, with the arguments quoted so that the program reads back exactly these; then
// waiting for it and taking its exit code.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "system/command_starter.h"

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
WindowsProgramRun start_and_wait(const std::string& path, const std::vector<std::string>& arguments,
                                 const WindowsStartOptions& options = {});

// The environment entry that marks the browser's own folder work for mapshell.exe. Ctrl-Break
// and the console's close reach every program in a console whatever its process group, and
// Windows has no way to start a program apart from them that keeps its output on the console:
// mapshell, told so, lets them pass and finishes its work (shell_environment.h).
inline constexpr wchar_t folder_work_marker[] = L"MAPSHELL_FOLDER_WORK";

// The browser's commands in the folder that `folder` views: a launch shares the console and
// its Ctrl-C with the user, and our own interpreter's gets the view's folder note
// (folder_note.h); the browser's own folder work gets no input, its own process group and the
// folder work mark.
class WindowsProcessStarter : public CommandStarter {
 public:
  // Takes a folder note and a folder work mark that the program inherited out of its
  // environment: nobody but this starter gives them to a child, and mapshell.exe would believe
  // an inherited one (take the note for the map's name, or let Ctrl-Break pass in a launch).
  explicit WindowsProcessStarter(const DosFolderView& folder);
  CommandRun run_and_wait(const std::string& program, const std::vector<std::string>& arguments,
                          const StartRequest& request) override;
  // A bare name (no "\\", "/" or ":") from the absolute folders of PATH, as given and with
  // ".exe" when it has no extension. CreateProcessW would take it from the current directory,
  // the map folder, which is left out.
  std::string find_program(const std::string& name) override;

 private:
  const DosFolderView& folder_;
};

}  // namespace mapbrowser
