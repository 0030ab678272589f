#include "host/terminal/linux_vt_modifiers.h"

#include <sys/ioctl.h>

#include <array>

#include "console/key_codes.h"

namespace mapbrowser {
namespace {

// Ctrl with a cursor key: 0 where the PC keyboard delivers nothing.
struct CtrlCursor {
  int plain;
  int withCtrl;
};
constexpr std::array<CtrlCursor, 11> ctrl_cursor_keys{{
    {71, 119},  // Home
    {72, 0},    // Up
    {73, 132},  // Page Up
    {75, 115},  // Left
    {77, 116},  // Right
    {79, 117},  // End
    {80, 0},    // Down
    {81, 118},  // Page Down
    {82, 0},    // Insert
    {83, 0},    // Delete
    {76, 0},    // the keypad's 5
}};

}  // namespace

std::string with_vt_modifiers(const std::string& key, int modifiers) {
  if (key.size() != 2 || key[0] != '\0') return key;
  const int code = static_cast<unsigned char>(key[1]);
  const bool alt = (modifiers & vt_modifier::alt) != 0;
  const bool ctrl = (modifiers & vt_modifier::ctrl) != 0;
  const bool shift = (modifiers & vt_modifier::shift) != 0;
  // The PC gives Alt precedence over Ctrl, and Ctrl over Shift.
  if (code >= 59 && code <= 68) {
    const int index = code - 59;
    if (alt) return scan::delivered_key(104 + index);
    if (ctrl) return scan::delivered_key(94 + index);
    if (shift) return scan::delivered_key(84 + index);
    return key;
  }
  if (code == 133 || code == 134) {
    const int index = code - 133;
    if (alt) return scan::delivered_key(139 + index);
    if (ctrl) return scan::delivered_key(137 + index);
    // The virtual terminal's own keymap sends F11 and F12 for Shift with F1 and F2.
    if (shift) return scan::delivered_key(84 + index);
    return key;
  }
  for (const CtrlCursor& cursor : ctrl_cursor_keys) {
    if (cursor.plain != code) continue;
    if (alt) return {};
    if (ctrl) return scan::delivered_key(cursor.withCtrl);
    return key;
  }
  return key;
}

int vt_modifiers(int fd) {
  char request = 6;  // the virtual terminal's subcode for its shift state
  if (::ioctl(fd, TIOCLINUX, &request) != 0) return -1;
  return static_cast<unsigned char>(request);
}

}  // namespace mapbrowser
