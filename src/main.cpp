// mapbrowser: wires the Linux side (the terminal, the DOS-style view of the folder, the
// process starter) into the console and the system, runs the checks at start, then the browser.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "browser/run_browser.h"
#include "console/text_screen.h"
#include "host/common/streams.h"
#include "host/posix/dos_folder.h"
#include "host/posix/folder_lock.h"
#include "host/posix/install_layout.h"
#include "host/posix/process_environment.h"
#include "host/posix/process_starter.h"
#include "host/posix/signals.h"
#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/terminal_session.h"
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
    "COMSPEC names the command interpreter; without it mapbrowser uses its own mapshell.\n"
    "\n"
    "There is no break key: Ctrl-C, Ctrl-Break and Ctrl-Z do not stop it (Ctrl-C is an\n"
    "ordinary key that does nothing), and Ctrl-L draws the screen again. Esc is the way out;\n"
    "from outside, SIGTERM, SIGHUP or SIGINT (kill -INT from another terminal) end the run\n"
    "and put the folder back.\n";

constexpr std::string_view needs_full_screen =
    "mapbrowser: needs a full-screen terminal, and TERM is %s\n"
    "(set TERM to the terminal's kind: xterm-256color, linux, ...)\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace mapbrowser;
  // Until the signal policy is in place, an ending signal from outside waits for it.
  hold_ending_signals();
  if (argc > 1) {
    release_ending_signals();
    return answer_arguments(argc, argv, help, MAPBROWSER_VERSION);
  }
  if (const int status = run_start_checks(write_standard_output); status != 0) return status;

  const bool stdinIsTerminal = ::isatty(STDIN_FILENO) == 1;
  const bool stdoutIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  // A terminal that cannot move its cursor would show the screen as a stream of escapes. Keys
  // or output redirected away from the terminal are a scripted run, which goes on as before.
  const TerminalCapabilities capabilities = capabilities_from_environment();
  if (stdinIsTerminal && stdoutIsTerminal && !capabilities.fullScreen) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, needs_full_screen.data(),
                 term != nullptr && *term != '\0' ? term : "not set");
    return 1;
  }

  std::error_code error;
  const std::string folderPath = std::filesystem::current_path(error).string();
  // A second browser here would hide the first one's newboard.map and delete its list.
  const FolderLock lock(folderPath);
  if (lock.outcome() == FolderLock::Outcome::held_elsewhere) {
    std::fputs("mapbrowser: another mapbrowser is running in this folder\n", stderr);
    return 1;
  }
  DosFolder folder(folderPath);
  ProcessStarter starter;
  ShellInProcess ownInterpreter(folder);
  const ProcessEnvironment environment;
  ConsoleDevices devices = open_console_devices(stdinIsTerminal, capabilities);
  install_terminal_signal_handlers();
  TextScreen screen(*devices.display);

  BrowserRun run({screen, *devices.keyboard, folder, starter, environment});
  run.defaultInterpreter = find_interpreter();
  run.inProcessInterpreter = &ownInterpreter;
  run.stdinIsTerminal = stdinIsTerminal;
  // Standard output is the terminal the screen is drawn on: the report goes onto the screen.
  run.stdoutIsScreen = stdoutIsTerminal && devices.terminal != nullptr;
  run.standardOutput = write_standard_output;
  return run_browser(run);
}
