#include "host/windows_console/console_display.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/cp437.h"

namespace mapbrowser::windows {
namespace {

constexpr SHORT rows = screen_rows;
constexpr SHORT columns = screen_columns;
constexpr WORD grey_on_black = 7;

// Keys as key events with their scan codes, no line editing, no echo, Ctrl-C as a key; size
// changes of the buffer as events too. QuickEdit off: with it a click starts a selection that
// holds the browser's output until a key, and that key ends the selection instead of reaching
// the browser. The console sets QuickEdit, insert mode and auto-position only from a mode with
// ENABLE_EXTENDED_FLAGS, and reports them only while the last mode set had that flag: without
// it in the user's mode, what to give back at the end is unknown, and they are left alone.
DWORD browser_input_mode(DWORD userMode) {
  if ((userMode & ENABLE_EXTENDED_FLAGS) == 0) return ENABLE_WINDOW_INPUT;
  return ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS |
         (userMode & (ENABLE_INSERT_MODE | ENABLE_AUTO_POSITION));
}

CHAR_INFO cell(std::uint8_t character, std::uint8_t attribute) {
  CHAR_INFO info{};
  info.Char.UnicodeChar = static_cast<WCHAR>(cp437::to_unicode(character));
  info.Attributes = attribute;  // the console's attribute bits are the PC's
  return info;
}

CONSOLE_SCREEN_BUFFER_INFO buffer_info(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  return info;
}

int window_width(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return info.srWindow.Right - info.srWindow.Left + 1;
}
int window_height(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

// The screen's rows in `from` at `fromTop` copied to `to` at `toTop`, as far as both buffers
// reach.
void copy_rows(HANDLE from, SHORT fromTop, HANDLE to, SHORT toTop) {
  const COORD fromSize = buffer_info(from).dwSize;
  const COORD toSize = buffer_info(to).dwSize;
  const SHORT width = std::min({columns, fromSize.X, toSize.X});
  const SHORT height = std::min<SHORT>(
      {rows, static_cast<SHORT>(fromSize.Y - fromTop), static_cast<SHORT>(toSize.Y - toTop)});
  if (width <= 0 || height <= 0) return;
  std::array<CHAR_INFO, screen_rows * screen_columns> cells{};
  SMALL_RECT source{0, fromTop, static_cast<SHORT>(width - 1),
                    static_cast<SHORT>(fromTop + height - 1)};
  if (!ReadConsoleOutputW(from, cells.data(), {columns, rows}, {0, 0}, &source)) return;
  SMALL_RECT target{0, toTop, static_cast<SHORT>(width - 1),
                    static_cast<SHORT>(toTop + height - 1)};
  WriteConsoleOutputW(to, cells.data(), {columns, rows}, {0, 0}, &target);
}

}  // namespace

ConsoleDisplay::~ConsoleDisplay() {
  if (open_) restore(CursorAtEnd::at_output);
}

DisplayCursor ConsoleDisplay::open() {
  const CONSOLE_SCREEN_BUFFER_INFO user = buffer_info(userOutput_);
  userAttributes_ = user.wAttributes;
  GetConsoleCursorInfo(userOutput_, &userCursor_);
  GetConsoleMode(userOutput_, &userOutputMode_);
  GetConsoleMode(input_, &userInputMode_);
  buffer_ =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  SetConsoleActiveScreenBuffer(buffer_);
  take_keyboard();
  open_ = true;
  sizeKnown_ = false;
  refit_ = true;
  everythingStale_ = true;
  shownCursor_ = {0, 0, false, -1};
  // Where the user's cursor stood in the window: the end of the run comes back to it.
  const int row = user.dwCursorPosition.Y - user.srWindow.Top + 1;
  const int column = user.dwCursorPosition.X - user.srWindow.Left + 1;
  return {std::clamp(row, 1, screen_rows), std::clamp(column, 1, screen_columns), true, 0};
}

void ConsoleDisplay::take_keyboard() {
  SetConsoleMode(input_, browser_input_mode(userInputMode_));
}

void ConsoleDisplay::fit_buffer() {
  CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(buffer_);
  // The window can be no larger than its buffer: it is made to fit 80 x 25 first, at the
  // buffer's top-left corner. A console that cannot do that keeps the sizes it has.
  SMALL_RECT window{0, 0, static_cast<SHORT>(std::min(window_width(info), int{columns}) - 1),
                    static_cast<SHORT>(std::min(window_height(info), int{rows}) - 1)};
  SetConsoleWindowInfo(buffer_, TRUE, &window);
  if (info.dwSize.X != columns || info.dwSize.Y != rows) {
    SetConsoleScreenBufferSize(buffer_, {columns, rows});
  }
  SMALL_RECT full{0, 0, columns - 1, rows - 1};
  SetConsoleWindowInfo(buffer_, TRUE, &full);
}

ConsoleDisplay::VisibleSize ConsoleDisplay::visible_size() const {
  const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(buffer_);
  // The largest window the console can show: the screen and font on Windows, the terminal's
  // size under wine, which gives a buffer any window size asked for.
  const COORD largest = GetLargestConsoleWindowSize(buffer_);
  return {std::min<int>(window_width(info), largest.X),
          std::min<int>(window_height(info), largest.Y), info.dwSize.X, info.dwSize.Y};
}

void ConsoleDisplay::check_size() {
  // A window made smaller or larger sends no event when its buffer stays as it is: its size is
  // compared at every flush, which costs two calls.
  if (sizeKnown_ && visible_size() == knownSize_) return;
  sizeKnown_ = true;
  // The buffer is set up again after a change of the buffer itself (a program may have made it
  // 80 x 50), never against the user's own change of the window.
  if (refit_) fit_buffer();
  refit_ = false;
  knownSize_ = visible_size();
  const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(buffer_);
  const int width = knownSize_.width;
  const int height = knownSize_.height;
  const bool small = width < columns || height < rows || knownSize_.bufferWidth < columns ||
                     knownSize_.bufferHeight < rows;
  // Whatever the console made of its cells on a change of size, everything is drawn anew.
  everythingStale_ = true;
  commandOutputShown_ = false;
  if (small) {
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD done = 0;
    FillConsoleOutputCharacterW(buffer_, L' ', cells, {0, 0}, &done);
    FillConsoleOutputAttribute(buffer_, grey_on_black, cells, {0, 0}, &done);
    const std::wstring lines[] = {L"The screen needs a console window of 80 x 25; this one is " +
                                      std::to_wstring(width) + L" x " + std::to_wstring(height) +
                                      L".",
                                  L"Keys are ignored until it is large enough."};
    for (SHORT line = 0; line < 2; ++line) {
      WriteConsoleOutputCharacterW(buffer_, lines[line].data(),
                                   static_cast<DWORD>(lines[line].size()), {0, line}, &done);
    }
  } else if (tooSmall_) {
    // Keys typed while the notice showed are dropped, not kept for the screen now shown.
    FlushConsoleInputBuffer(input_);
  }
  tooSmall_ = small;
}

void ConsoleDisplay::write_rows(const ScreenMemory& memory, int firstRow, int lastRow) {
  std::array<CHAR_INFO, screen_rows * screen_columns> cells{};
  const int count = (lastRow - firstRow + 1) * screen_columns;
  const int start = cell_offset(firstRow, 1);
  for (int index = 0; index < count; ++index) {
    cells[index] = cell(memory[start + 2 * index], memory[start + 2 * index + 1]);
  }
  SMALL_RECT area{0, static_cast<SHORT>(firstRow - 1), columns - 1,
                  static_cast<SHORT>(lastRow - 1)};
  WriteConsoleOutputW(buffer_, cells.data(), {columns, static_cast<SHORT>(lastRow - firstRow + 1)},
                      {0, 0}, &area);
}

void ConsoleDisplay::write_blank_row_in_user_colours(int row) {
  const COORD start{0, static_cast<SHORT>(row - 1)};
  DWORD done = 0;
  FillConsoleOutputCharacterW(buffer_, L' ', columns, start, &done);
  FillConsoleOutputAttribute(buffer_, userAttributes_, columns, start, &done);
}

void ConsoleDisplay::show_cursor(const DisplayCursor& cursor) {
  if (cursor == shownCursor_) return;
  SetConsoleCursorPosition(
      buffer_, {static_cast<SHORT>(cursor.column - 1), static_cast<SHORT>(cursor.row - 1)});
  const CONSOLE_CURSOR_INFO info{userCursor_.dwSize == 0 ? 25 : userCursor_.dwSize,
                                 cursor.visible ? TRUE : FALSE};
  SetConsoleCursorInfo(buffer_, &info);
  shownCursor_ = cursor;
}

void ConsoleDisplay::flush(const ScreenMemory& memory, const DisplayCursor& cursor) {
  if (!open_ || released_) return;
  check_size();
  if (tooSmall_) return;
  if (commandOutputShown_ && memory == memoryAtRelease_) {
    show_cursor(cursor);  // nothing drawn since the command: its output stays
    return;
  }
  commandOutputShown_ = false;
  const auto bit = [](int row) { return static_cast<std::size_t>(row - 1); };
  for (int row = 1; row <= screen_rows; ++row) {
    if (!handedOverBlank_[bit(row)]) continue;
    if (everythingStale_ || !shownInUserColours_[bit(row)]) write_blank_row_in_user_colours(row);
    shownInUserColours_.set(bit(row));
  }
  // Each run of changed rows is one write.
  for (int row = 1; row <= screen_rows; ++row) {
    const auto changed = [&](int r) {
      const int at = cell_offset(r, 1);
      if (handedOverBlank_[bit(r)]) return false;
      return everythingStale_ || shownInUserColours_[bit(r)] ||
             !std::equal(memory.begin() + at, memory.begin() + at + bytes_per_row,
                         shown_.begin() + at);
    };
    if (!changed(row)) continue;
    int last = row;
    while (last < screen_rows && changed(last + 1)) ++last;
    write_rows(memory, row, last);
    for (int written = row; written <= last; ++written) shownInUserColours_.reset(bit(written));
    row = last;
  }
  shown_ = memory;
  everythingStale_ = false;
  show_cursor(cursor);
}

void ConsoleDisplay::make_room_in_user_buffer() {
  const CONSOLE_SCREEN_BUFFER_INFO info = buffer_info(userOutput_);
  regionTop_ = info.srWindow.Top;
  const SHORT shortfall = static_cast<SHORT>(regionTop_ + rows - info.dwSize.Y);
  if (shortfall <= 0) return;
  // The buffer ends too soon below the window: its lines move up, as a terminal scrolls.
  const SMALL_RECT moved{0, shortfall, static_cast<SHORT>(info.dwSize.X - 1),
                         static_cast<SHORT>(info.dwSize.Y - 1)};
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = userAttributes_;
  ScrollConsoleScreenBufferW(userOutput_, &moved, nullptr, {0, 0}, &blank);
  regionTop_ = static_cast<SHORT>(std::max(0, info.dwSize.Y - rows));
}

void ConsoleDisplay::copy_to_user_buffer() {
  make_room_in_user_buffer();
  copy_rows(buffer_, 0, userOutput_, regionTop_);
}

void ConsoleDisplay::copy_from_user_buffer() {
  copy_rows(userOutput_, regionTop_, buffer_, 0);
}

void ConsoleDisplay::give_back_user_settings() {
  SetConsoleMode(input_, userInputMode_);
  SetConsoleMode(userOutput_, userOutputMode_);
  SetConsoleCursorInfo(userOutput_, &userCursor_);
  SetConsoleTextAttribute(userOutput_, userAttributes_);
  SetConsoleActiveScreenBuffer(userOutput_);
}

void ConsoleDisplay::release(Borrower borrower) {
  if (!open_ || released_) return;
  // The command writes on the picture the user saw, from the cursor the last flush showed, in
  // the user's colours; the browser's folder work in those of the cells it writes on, where
  // they are the screen's (the console's attribute bits are the PC's, but for the blink bit).
  copy_to_user_buffer();
  SetConsoleCursorPosition(userOutput_, {static_cast<SHORT>(shownCursor_.column - 1),
                                         static_cast<SHORT>(regionTop_ + shownCursor_.row - 1)});
  if (!commandOutputShown_) memoryAtRelease_ = shown_;
  give_back_user_settings();
  if (borrower == Borrower::folder_work && folderWorkColours_) {
    SetConsoleTextAttribute(userOutput_, static_cast<WORD>(*folderWorkColours_ & 0x7F));
  }
  released_ = true;
}

CursorPosition ConsoleDisplay::reclaim() {
  if (!open_ || !released_) return {shownCursor_.row, shownCursor_.column};
  released_ = false;
  const CONSOLE_SCREEN_BUFFER_INFO user = buffer_info(userOutput_);
  copy_from_user_buffer();
  SetConsoleActiveScreenBuffer(buffer_);
  take_keyboard();
  // The command's output stays on view until the browser draws over it; the size is looked at
  // again, since the console may have been resized meanwhile.
  commandOutputShown_ = true;
  sizeKnown_ = false;
  refit_ = true;
  const bool stillSmall = tooSmall_;
  check_size();
  if (!stillSmall && !tooSmall_) commandOutputShown_ = true;
  shownCursor_ = {0, 0, false, -1};
  const int row = user.dwCursorPosition.Y - regionTop_ + 1;
  return {std::clamp(row, 1, screen_rows),
          std::clamp(user.dwCursorPosition.X + 1, 1, screen_columns)};
}

void ConsoleDisplay::restore(CursorAtEnd where) {
  if (!open_) return;
  open_ = false;
  if (!released_) copy_to_user_buffer();
  released_ = false;
  // After the credits or the report the user's prompt follows the output; after an end from
  // outside it starts on the line below the screen.
  if (where == CursorAtEnd::below_screen) {
    SetConsoleCursorPosition(userOutput_, {0, static_cast<SHORT>(regionTop_ + rows - 1)});
    DWORD written = 0;
    WriteConsoleW(userOutput_, L"\n", 1, &written, nullptr);
  } else {
    SetConsoleCursorPosition(userOutput_,
                             {static_cast<SHORT>(std::max(shownCursor_.column, 1) - 1),
                              static_cast<SHORT>(regionTop_ + std::max(shownCursor_.row, 1) - 1)});
  }
  give_back_user_settings();
  CloseHandle(buffer_);
  buffer_ = INVALID_HANDLE_VALUE;
}

}  // namespace mapbrowser::windows
