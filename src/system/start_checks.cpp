// On this host the system's version and a floating-point unit are always there; what can fail
// is the memory for the program's data area, which holds the text store.
#include "system/start_checks.h"

#include <memory>
#include <new>
#include <string_view>

#include "console/error_codes.h"
#include "console/text_store.h"

namespace mapbrowser {

int run_start_checks(const std::function<void(std::string_view)>& standardOutput) {
  constexpr std::size_t dataArea = 64 * 1024;
  static_assert(TextStore::standard_size < dataArea);
  const std::unique_ptr<char[]> area(new (std::nothrow) char[dataArea]);
  if (area == nullptr) {
    standardOutput("\r\nOut of memory\r\n");
    return error::out_of_memory;
  }
  return 0;
}

}  // namespace mapbrowser
