// On this host the system's version and a floating-point unit are always there; what can fail
// is the memory for the program's data area, which holds the text store.
#include "system/start_checks.h"

#include <unistd.h>

#include <memory>
#include <new>
#include <string_view>

#include "console/error_codes.h"
#include "console/text_store.h"

namespace mapbrowser {

int run_start_checks() {
  constexpr std::size_t dataArea = 64 * 1024;
  static_assert(TextStore::standard_size < dataArea);
  const std::unique_ptr<char[]> area(new (std::nothrow) char[dataArea]);
  if (area == nullptr) {
    constexpr std::string_view message = "\r\nOut of memory\r\n";
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, message.data(), message.size());
    return error::out_of_memory;
  }
  return 0;
}

}  // namespace mapbrowser
