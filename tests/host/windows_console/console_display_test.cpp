// The console display on a real console (wine's, in a pseudo-terminal): its own buffer while the
// browser shows its screen, only changed rows written, the picture handed to the user's buffer
// for commands and at the end, the user's modes given back.
#include "host/windows_console/console_display.h"

#include <gtest/gtest.h>

#include "support/windows/console_test_support.h"

namespace mapbrowser::windows {
namespace {

using testing::cell_at;
using testing::open_console;
using testing::row_text;

class ConsoleDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = open_console(L"CONIN$");
    user_ = open_console(L"CONOUT$");
    ASSERT_NE(user_, INVALID_HANDLE_VALUE) << "the tests need a console";
    ASSERT_TRUE(GetConsoleMode(input_, &userInputMode_));
    memory_.fill(0);
    for (int offset = 0; offset < screen_memory_size; offset += 2) {
      memory_[offset] = ' ';
      memory_[offset + 1] = 7;
    }
  }
  void TearDown() override {
    SetConsoleActiveScreenBuffer(user_);
    SetConsoleMode(input_, userInputMode_);
  }

  void put(int row, int column, std::string_view text, std::uint8_t attribute) {
    for (char c : text) {
      memory_[cell_offset(row, column)] = static_cast<std::uint8_t>(c);
      memory_[cell_offset(row, column) + 1] = attribute;
      ++column;
    }
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE user_ = INVALID_HANDLE_VALUE;
  DWORD userInputMode_ = 0;
  ScreenMemory memory_{};
};

TEST_F(ConsoleDisplayTest, DrawsScreenMemoryInABufferOfItsOwn) {
  ConsoleDisplay display(user_, input_);
  display.open();
  put(1, 1, "E1L1.MAP", 79);
  memory_[cell_offset(25, 80)] = 0xB1;  // a shade glyph
  memory_[cell_offset(25, 80) + 1] = 0x9E;
  display.flush(memory_, {1, 1, false, 0});

  const HANDLE active = open_console(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(active, &info));
  EXPECT_EQ(info.dwSize.X, 80);
  EXPECT_EQ(info.dwSize.Y, 25);
  EXPECT_EQ(row_text(active, 0, 8), L"E1L1.MAP");
  EXPECT_EQ(cell_at(active, 0, 0).Attributes, 79);
  EXPECT_EQ(cell_at(active, 24, 79).Char.UnicodeChar, L'\u2592');
  EXPECT_EQ(cell_at(active, 24, 79).Attributes, 0x9E);  // the attribute byte as it is
  display.restore(CursorAtEnd::at_output);
  CloseHandle(active);
}

DWORD input_mode(HANDLE input) {
  DWORD mode = 0;
  GetConsoleMode(input, &mode);
  return mode;
}

// Keys as events and Ctrl-C a key while the browser reads them; QuickEdit off, where the
// user's mode tells what to give back; the user's mode again for a command and at every end.
TEST_F(ConsoleDisplayTest, TheBrowserTurnsQuickEditOffWhileItReadsKeysAndGivesTheModeBack) {
  constexpr DWORD line_editing = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
  constexpr DWORD extended = ENABLE_EXTENDED_FLAGS | ENABLE_INSERT_MODE | ENABLE_AUTO_POSITION;
  const struct {
    DWORD user;
    DWORD browser;
  } cases[] = {
      // The usual console: the extended settings reported, QuickEdit and insert mode on.
      {line_editing | ENABLE_MOUSE_INPUT | extended | ENABLE_QUICK_EDIT_MODE,
       ENABLE_WINDOW_INPUT | extended},
      {line_editing | ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE,
       ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS},
      // QuickEdit already off stays off, and is given back off.
      {line_editing | extended, ENABLE_WINDOW_INPUT | extended},
      // Not reported (the last program to set the mode left ENABLE_EXTENDED_FLAGS out): the
      // extended settings are left as they are, since nothing says what to give back.
      {line_editing, ENABLE_WINDOW_INPUT},
  };
  for (const auto& mode : cases) {
    SCOPED_TRACE(mode.user);
    for (const CursorAtEnd where : {CursorAtEnd::at_output, CursorAtEnd::below_screen}) {
      ASSERT_TRUE(SetConsoleMode(input_, mode.user));
      {
        ConsoleDisplay display(user_, input_);
        display.open();
        EXPECT_EQ(input_mode(input_), mode.browser);
        display.flush(memory_, {1, 1, false, 0});
        display.release(Borrower::user_program);
        EXPECT_EQ(input_mode(input_), mode.user) << "a command gets the user's console";
        display.reclaim();
        EXPECT_EQ(input_mode(input_), mode.browser);
        display.restore(where);
        EXPECT_EQ(input_mode(input_), mode.user);
      }
      // An end during a command, and the display going away without an end (an exception).
      {
        ConsoleDisplay display(user_, input_);
        display.open();
        display.release(Borrower::user_program);
        display.restore(where);
        EXPECT_EQ(input_mode(input_), mode.user);
      }
      {
        ConsoleDisplay display(user_, input_);
        display.open();
        EXPECT_EQ(input_mode(input_), mode.browser);
      }
      EXPECT_EQ(input_mode(input_), mode.user);
    }
  }
}

TEST_F(ConsoleDisplayTest, WritesOnlyTheRowsThatChanged) {
  ConsoleDisplay display(user_, input_);
  display.open();
  display.flush(memory_, {1, 1, false, 0});
  const HANDLE active = open_console(L"CONOUT$");
  // A mark that only a rewrite of row 3 would remove.
  DWORD done = 0;
  WriteConsoleOutputCharacterW(active, L"#", 1, {5, 2}, &done);
  put(10, 1, "CHANGED", 7);
  display.flush(memory_, {1, 1, false, 0});
  EXPECT_EQ(row_text(active, 9, 7), L"CHANGED");
  EXPECT_EQ(cell_at(active, 2, 5).Char.UnicodeChar, L'#');
  // A redraw writes everything again.
  display.redraw();
  display.flush(memory_, {1, 1, false, 0});
  EXPECT_EQ(cell_at(active, 2, 5).Char.UnicodeChar, L' ');
  display.restore(CursorAtEnd::at_output);
  CloseHandle(active);
}

TEST_F(ConsoleDisplayTest, AWindowMadeTooSmallShowsTheNoticeUntilItIsLargeEnoughAgain) {
  ConsoleDisplay display(user_, input_);
  display.open();
  put(1, 1, "E1L1.MAP", 79);
  display.flush(memory_, {1, 1, false, 0});
  ASSERT_TRUE(display.shows_screen());
  const HANDLE active = open_console(L"CONOUT$");

  // The user makes the window smaller; the buffer stays, so no event comes.
  SMALL_RECT small{0, 0, 59, 19};
  ASSERT_TRUE(SetConsoleWindowInfo(active, TRUE, &small));
  display.flush(memory_, {1, 1, false, 0});
  EXPECT_FALSE(display.shows_screen());
  EXPECT_EQ(row_text(active, 0, 66),
            L"The screen needs a console window of 80 x 25; this one is 60 x 20.");
  // The browser does not fight the user's window.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(active, &info);
  EXPECT_EQ(info.srWindow.Right, 59);

  SMALL_RECT full{0, 0, 79, 24};
  ASSERT_TRUE(SetConsoleWindowInfo(active, TRUE, &full));
  display.flush(memory_, {1, 1, false, 0});
  EXPECT_TRUE(display.shows_screen());
  EXPECT_EQ(row_text(active, 0, 8), L"E1L1.MAP");
  display.restore(CursorAtEnd::at_output);
  CloseHandle(active);
}

TEST_F(ConsoleDisplayTest, ACommandWritesOnThePictureInTheUsersBufferAndItsOutputStays) {
  ConsoleDisplay display(user_, input_);
  display.open();
  put(1, 1, "PAGE", 7);
  display.flush(memory_, {3, 1, true, 0});
  display.release(Borrower::user_program);

  // The user's own buffer is active, in the user's input mode, with the picture in its window
  // and the cursor where the screen's was.
  const HANDLE active = open_console(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(active, &info);
  const SHORT top = info.srWindow.Top;
  EXPECT_EQ(row_text(active, top, 4), L"PAGE");
  EXPECT_EQ(info.dwCursorPosition.Y - top, 2);
  DWORD mode = 0;
  GetConsoleMode(input_, &mode);
  EXPECT_EQ(mode, userInputMode_);

  // The command writes a line and leaves the cursor on row 5.
  DWORD done = 0;
  WriteConsoleOutputCharacterW(active, L"Bad command", 11, {0, static_cast<SHORT>(top + 3)}, &done);
  SetConsoleCursorPosition(active, {0, static_cast<SHORT>(top + 4)});
  const CursorPosition left = display.reclaim();
  EXPECT_EQ(left, (CursorPosition{5, 1}));

  // Nothing drawn since: what the command wrote is still on view in the browser's buffer.
  display.flush(memory_, {5, 1, false, 0});
  const HANDLE browser = open_console(L"CONOUT$");
  EXPECT_EQ(row_text(browser, 3, 11), L"Bad command");
  EXPECT_EQ(row_text(browser, 0, 4), L"PAGE");
  // The browser's next picture replaces it.
  put(4, 1, "NEXT", 7);
  display.flush(memory_, {5, 1, false, 0});
  EXPECT_EQ(row_text(browser, 3, 11), L"NEXT       ");
  display.restore(CursorAtEnd::at_output);
  CloseHandle(browser);
  CloseHandle(active);
}

// The rows handed over blank go to a command and to the end in the user's own colours (here
// black on white), which the console had at the start; the rows drawn keep theirs.
TEST_F(ConsoleDisplayTest, RowsHandedOverBlankAreInTheUsersColours) {
  CONSOLE_SCREEN_BUFFER_INFO before{};
  GetConsoleScreenBufferInfo(user_, &before);
  SetConsoleTextAttribute(user_, 0xF0);
  ConsoleDisplay display(user_, input_);
  display.open();
  put(1, 1, "Bad command or file name", 7);
  ScreenRows handedOver;
  for (int row = 2; row <= screen_rows; ++row) handedOver.set(static_cast<std::size_t>(row - 1));
  display.set_rows_handed_over_blank(handedOver);
  display.flush(memory_, {2, 1, true, 0});
  display.set_rows_handed_over_blank({});
  display.release(Borrower::user_program);

  const HANDLE active = open_console(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(active, &info);
  const SHORT top = info.srWindow.Top;
  EXPECT_EQ(cell_at(active, top, 30).Attributes, 7);
  for (const SHORT row : {SHORT{1}, SHORT{12}, SHORT{24}}) {
    EXPECT_EQ(cell_at(active, static_cast<SHORT>(top + row), 40).Attributes, 0xF0) << row;
  }
  display.reclaim();
  // Drawn again once the browser's own screen comes back.
  put(12, 1, "E1L1.MAP", 7);
  display.flush(memory_, {2, 1, false, 0});
  const HANDLE browser = open_console(L"CONOUT$");
  EXPECT_EQ(cell_at(browser, 11, 40).Attributes, 7);
  display.restore(CursorAtEnd::at_output);
  SetConsoleTextAttribute(user_, before.wAttributes);
  CloseHandle(browser);
  CloseHandle(active);
}

// The browser's folder work writes in the colours of the cells under it (the scan's yellow on
// red); a program it starts, in the user's own.
TEST_F(ConsoleDisplayTest, FolderWorkWritesInTheColoursOfTheCellsUnderIt) {
  CONSOLE_SCREEN_BUFFER_INFO before{};
  GetConsoleScreenBufferInfo(user_, &before);
  SetConsoleTextAttribute(user_, 0xF0);
  ConsoleDisplay display(user_, input_);
  display.open();
  for (int offset = 1; offset < screen_memory_size; offset += 2) memory_[offset] = 0x4E;
  display.flush(memory_, {13, 1, true, 0});
  const auto colours_lent = [&](Borrower borrower) {
    display.release(borrower);
    const HANDLE active = open_console(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(active, &info);
    CloseHandle(active);
    display.reclaim();
    return info.wAttributes;
  };
  display.set_folder_work_colours(0x4E);
  EXPECT_EQ(colours_lent(Borrower::folder_work), 0x4E);
  EXPECT_EQ(colours_lent(Borrower::user_program), 0xF0);
  display.set_folder_work_colours(std::nullopt);  // a row handed over blank
  EXPECT_EQ(colours_lent(Borrower::folder_work), 0xF0);
  display.restore(CursorAtEnd::at_output);
  SetConsoleTextAttribute(user_, before.wAttributes);
}

TEST_F(ConsoleDisplayTest, TheEndLeavesTheLastPictureAndTheCursorInTheUsersBuffer) {
  for (const CursorAtEnd where : {CursorAtEnd::at_output, CursorAtEnd::below_screen}) {
    ConsoleDisplay display(user_, input_);
    display.open();
    put(12, 1, "Thank you", 14);
    display.flush(memory_, {13, 1, true, 0});
    display.restore(where);

    const HANDLE active = open_console(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(active, &info);
    // The picture ends on the row above the cursor's (below_screen) or holds it (at_output).
    const SHORT cursorRow = info.dwCursorPosition.Y;
    const SHORT top =
        static_cast<SHORT>(where == CursorAtEnd::below_screen ? cursorRow - 25 : cursorRow - 12);
    EXPECT_EQ(row_text(active, static_cast<SHORT>(top + 11), 9), L"Thank you");
    EXPECT_EQ(info.dwCursorPosition.X, 0);
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    EXPECT_EQ(mode, userInputMode_);
    CloseHandle(active);
  }
}

}  // namespace
}  // namespace mapbrowser::windows
