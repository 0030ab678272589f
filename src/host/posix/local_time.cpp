/*
 * Converts epoch seconds with localtime_r, which fills the caller's struct instead of shared
 * static storage.
 */
#include <time.h>

#include "host/common/shell_environment.h"

namespace mapbrowser {

std::tm local_time(std::int64_t secondsSinceEpoch) {
  const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  ::localtime_r(&when, &local);
  return local;
}

}  // namespace mapbrowser
