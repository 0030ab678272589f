// The checks that run before the browser's first step.
#pragma once

#include <functional>
#include <string_view>

namespace mapbrowser {

// 0 when the run can go on; otherwise the exit status, after the message has been written to
// standard output, which is what `standardOutput` writes to.
int run_start_checks(const std::function<void(std::string_view)>& standardOutput);

}  // namespace mapbrowser
