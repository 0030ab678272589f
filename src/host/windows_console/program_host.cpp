// The Windows pair's host: the console, the Win32 view of the folder and its lock, the process
// starter, the console's control events.
#include "host/common/program_host.h"

#include "host/common/folder_host.h"
#include "host/windows/install_layout.h"
#include "host/windows/standard_output.h"
#include "host/windows/startup_environment.h"
#include "host/windows_console/console_session.h"

namespace mapbrowser {
namespace {

constexpr std::string_view help =
    "The commands run in mapshell.exe, found beside mapbrowser.exe, or in the\n"
    "interpreter that MAPBROWSER_COMSPEC names. Notes of each folder are kept in\n"
    "%LOCALAPPDATA%\\mapbrowser; --no-state, or MAPBROWSER_NO_STATE=1, keeps none.\n"
    "Ctrl-C typed on the browser's screen is an ordinary key that does nothing, and\n"
    "Ctrl-L draws the screen again. Esc is the way out; Ctrl-Break, a Ctrl-C while a\n"
    "game runs and closing the console window end the run and put the folder back.\n";

// The console is given back first, before the parts every pair has.
class ConsoleHost final : public FolderHost {
 public:
  using FolderHost::FolderHost;

  windows::ConsoleSession session;
};

}  // namespace

HostHelp host_help() {
  return {help, HelpSwitches::windows};
}

// The console's control events reach the program only once its handler is in.
void hold_program_ends() {}
void release_program_ends() {}

void write_report(std::string_view bytes) {
  windows::write_standard_output(bytes);
}

std::unique_ptr<Host> open_host(const std::string& folderPath, const HostOptions& options) {
  auto host = std::make_unique<ConsoleHost>(folderPath);
  if (!host->open_folder(std::make_unique<windows::StartupEnvironment>(), options)) {
    return nullptr;
  }
  host->session = windows::open_console_session();
  host->use_devices(*host->session.display, *host->session.keyboard);
  host->settings.defaultInterpreter = find_interpreter();
  host->settings.interpreterEntry = windows_interpreter_entry;
  host->settings.stdinIsTerminal = host->session.stdinIsConsole;
  // Standard output is the console the screen is drawn on: the report goes onto the screen.
  host->settings.stdoutIsScreen = host->session.stdoutIsConsole && host->session.hasConsole;
  return host;
}

}  // namespace mapbrowser
