// Console key events as the Windows console reports them (scan code, character, modifiers), and
// the PC keyStrings they must give.
#include "host/windows_console/console_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_codes.h"

namespace mapbrowser::windows {
namespace {

// Feeds hand-built console key events straight to pc_key and is_key_press and compares the results
// with tables, so no console has to be open. Each row pairs an event made by press with the
// keyString or the yes/no answer it must give, and a loop checks the row. The tests share no
// state, so they can run in any order. Events are key-down ones unless a test copies one and
// clears bKeyDown.
KEY_EVENT_RECORD press(WORD scanCode, wchar_t character, DWORD state = 0, WORD virtualKey = 0) {
  KEY_EVENT_RECORD event{};
  event.wVirtualKeyCode = virtualKey;
  event.bKeyDown = TRUE;
  event.wRepeatCount = 1;
  event.wVirtualScanCode = scanCode;
  // Zero stands for a key that types no character, such as an arrow; its keyString has to come
  // from the scan code or the virtual-key code.
  event.uChar.UnicodeChar = character;
  event.dwControlKeyState = state;
  return event;
}

// Takes the number the PC keyString carries, which need not be the event's own scan code: F12
// arrives as 0x58, which is 88, but is expected as ext(134).
std::string ext(int scanCode) {
  return scan::extended_key(scanCode);
}

struct KeyCase {
  const char* what;
  KEY_EVENT_RECORD event;
  // Empty means no keyString. That covers a modifier alone as well as a real key without a PC
  // code, so this field can't tell the two apart.
  std::string expected;
};

TEST(ConsoleKeys, GiveThePcKeyStrings) {
  // Modifiers choose the code: scan code 0x3B gives F1 alone, 84 with Shift, 94 with Ctrl, 104
  // with Alt, and nothing with Shift and Ctrl together. Characters in code page 437 come out as
  // its single byte (U+00E9 as 0x82), others as UTF-8 (U+0416 as D0 96). Half a surrogate pair is
  // no character, so it gives nothing.
  const KeyCase cases[] = {
      {"a letter", press(0x1E, L'a'), "a"},
      {"a capital", press(0x19, L'P', SHIFT_PRESSED), "P"},
      {"Esc", press(0x01, 27), "\x1b"},
      {"Esc without its character, as wine reports it", press(0x01, 0, 0, VK_ESCAPE), "\x1b"},
      {"Enter", press(0x1C, L'\r'), "\r"},
      {"Backspace", press(0x0E, 8), "\b"},
      {"Ctrl-C is a plain key", press(0x2E, 3, LEFT_CTRL_PRESSED), "\x03"},
      {"a glyph of code page 437", press(0x1A, L'\u00e9'), "\x82"},
      {"AltGr with a key types its character",
       press(0x10, L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), "@"},
      {"Up", press(0x48, 0), ext(scan::up)},
      {"Down", press(0x50, 0, ENHANCED_KEY), ext(scan::down)},
      {"Page Up", press(0x49, 0), ext(scan::page_up)},
      {"Page Down", press(0x51, 0), ext(scan::page_down)},
      {"Home", press(0x47, 0), ext(scan::home)},
      {"End", press(0x4F, 0), ext(scan::end)},
      {"F1", press(0x3B, 0), ext(scan::f1)},
      {"Shift-F1", press(0x3B, 0, SHIFT_PRESSED), ext(84)},
      {"Ctrl-F1", press(0x3B, 0, RIGHT_CTRL_PRESSED), ext(94)},
      {"Alt-F1", press(0x3B, 0, LEFT_ALT_PRESSED), ext(104)},
      {"F12", press(0x58, 0), ext(134)},
      {"Ctrl-Left", press(0x4B, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY), ext(115)},
      {"Ctrl-Page Up", press(0x49, 0, LEFT_CTRL_PRESSED), ext(132)},
      {"Shift-Tab", press(0x0F, L'\t', SHIFT_PRESSED), ext(15)},
      {"Tab", press(0x0F, L'\t'), "\t"},
      {"Alt-P", press(0x19, L'p', LEFT_ALT_PRESSED), ext(25)},
      {"Alt-1", press(0x02, L'1', LEFT_ALT_PRESSED), ext(120)},
      {"Alt-=", press(0x0D, L'=', LEFT_ALT_PRESSED), ext(131)},
      {"Ctrl-2", press(0x03, 0, LEFT_CTRL_PRESSED), ext(3)},
      {"Shift and Ctrl with F1: no PC code", press(0x3B, 0, SHIFT_PRESSED | LEFT_CTRL_PRESSED), ""},
      {"Alt with an arrow is not delivered", press(0x48, 0, LEFT_ALT_PRESSED), ""},
      {"Shift alone", press(0x2A, 0, SHIFT_PRESSED), ""},
      {"Ctrl alone", press(0x1D, 0, LEFT_CTRL_PRESSED), ""},
      {"a character outside code page 437 as UTF-8", press(0x1E, L'\u0416'), "\xd0\x96"},
      {"a CJK character", press(0, L'\u4e2d'), "\xe4\xb8\xad"},
      {"half of a surrogate pair", press(0, 0xD83D), ""},
  };
  for (const KeyCase& item : cases) {
    // EXPECT_EQ lets the loop go on after a failing row, and the row's label tells which one
    // failed.
    EXPECT_EQ(pc_key(item.event), item.expected) << item.what;
  }
}

// Input sources that type with SendInput or WriteConsoleInput, remote and on-screen keyboards
// may give the virtual-key code alone.
TEST(ConsoleKeys, KeysWithoutAScanCodeAreKnownByTheirVirtualKeyCode) {
  // Every row has scan code 0. Virtual-key codes of letters and digits equal their capital ASCII
  // characters, hence 'P' beside the typed L'p'; Alt-P must still give 25, as it does from scan
  // code 0x19.
  const KeyCase cases[] = {
      {"Up", press(0, 0, 0, VK_UP), ext(scan::up)},
      {"Down", press(0, 0, ENHANCED_KEY, VK_DOWN), ext(scan::down)},
      {"Page Down", press(0, 0, 0, VK_NEXT), ext(scan::page_down)},
      {"End", press(0, 0, 0, VK_END), ext(scan::end)},
      {"F1", press(0, 0, 0, VK_F1), ext(scan::f1)},
      {"F12", press(0, 0, 0, VK_F12), ext(134)},
      {"Ctrl-Left", press(0, 0, LEFT_CTRL_PRESSED, VK_LEFT), ext(115)},
      {"Shift-F1", press(0, 0, SHIFT_PRESSED, VK_F1), ext(84)},
      {"Alt-P", press(0, L'p', LEFT_ALT_PRESSED, 'P'), ext(25)},
      {"Alt-M", press(0, L'm', LEFT_ALT_PRESSED, 'M'), ext(50)},
      {"Alt-1", press(0, L'1', LEFT_ALT_PRESSED, '1'), ext(120)},
      {"Alt-=", press(0, L'=', LEFT_ALT_PRESSED, VK_OEM_PLUS), ext(131)},
      {"Ctrl-2", press(0, 0, LEFT_CTRL_PRESSED, '2'), ext(3)},
      {"a letter is its character", press(0, L'e', 0, 'E'), "e"},
      {"Esc", press(0, 0, 0, VK_ESCAPE), "\x1b"},
      {"a modifier alone", press(0, 0, SHIFT_PRESSED, VK_SHIFT), ""},
      {"no code at all", press(0, 0), ""},
  };
  for (const KeyCase& item : cases) {
    EXPECT_EQ(pc_key(item.event), item.expected) << item.what;
  }
}

// A key pressed answers a prompt for any key, with or without a keyString; a release, or a
// modifier or lock key alone, does not.
TEST(ConsoleKeys, WhatIsAKeyPressed) {
  // Needs its own yes/no answer because an empty keyString doesn't mean that no key was pressed.
  struct PressCase {
    const char* what;
    KEY_EVENT_RECORD event;
    bool pressed;
  };
  // Same scan code and character as the first row, so only bKeyDown can make the answer differ.
  KEY_EVENT_RECORD released = press(0x1E, L'a');
  released.bKeyDown = FALSE;
  const PressCase cases[] = {
      {"a letter", press(0x1E, L'a'), true},
      {"Alt-Space", press(0x39, L' ', LEFT_ALT_PRESSED, VK_SPACE), true},
      {"Ctrl-Up", press(0x48, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY, VK_UP), true},
      {"a character outside code page 437", press(0x1E, L'\u0416'), true},
      {"a key known by its virtual-key code alone", press(0, 0, 0, VK_F5), true},
      {"a release", released, false},
      {"Shift alone", press(0x2A, 0, SHIFT_PRESSED), false},
      {"right Shift by its virtual-key code", press(0, 0, SHIFT_PRESSED, VK_RSHIFT), false},
      {"Ctrl alone", press(0x1D, 0, LEFT_CTRL_PRESSED), false},
      {"Alt alone", press(0x38, 0, LEFT_ALT_PRESSED, VK_MENU), false},
      {"the Windows key", press(0x5B, 0, ENHANCED_KEY, VK_LWIN), false},
      {"Caps Lock", press(0x3A, 0, CAPSLOCK_ON, VK_CAPITAL), false},
      {"an event with nothing in it", press(0, 0), false},
  };
  for (const PressCase& item : cases) {
    EXPECT_EQ(is_key_press(item.event), item.pressed) << item.what;
  }
}

TEST(ConsoleKeys, ReleasesGiveNothing) {
  // One event with a character and one with a scan code alone, so a release is ignored whichever
  // of them would name the key.
  for (const KEY_EVENT_RECORD& pressed : {press(0x1E, L'a'), press(0x48, 0)}) {
    KEY_EVENT_RECORD released = pressed;
    released.bKeyDown = FALSE;
    EXPECT_EQ(pc_key(released), "");
  }
}

}  // namespace
}  // namespace mapbrowser::windows
