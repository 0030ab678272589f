#include "browser/run_browser.h"

#include <new>
#include <optional>

#include "browser/browser.h"
#include "console/error_codes.h"
#include "system/program_end.h"

namespace mapbrowser {

int run_browser(Run& run) {
  int status = 0;
  try {
    std::optional<Browser> browser;
    // The boundary of the browser's code: out of memory anywhere in it (a key read, the map
    // view, the find line) ends the run through the error report, while the browser whose
    // clean-up puts the folder back still lives.
    try {
      run.screen->open_screen();
      browser.emplace(run);
      browser->run();
    } catch (const std::bad_alloc&) {
      report_error(run, error::out_of_memory);
    }
  } catch (const ProgramStop& stop) {
    status = stop.exitStatus;
  }
  // The clean-up that the scan left belongs to the browser, which is gone now.
  run.errorStopCleanup = nullptr;
  return status;
}

}  // namespace mapbrowser
