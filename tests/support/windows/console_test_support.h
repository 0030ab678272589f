// The console that the Windows back end's tests run in (the test runner gives them one under
// wine): its input and active buffer, and key events to type into it.
#pragma once

#include <windows.h>

#include <string>

namespace mapbrowser::windows::testing {

// CONIN$ or CONOUT$ (the active screen buffer), opened anew.
inline HANDLE open_console(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

inline INPUT_RECORD key_event(WORD scanCode, wchar_t character, bool down = true, DWORD state = 0,
                              WORD repeat = 1) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = repeat;
  record.Event.KeyEvent.wVirtualScanCode = scanCode;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

inline void type(HANDLE input, const INPUT_RECORD& record) {
  DWORD written = 0;
  WriteConsoleInputW(input, &record, 1, &written);
}

// The character and attribute of one cell of a buffer; rows and columns count from 0.
inline CHAR_INFO cell_at(HANDLE buffer, SHORT row, SHORT column) {
  CHAR_INFO cell{};
  SMALL_RECT area{column, row, column, row};
  ReadConsoleOutputW(buffer, &cell, {1, 1}, {0, 0}, &area);
  return cell;
}

inline std::wstring row_text(HANDLE buffer, SHORT row, SHORT length) {
  std::wstring text;
  for (SHORT column = 0; column < length; ++column) {
    text += cell_at(buffer, row, column).Char.UnicodeChar;
  }
  return text;
}

}  // namespace mapbrowser::windows::testing
