// mapbrowser: wires the host of the back-end pair it is built with (the screen and the keys,
// the DOS-style view of the folder, the process starter) into the console and the system, runs
// the checks at start, then the browser.
#include <filesystem>
#include <memory>
#include <string>

#include "browser/run_browser.h"
#include "console/text_screen.h"
#include "host/common/program_host.h"
#include "programs/program_questions.h"
#include "shell/in_process_shell.h"
#include "system/run.h"
#include "system/start_checks.h"

#ifndef MAPBROWSER_VERSION
#define MAPBROWSER_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  using namespace mapbrowser;
  // Until the host's policy is in place, an end asked for from outside waits for it.
  hold_program_ends();
  HostOptions options;
  if (!arguments_ask_for_a_run(argc, argv, options)) {
    release_program_ends();
    const HostHelp help = host_help();
    return answer_arguments(argc, argv, help.text, MAPBROWSER_VERSION, help.switches);
  }
  if (const int status = run_start_checks(write_report); status != 0) return status;

  std::error_code error;
  const std::u8string current = std::filesystem::current_path(error).u8string();
  const std::unique_ptr<Host> host =
      open_host(std::string(current.begin(), current.end()), options);
  if (!host) return 1;
  ShellInProcess ownInterpreter(*host->view);
  TextScreen screen(*host->display);

  Run run(screen, *host);
  run.inProcessInterpreter = &ownInterpreter;
  run.standardOutput = write_report;
  return run_browser(run);
}
