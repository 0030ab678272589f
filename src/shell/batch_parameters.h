// The replaceable parameters of a batch line: %0 to %9, %% and %NAME% from the environment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mapbrowser {

// The line with each parameter replaced: %n by the batch file's n-th argument (empty when it
// has none), %% by %, %NAME% by the environment's value (empty when unset). A "%" that starts
// no parameter, such as one at the end of the line, is dropped.
std::string expand_parameters(std::string_view line, const std::vector<std::string>& arguments);

}  // namespace mapbrowser
