#include "host/windows_console/console_keys.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "console/cp437.h"
#include "console/key_codes.h"

namespace mapbrowser::windows {
namespace {

// The keys without a character: the scan code the console reports, and the one the PC keyboard
// service gives alone and with Shift, Ctrl or Alt (0: not delivered).
struct ExtendedKey {
  int scanCode;
  int plain, shift, ctrl, alt;
};

constexpr std::array<ExtendedKey, 23> extended_keys = {{
    {0x47, 71, 71, 119, 151},    // Home
    {0x48, 72, 72, 141, 152},    // Up
    {0x49, 73, 73, 132, 153},    // Page Up
    {0x4B, 75, 75, 115, 155},    // Left
    {0x4C, 76, 76, 143, 0},      // keypad 5
    {0x4D, 77, 77, 116, 157},    // Right
    {0x4F, 79, 79, 117, 159},    // End
    {0x50, 80, 80, 145, 160},    // Down
    {0x51, 81, 81, 118, 161},    // Page Down
    {0x52, 82, 82, 146, 162},    // Insert
    {0x53, 83, 83, 147, 163},    // Delete
    {0x3B, 59, 84, 94, 104},     // F1
    {0x3C, 60, 85, 95, 105},     // F2
    {0x3D, 61, 86, 96, 106},     // F3
    {0x3E, 62, 87, 97, 107},     // F4
    {0x3F, 63, 88, 98, 108},     // F5
    {0x40, 64, 89, 99, 109},     // F6
    {0x41, 65, 90, 100, 110},    // F7
    {0x42, 66, 91, 101, 111},    // F8
    {0x43, 67, 92, 102, 112},    // F9
    {0x44, 68, 93, 103, 113},    // F10
    {0x57, 133, 135, 137, 139},  // F11
    {0x58, 134, 136, 138, 140},  // F12
}};

// Some input sources (programs that type with SendInput or WriteConsoleInput, remote and
// on-screen keyboards) give a key's virtual-key code and no scan code: the scan code of the
// PC key that the code names.
struct VirtualKeyScanCode {
  WORD virtualKey;
  int scanCode;
};
constexpr std::array<VirtualKeyScanCode, 26> virtual_key_scan_codes = {{
    {VK_HOME, 0x47},     {VK_UP, 0x48},  {VK_PRIOR, 0x49}, {VK_LEFT, 0x4B}, {VK_CLEAR, 0x4C},
    {VK_RIGHT, 0x4D},    {VK_END, 0x4F}, {VK_DOWN, 0x50},  {VK_NEXT, 0x51}, {VK_INSERT, 0x52},
    {VK_DELETE, 0x53},   {VK_F1, 0x3B},  {VK_F2, 0x3C},    {VK_F3, 0x3D},   {VK_F4, 0x3E},
    {VK_F5, 0x3F},       {VK_F6, 0x40},  {VK_F7, 0x41},    {VK_F8, 0x42},   {VK_F9, 0x43},
    {VK_F10, 0x44},      {VK_F11, 0x57}, {VK_F12, 0x58},   {VK_TAB, 0x0F},  {VK_OEM_MINUS, 0x0C},
    {VK_OEM_PLUS, 0x0D},  // the equals key
}};
// A letter's or a digit's virtual-key code is its character: the rows of the PC keyboard.
struct KeyRow {
  int firstScanCode;
  std::string_view keys;
};
constexpr std::array<KeyRow, 4> key_rows = {{
    {0x02, "1234567890"},
    {0x10, "QWERTYUIOP"},
    {0x1E, "ASDFGHJKL"},
    {0x2C, "ZXCVBNM"},
}};

int scan_code_of(WORD virtualKey) {
  for (const VirtualKeyScanCode& key : virtual_key_scan_codes) {
    if (key.virtualKey == virtualKey) return key.scanCode;
  }
  for (const KeyRow& row : key_rows) {
    const std::size_t at = row.keys.find(static_cast<char>(virtualKey));
    if (virtualKey < 0x80 && at != std::string_view::npos) {
      return row.firstScanCode + static_cast<int>(at);
    }
  }
  return 0;
}

constexpr int tab_scan_code = 0x0F;
constexpr int key_2_scan_code = 0x03;
constexpr int first_digit_scan_code = 0x02;  // the top row: 1 to 9, 0, minus, equals
constexpr int equals_scan_code = 0x0D;
constexpr int alt_first_digit = 120;  // Alt-1; Alt-= is 131

struct Modifiers {
  bool shift, ctrl, alt;
  int count() const { return int{shift} + int{ctrl} + int{alt}; }
};

Modifiers modifiers_of(DWORD state) {
  return {(state & SHIFT_PRESSED) != 0, (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
          (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
}

std::string extended(int scanCode) {
  if (scanCode == 0 || !scan::is_delivered(scanCode)) return {};
  return scan::extended_key(scanCode);
}

std::optional<ExtendedKey> find_extended(int scanCode) {
  for (const ExtendedKey& key : extended_keys) {
    if (key.scanCode == scanCode) return key;
  }
  return std::nullopt;
}

std::string extended_with(const ExtendedKey& key, Modifiers held) {
  if (held.count() > 1) return {};  // the PC keyboard has no code for two modifiers at once
  if (held.shift) return extended(key.shift);
  if (held.ctrl) return extended(key.ctrl);
  if (held.alt) return extended(key.alt);
  return extended(key.plain);
}

// Alt with a letter gives the letter key's own scan code, Alt with the top row's digits, minus
// and equals codes of their own; Alt with other keys gives nothing.
std::string alt_key(int scanCode) {
  if (scanCode >= first_digit_scan_code && scanCode <= equals_scan_code) {
    return extended(alt_first_digit + scanCode - first_digit_scan_code);
  }
  return extended(scanCode);
}

// Keys that only change what the others type: Shift, Ctrl, Alt, the Windows keys and the three
// locks, by the scan codes the PC keyboard gives them and by their virtual-key codes.
constexpr std::array<int, 9> modifier_scan_codes = {0x2A, 0x36, 0x1D, 0x38, 0x5B,
                                                    0x5C, 0x3A, 0x45, 0x46};
constexpr std::array<WORD, 14> modifier_virtual_keys = {
    VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU,
    VK_LMENU, VK_RMENU,  VK_LWIN,   VK_RWIN,    VK_CAPITAL,  VK_NUMLOCK,  VK_SCROLL};

template <typename Codes, typename Code>
bool one_of(const Codes& codes, Code code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool is_key_press(const KEY_EVENT_RECORD& event) {
  if (!event.bKeyDown) return false;
  const int scanCode = event.wVirtualScanCode;
  const WORD virtualKey = event.wVirtualKeyCode;
  if (scanCode == 0 && virtualKey == 0 && event.uChar.UnicodeChar == 0) return false;
  return !one_of(modifier_scan_codes, scanCode) && !one_of(modifier_virtual_keys, virtualKey);
}

std::string pc_key(const KEY_EVENT_RECORD& event) {
  if (!event.bKeyDown) return {};
  const int scanCode =
      event.wVirtualScanCode != 0 ? event.wVirtualScanCode : scan_code_of(event.wVirtualKeyCode);
  const Modifiers held = modifiers_of(event.dwControlKeyState);
  const char32_t character = event.uChar.UnicodeChar;
  // Right Alt with Ctrl is AltGr on many keyboards: what it types is a character.
  const bool altGr = held.alt && held.ctrl && character != 0;
  const bool altAlone = held.alt && !held.ctrl;
  if (character == 0 || altAlone) {
    if (const auto key = find_extended(scanCode)) return extended_with(*key, held);
  }
  if (altAlone) return alt_key(scanCode);
  if (character == '\t' && held.shift) return extended(tab_scan_code);  // Shift-Tab
  if (character != 0 || altGr) {
    const std::optional<std::uint8_t> byte = cp437::from_unicode(character);
    if (byte) return *byte == 0 ? std::string() : std::string(1, static_cast<char>(*byte));
    // A character the PC set lacks, for the find line; half of a pair beyond the 16-bit range
    // makes none.
    if (character >= 0xD800 && character <= 0xDFFF) return {};
    std::string key;
    cp437::append_utf8(key, character);
    return key;
  }
  if (scanCode == key_2_scan_code && held.ctrl) return extended(3);  // Ctrl-2 is Ctrl-@
  // Some consoles (wine's on a terminal) report these keys without their character.
  switch (event.wVirtualKeyCode) {
    case VK_ESCAPE:
      return "\x1b";
    case VK_RETURN:
      return "\r";
    case VK_BACK:
      return "\b";
    default:
      return {};
  }
}

}  // namespace mapbrowser::windows
