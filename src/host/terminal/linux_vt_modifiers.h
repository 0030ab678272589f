// The Linux virtual terminal sends the same sequence for a key with or without Ctrl, Alt or
// Shift; it tells the modifiers held apart, and these turn a plain key into the PC's modified one.
#pragma once

#include <string>

namespace mapbrowser {

// The modifier bits the Linux virtual terminal reports (its shift state).
namespace vt_modifier {
inline constexpr int shift = 1;
inline constexpr int ctrl = 4;
inline constexpr int alt = 8;
}  // namespace vt_modifier

// The keyString of `key` with these modifiers held, as the PC keyboard reports it: F1 to F12
// with Shift, Ctrl or Alt, Ctrl with the cursor keys that have a code of their own; empty for
// the combinations the PC keyboard does not deliver (Alt with a cursor key, Ctrl-Up, ...).
// Keys without a modified form are returned as they are.
std::string with_vt_modifiers(const std::string& key, int modifiers);

// The modifiers held on the Linux virtual terminal on this descriptor; -1 when it is no virtual
// terminal.
int vt_modifiers(int fd);

}  // namespace mapbrowser
