// The local time of a moment, as mapshell's listings show it. Each system back end defines it.
#pragma once

#include <cstdint>
#include <ctime>

namespace mapbrowser {

std::tm local_time(std::int64_t secondsSinceEpoch);

}  // namespace mapbrowser
