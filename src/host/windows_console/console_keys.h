// The Windows console reports each key with the PC keyboard's own scan code and the modifiers
// held: this turns one such key event into the keyString that the PC keyboard service gives,
// with no escape sequences to decode.
#pragma once

#include <windows.h>

#include <string>

namespace mapbrowser::windows {

// The keyString of one press: one byte for an ordinary key (its glyph's code page 437 byte),
// 0 and the scan code for an extended key, the UTF-8 bytes of a character without a code page
// 437 byte. Empty for a release, a modifier alone, half of a surrogate pair, and a combination
// the PC keyboard does not deliver. The repeat count is the caller's.
std::string pc_key(const KEY_EVENT_RECORD& event);

// Whether the event is a key pressed, as a prompt for any key takes it: not a release, nor a
// modifier or lock key alone. Such a press may still have no keyString.
bool is_key_press(const KEY_EVENT_RECORD& event);

}  // namespace mapbrowser::windows
