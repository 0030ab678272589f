// A moment of the host's clock as the local calendar shows it, for mapshell's DIR.
#pragma once

#include <cstdint>
#include <ctime>

namespace mapbrowser {

std::tm local_time(std::int64_t secondsSinceEpoch);

}  // namespace mapbrowser
