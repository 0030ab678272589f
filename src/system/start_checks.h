// The checks that run before the browser's first step.
#pragma once

namespace mapbrowser {

// 0 when the run can go on; otherwise the exit status, after the message has been written to
// standard output.
int run_start_checks();

}  // namespace mapbrowser
