/*
 * Checks a name's last character, then each in turn, until one rules it out.
 */
#include "host/windows/win32_names.h"

namespace mapbrowser {

bool win32_can_open(std::wstring_view name) {
  // Emptiness is tested first because back() needs a character.
  if (name.empty() || name.back() == L' ' || name.back() == L'.') return false;
  for (const wchar_t c : name) {
    if (c < 0x20 || std::wstring_view(L"<>:\"/\\|?*").find(c) != std::wstring_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace mapbrowser
