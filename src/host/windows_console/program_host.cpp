// The Windows pair's host: the console, the Win32 view of the folder and its lock, the process
// starter, the console's control events.
#include "host/common/program_host.h"

#include <cstdio>

#include "host/common/dos_folder_view.h"
#include "host/common/folder_lock.h"
#include "host/common/process_starter.h"
#include "host/windows/install_layout.h"
#include "host/windows/standard_output.h"
#include "host/windows/startup_environment.h"
#include "host/windows_console/console_session.h"

namespace mapbrowser {
namespace {

constexpr std::string_view help =
    "The commands run in mapshell.exe, found beside mapbrowser.exe, or in the\n"
    "interpreter that MAPBROWSER_COMSPEC names.\n"
    "\n"
    "Ctrl-C typed on the browser's screen is an ordinary key that does nothing, and\n"
    "Ctrl-L draws the screen again. Esc is the way out; Ctrl-Break, a Ctrl-C while a\n"
    "game runs and closing the console window end the run and put the folder back.\n";

// Declared in the order they are opened, so that they close the other way round: the console
// is given back first, the folder's lock last.
class ConsoleHost final : public Host {
 public:
  explicit ConsoleHost(const std::string& folderPath) : lock(folderPath) {}

  const FolderLock lock;
  std::unique_ptr<DosFolderView> folderView;
  std::unique_ptr<CommandStarter> processStarter;
  std::unique_ptr<windows::StartupEnvironment> startupEnvironment;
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

std::unique_ptr<Host> open_host(const std::string& folderPath) {
  // A second browser here would hide the first one's newboard.map and delete its list.
  auto host = std::make_unique<ConsoleHost>(folderPath);
  if (host->lock.outcome() == FolderLock::Outcome::held_elsewhere) {
    std::fputs("mapbrowser: another mapbrowser is running in this folder\n", stderr);
    return nullptr;
  }
  host->folderView = open_folder_view(folderPath);
  host->processStarter = open_process_starter(*host->folderView);
  host->startupEnvironment = std::make_unique<windows::StartupEnvironment>();
  host->session = windows::open_console_session();

  host->display = host->session.display.get();
  host->keyboard = host->session.keyboard.get();
  host->view = host->folderView.get();
  host->folder = host->view;
  host->starter = host->processStarter.get();
  host->environment = host->startupEnvironment.get();
  host->settings.defaultInterpreter = find_interpreter();
  host->settings.interpreterEntry = windows_interpreter_entry;
  host->settings.stdinIsTerminal = host->session.stdinIsConsole;
  // Standard output is the console the screen is drawn on: the report goes onto the screen.
  host->settings.stdoutIsScreen = host->session.stdoutIsConsole && host->session.hasConsole;
  return host;
}

}  // namespace mapbrowser
