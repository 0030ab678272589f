#include "browser/run_browser.h"

#include "browser/browser.h"
#include "system/program_end.h"

namespace mapbrowser {

int run_browser(Run& run) {
  int status = 0;
  try {
    run.screen->open_screen();
    Browser browser(run);
    browser.run();
  } catch (const ProgramStop& stop) {
    status = stop.exitStatus;
  }
  // The clean-up that the scan left belongs to the browser, which is gone now.
  run.errorStopCleanup = nullptr;
  return status;
}

}  // namespace mapbrowser
