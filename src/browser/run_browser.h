// A whole run of the browser on a run that its maker has set up: the screen opened, the maps
// scanned, pages shown until the run ends. main and the tests both run it so.
#pragma once

#include "system/run.h"

namespace mapbrowser {

// The run's screen and keyboard must be set. Returns the exit status the run ended with.
int run_browser(Run& run);

}  // namespace mapbrowser
