#include "browser/run_browser.h"

#include "browser/browser.h"
#include "system/program_end.h"

namespace mapbrowser {

int run_browser(BrowserRun& run) {
  try {
    run.screen->open_screen();
    Browser browser(run);
    browser.run();
  } catch (const ProgramStop& stop) {
    return stop.exitStatus;
  }
}

}  // namespace mapbrowser
