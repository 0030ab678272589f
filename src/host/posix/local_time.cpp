/*
 * Turns epoch seconds into local calendar fields through localtime_r, which uses no shared static
 * result.
 */
#include "host/common/local_time.h"

#include <time.h>

namespace mapbrowser {

std::tm local_time(std::int64_t secondsSinceEpoch) {
  const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  ::localtime_r(&when, &local);
  return local;
}

}  // namespace mapbrowser
