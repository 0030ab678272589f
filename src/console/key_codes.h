// The PC keyboard's scan codes that the browser acts on, and the set of extended keys that
// poll_key delivers; every other extended keystroke is discarded.
#pragma once

#include <string>

namespace mapbrowser::scan {

inline constexpr int f1 = 59;
inline constexpr int f3 = 61;
inline constexpr int home = 71;
inline constexpr int up = 72;
inline constexpr int page_up = 73;
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int end = 79;
inline constexpr int down = 80;
inline constexpr int page_down = 81;

// Ctrl-2; Shift-Tab; Alt with a letter; F1 to F10; the cursor keys, Insert and Delete; F1 to F10
// with Shift, Ctrl and Alt; Ctrl with Print Screen, Left, Right, End, Page Down, Home; Alt with
// the top-row digits, minus and equals; Ctrl-Page Up; F11 and F12 alone and with modifiers.
constexpr bool is_delivered(int scanCode) {
  return scanCode == 3 || scanCode == 15 || (scanCode >= 16 && scanCode <= 25) ||
         (scanCode >= 30 && scanCode <= 38) || (scanCode >= 44 && scanCode <= 50) ||
         (scanCode >= 59 && scanCode <= 68) || (scanCode >= 71 && scanCode <= 73) ||
         scanCode == 75 || scanCode == 77 || (scanCode >= 79 && scanCode <= 140);
}

// The keyString bytes of an extended key.
inline std::string extended_key(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

// The keyString of an extended key that poll_key delivers; nothing for any other, nor for 0,
// which stands for no key at all.
inline std::string delivered_key(int scanCode) {
  return is_delivered(scanCode) ? extended_key(scanCode) : std::string();
}

}  // namespace mapbrowser::scan
