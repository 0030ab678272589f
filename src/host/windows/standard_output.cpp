/*
 * Hands WriteFile whatever is left until nothing is, since one call may take only part; success
 * with zero bytes also ends it.
 */
#include "host/windows/standard_output.h"

#include <windows.h>

namespace mapbrowser::windows {

void write_standard_output(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    bytes.remove_prefix(written);
  }
}

}  // namespace mapbrowser::windows
