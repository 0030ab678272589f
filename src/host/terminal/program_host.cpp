// The Linux pair's host: the user's terminal, the POSIX view of the folder and its lock, the
// process starter, the signal policy.
#include "host/common/program_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/common/folder_host.h"
#include "host/common/streams.h"
#include "host/posix/install_layout.h"
#include "host/posix/process_environment.h"
#include "host/posix/signals.h"
#include "host/terminal/terminal_capabilities.h"
#include "host/terminal/terminal_session.h"

namespace mapbrowser {
namespace {

constexpr std::string_view help =
    "COMSPEC names the command interpreter; unset, mapbrowser uses its own mapshell.\n"
    "Notes of each folder are kept in ~/.local/state/mapbrowser ($XDG_STATE_HOME);\n"
    "--no-state, or MAPBROWSER_NO_STATE=1, reads and keeps none.\n"
    "No break key: Ctrl-C, Ctrl-Break and Ctrl-Z do nothing, Ctrl-L draws the screen\n"
    "again. Esc is the way out; from outside, SIGTERM, SIGHUP or SIGINT (kill -INT\n"
    "from another terminal) end the run and put the folder back.\n";

constexpr std::string_view needs_full_screen =
    "mapbrowser: needs a full-screen terminal, and TERM is %s\n"
    "(set TERM to the terminal's kind: xterm-256color, linux, ...)\n";

// The terminal is given back first, before the parts every pair has.
class TerminalHost final : public FolderHost {
 public:
  using FolderHost::FolderHost;

  TerminalDevices devices;
};

}  // namespace

HostHelp host_help() {
  return {help, HelpSwitches::posix};
}

void hold_program_ends() {
  hold_ending_signals();
}

void release_program_ends() {
  release_ending_signals();
}

void write_report(std::string_view bytes) {
  write_standard_output(bytes);
}

std::unique_ptr<Host> open_host(const std::string& folderPath, const HostOptions& options) {
  const bool stdinIsTerminal = ::isatty(STDIN_FILENO) == 1;
  const bool stdoutIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  // A terminal that cannot move its cursor would show the screen as a stream of escapes. Keys
  // or output redirected away from the terminal are a scripted run, which goes on as before.
  const TerminalCapabilities capabilities = capabilities_from_environment();
  if (stdinIsTerminal && stdoutIsTerminal && !capabilities.fullScreen) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, needs_full_screen.data(),
                 term != nullptr && *term != '\0' ? term : "not set");
    return nullptr;
  }

  auto host = std::make_unique<TerminalHost>(folderPath);
  if (!host->open_folder(std::make_unique<ProcessEnvironment>(), options)) return nullptr;
  host->devices = open_terminal_devices(stdinIsTerminal, capabilities);
  install_signal_policy();
  host->use_devices(*host->devices.display, *host->devices.keyboard);
  host->settings.defaultInterpreter = find_interpreter();
  host->settings.stdinIsTerminal = stdinIsTerminal;
  // Standard output is the terminal the screen is drawn on: the report goes onto the screen.
  host->settings.stdoutIsScreen = stdoutIsTerminal && host->devices.terminal != nullptr;
  return host;
}

}  // namespace mapbrowser
