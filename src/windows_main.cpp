// mapbrowser.exe: wires the Windows side (the console, the DOS-style view of the folder on the
// Win32 file API, the process starter) into the console and the system, runs the checks at
// start, then the browser.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "browser/run_browser.h"
#include "console/text_screen.h"
#include "host/windows/dos_folder.h"
#include "host/windows/folder_hold.h"
#include "host/windows/install_layout.h"
#include "host/windows/process_starter.h"
#include "host/windows/standard_output.h"
#include "host/windows/startup_environment.h"
#include "host/windows_console/console_session.h"
#include "program_questions.h"
#include "shell/in_process_shell.h"
#include "system/run.h"
#include "system/start_checks.h"

#ifndef MAPBROWSER_VERSION
#define MAPBROWSER_VERSION "unknown"
#endif

namespace {

// What the help says after what the program does and its keys.
constexpr std::string_view help =
    "The commands run in mapshell.exe, found beside mapbrowser.exe, or in the interpreter\n"
    "that MAPBROWSER_COMSPEC names.\n"
    "\n"
    "Ctrl-C typed on the browser's screen is an ordinary key that does nothing, and Ctrl-L\n"
    "draws the screen again. Esc is the way out; Ctrl-Break, a Ctrl-C while a game runs and\n"
    "closing the console window end the run and put the folder back.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace mapbrowser;
  if (argc > 1) {
    return answer_arguments(argc, argv, help, MAPBROWSER_VERSION, HelpSwitches::windows);
  }
  if (const int status = run_start_checks(windows::write_standard_output); status != 0) {
    return status;
  }

  std::error_code error;
  const std::u8string current = std::filesystem::current_path(error).u8string();
  const std::string folderPath(current.begin(), current.end());
  // A second browser here would hide the first one's newboard.map and delete its list.
  const windows::FolderHold hold(folderPath);
  if (hold.outcome() == windows::FolderHold::Outcome::held_elsewhere) {
    std::fputs("mapbrowser: another mapbrowser is running in this folder\n", stderr);
    return 1;
  }
  WindowsFolder folder(folderPath);
  WindowsProcessStarter starter;
  ShellInProcess ownInterpreter(folder);
  const windows::StartupEnvironment environment;
  windows::ConsoleSession session = windows::open_console_session();
  TextScreen screen(*session.display);

  BrowserRun run({screen, *session.keyboard, folder, starter, environment});
  run.defaultInterpreter = find_interpreter();
  run.interpreterEntry = windows_interpreter_entry;
  run.inProcessInterpreter = &ownInterpreter;
  run.stdinIsTerminal = session.stdinIsConsole;
  // Standard output is the console the screen is drawn on: the report goes onto the screen.
  run.stdoutIsScreen = session.stdoutIsConsole && session.hasConsole;
  run.standardOutput = windows::write_standard_output;
  return run_browser(run);
}
