// The output rules of the text screen: where texts land, when rows change and scroll, and how
// screen memory and the display follow.
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_display.h"

namespace mapbrowser {
namespace {

// Drives a TextScreen over a MemoryDisplay and checks where output lands, which cells change, and
// what the cursor does. The fixture opens the screen before each test body. A typical test clears
// it, places the output with move_cursor, prints, then compares the output position with what
// row_text and attribute_at read back from screen memory. Positions are counted from 1, while
// indices into the string from row_text start at 0. The display's own state matters in the cursor
// test, which plays the part of a command that moves the cursor between release_screen and
// reclaim_screen.
class TextScreenTest : public ::testing::Test {
 protected:
  TextScreenTest() : screen(display) { screen.open_screen(); }

  // Gathers the character bytes of one row and skips the attributes between them. The result has
  // screen_columns characters, blanks included, so a comparison with a shorter text needs substr.
  std::string row_text(int row) const {
    std::string text;
    for (int column = 1; column <= screen_columns; ++column) {
      text += static_cast<char>(
          screen.read_screen_byte(static_cast<std::uint16_t>(cell_offset(row, column))));
    }
    return text;
  }
  // A cell is two bytes, the character first and its attribute right after it, hence the + 1.
  std::uint8_t attribute_at(int row, int column) const {
    return screen.read_screen_byte(static_cast<std::uint16_t>(cell_offset(row, column) + 1));
  }
  void expect_position(int row, int column) {
    EXPECT_EQ(screen.outputRow(), row);
    EXPECT_EQ(screen.outputColumn(), column);
  }

  // Must stay declared before screen: members are built in this order, and the screen is
  // constructed from the display.
  MemoryDisplay display;
  TextScreen screen;
};

// Column 81 means that the row is full and the move to the next row is still pending.
TEST_F(TextScreenTest, FullRowDefersTheMoveToTheNextRow) {
  screen.clear_screen();
  // The line end uses up the pending move: 80 characters and a line end lead to row 2, not to row
  // 3 with an empty row between.
  screen.print_line(std::string(80, 'a'));
  expect_position(2, 1);

  screen.move_cursor(2, 1);
  screen.print_text(std::string(80, 'b'));
  expect_position(2, 81);
  // The pending move happens here, before the first c, so the text starts in column 1 of row 3.
  screen.print_text(std::string(80, 'c'));
  EXPECT_EQ(row_text(3), std::string(80, 'c'));
  expect_position(3, 81);
}

// 105 entries of 16 characters make 1,680, which is 21 full rows: 2 to 22 below the title. The
// line end then goes to row 23, so nothing scrolls and the title stays on row 1.
TEST_F(TextScreenTest, FullPageEndsOnRow22WithoutScrolling) {
  screen.clear_screen();
  screen.print_line("title");
  std::string page;
  for (int slot = 0; slot < 105; ++slot)
    page += "E" + std::to_string(1000 + slot) + ".MAP" + std::string(7, ' ');
  ASSERT_EQ(page.size(), 1680u);
  screen.print_line(page);
  expect_position(23, 1);
  EXPECT_EQ(row_text(1).substr(0, 5), "title");
  EXPECT_EQ(row_text(2), page.substr(0, 80));
  EXPECT_EQ(row_text(22), page.substr(1600));
}

// The text window is rows 1 to 24. A line end on its last row, or on row 25 below it, moves the
// window up by one, blanks row 24 and leaves the output there.
TEST_F(TextScreenTest, LineEndOnRows24And25ScrollsTheWindowAndKeepsRow25) {
  for (const int startRow : {24, 25}) {
    SCOPED_TRACE(startRow);
    screen.clear_screen();
    screen.move_cursor(1, 1);
    screen.print_text("first");
    screen.move_cursor(2, 1);
    screen.print_text("second");
    screen.move_cursor(25, 1);
    screen.print_text("bottom");
    screen.move_cursor(startRow, 1);
    screen.print_line("");
    expect_position(24, 1);
    EXPECT_EQ(row_text(1).substr(0, 6), "second");
    EXPECT_EQ(row_text(25).substr(0, 6), "bottom");
    EXPECT_EQ(row_text(24), std::string(80, ' '));
  }
}

// Filling column 80 of row 24 does not scroll yet. The next character does: x moves up to row 23,
// and y lands in column 1 of the fresh row.
TEST_F(TextScreenTest, CharacterAfterAFullRow24ScrollsFirst) {
  screen.clear_screen();
  screen.move_cursor(24, 80);
  screen.print_text("x");
  expect_position(24, 81);
  screen.print_text("y");
  expect_position(24, 2);
  EXPECT_EQ(row_text(23)[79], 'x');
  EXPECT_EQ(row_text(24)[0], 'y');
}

// The number 1 prints as three characters, blank, digit, blank. From column 78 they fill 78 to 80
// and leave column 81; from 79 they would need column 81, so the whole item moves to row 6 and
// ends at column 4.
TEST_F(TextScreenTest, FitRuleMovesAnItemThatDoesNotFitToTheNextRow) {
  struct Case {
    int column;
    int expectedRow;
    int expectedColumn;
  };
  for (const Case& c : {Case{79, 6, 4}, Case{78, 5, 81}, Case{1, 5, 4}}) {
    SCOPED_TRACE(c.column);
    screen.clear_screen();
    screen.move_cursor(5, c.column);
    screen.print_number(static_cast<std::int16_t>(1));
    expect_position(c.expectedRow, c.expectedColumn);
  }
  // A text longer than a row carries on over the next rows from column 1 of a new row.
  screen.move_cursor(7, 70);
  // Only 11 cells are left from column 70, so row 7 stays blank there. The 100 characters fill row
  // 8 and put 20 on row 9, which leaves column 21.
  screen.print_text(std::string(100, 'z'));
  EXPECT_EQ(row_text(7).substr(69), std::string(11, ' '));
  EXPECT_EQ(row_text(8), std::string(80, 'z'));
  expect_position(9, 21);
  // The empty text changes nothing, not even at column 81.
  screen.move_cursor(3, 80);
  screen.print_text("a");
  screen.print_text("");
  expect_position(3, 81);
}

// A number is followed by a blank, and a positive one has a blank where a negative one has its
// minus sign. That is why two blanks stand between -7 and 3.
TEST_F(TextScreenTest, NumberThenTextFollowsTheTrailingBlank) {
  screen.clear_screen();
  screen.print_number(static_cast<std::int16_t>(42));
  screen.print_text("x");
  EXPECT_EQ(row_text(1).substr(0, 5), " 42 x");
  screen.move_cursor(2, 1);
  screen.print_number(static_cast<std::int16_t>(-7));
  screen.print_number_line(3.0f);
  EXPECT_EQ(row_text(2).substr(0, 6), "-7  3 ");
  expect_position(3, 1);
}

// Targets above 80 wrap round: 85 means column 5 and 81 means column 1. A target left of the
// current column is reached on the next row, with blanks from column 1 up to it; the rest of the
// old row is left as it was.
TEST_F(TextScreenTest, TabTo) {
  struct Case {
    int startColumn;
    int target;
    int expectedRow;
    int expectedColumn;
    int blanks;
  };
  const Case cases[] = {
      {1, 16, 4, 16, 15},   {16, 16, 4, 16, 0}, {20, 16, 5, 16, 15},
      {5, 0, 5, 1, 15 + 0},  // 0 aims at column 1: past it, so a new row and no blanks
      {5, 81, 5, 1, 0},     {1, 85, 4, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // The cleared cells get attribute 112 and the blanks from tab_to get 47, so counting 47s tells
    // written blanks from cells that were already blank.
    screen.set_colors(0, 7);
    screen.clear_screen();
    screen.set_colors(15, 2);
    screen.move_cursor(4, c.startColumn);
    screen.tab_to(c.target);
    expect_position(c.expectedRow, c.expectedColumn);
    int written = 0;
    for (int row = 4; row <= 5; ++row) {
      for (int column = 1; column <= 80; ++column) written += attribute_at(row, column) == 47;
    }
    EXPECT_EQ(written, c.target == 0 || c.target == 81 ? 0 : c.blanks);
  }
}

// The low four bits of the foreground stay in place, the low three of the background move up by 4
// bits, and foreground bit 16 becomes bit 128. So 7 on 9 gives 7 + 1 * 16 = 23. The two colour
// getters still return the numbers as they were given, 9 included.
TEST_F(TextScreenTest, SetColorsMakesTheAttributeByte) {
  struct Case {
    int foreground;
    int background;
    int attribute;
  };
  const Case cases[] = {{7, 0, 7},   {7, 1, 23},  {11, 1, 27},  {12, 1, 28},
                        {14, 1, 30}, {15, 2, 47}, {14, 4, 78},  {0, 7, 112},
                        {1, 7, 113}, {7, 9, 23},  {16, 0, 128}, {31, 15, 255}};
  for (const Case& c : cases) {
    screen.set_colors(c.foreground, c.background);
    EXPECT_EQ(screen.textAttribute(), c.attribute) << c.foreground << " on " << c.background;
    EXPECT_EQ(screen.foregroundColor(), c.foreground);
    EXPECT_EQ(screen.backgroundColor(), c.background);
  }
}

TEST_F(TextScreenTest, ClearScreenFillsEveryCellAndKeepsEarlierAttributesOtherwise) {
  screen.set_colors(15, 2);
  screen.clear_screen();
  for (int offset = 0; offset < screen_memory_size; offset += 2) {
    ASSERT_EQ(screen.read_screen_byte(static_cast<std::uint16_t>(offset)), 32);
    ASSERT_EQ(screen.read_screen_byte(static_cast<std::uint16_t>(offset + 1)), 47);
  }
  expect_position(1, 1);

  // New colours apply to later output: the A keeps attribute 7 after the change to 14 on 4.
  screen.set_colors(7, 0);
  screen.print_text("A");
  screen.set_colors(14, 4);
  EXPECT_EQ(attribute_at(1, 1), 7);
}

// A row takes 160 bytes, so offset 160 is the first character of row 2 and 3520 that of row 23.
// Odd offsets hold attributes: writing 161 recolours the A and leaves its character, the output
// position and the current attribute alone.
TEST_F(TextScreenTest, ScreenBytesReadBackAndWriteWithoutMovingTheOutput) {
  screen.set_colors(7, 0);
  screen.clear_screen();
  screen.move_cursor(2, 1);
  screen.print_text("ABC");
  EXPECT_EQ(screen.read_screen_byte(160), 65);
  EXPECT_EQ(screen.read_screen_byte(161), 7);
  screen.write_screen_byte(161, 79);
  screen.write_screen_byte(3520, 32);
  screen.write_screen_byte(3521, 16);
  EXPECT_EQ(screen.read_screen_byte(160), 65);
  EXPECT_EQ(attribute_at(2, 1), 79);
  EXPECT_EQ(attribute_at(23, 1), 16);
  expect_position(2, 4);
  EXPECT_EQ(screen.textAttribute(), 7);
  // Beyond the last cell nothing is reached.
  screen.write_screen_byte(4000, 1);
  screen.write_screen_byte(65535, 1);
  EXPECT_EQ(screen.read_screen_byte(4000), 0);
}

// Even the very last cell can be filled without moving the window, so row 1 keeps its text.
TEST_F(TextScreenTest, Row25IsWrittenWithoutScrolling) {
  screen.clear_screen();
  screen.move_cursor(1, 1);
  screen.print_text("top");
  screen.move_cursor(25, 80);
  screen.print_text("z");
  EXPECT_EQ(row_text(25)[79], 'z');
  EXPECT_EQ(row_text(1).substr(0, 3), "top");
}

TEST_F(TextScreenTest, DisplayCursorHiddenByPositioningAndShownAroundCommands) {
  // Row, column, visibility and shape as the screen finds them on opening. The output starts at
  // that position, and shape 2 has to come back at restore_screen.
  display.set_cursor_found({7, 3, true, 2});
  TextScreen fresh(display);
  fresh.open_screen();
  EXPECT_EQ(fresh.outputRow(), 7);
  EXPECT_EQ(fresh.outputColumn(), 3);
  EXPECT_TRUE(fresh.displayCursor().visible);
  fresh.clear_screen();
  fresh.print_text("hello");
  fresh.flush();
  EXPECT_FALSE(display.shown_cursor().visible);

  // Releasing shows the cursor where the output stands, column 6 after five letters, with shape 0
  // for the command to come.
  fresh.release_screen();
  EXPECT_TRUE(display.released());
  EXPECT_TRUE(display.shown_cursor().visible);
  EXPECT_EQ(display.shown_cursor().row, 1);
  EXPECT_EQ(display.shown_cursor().column, 6);
  EXPECT_EQ(display.shown_cursor().shape, 0);

  display.set_cursor_after_command({12, 40});
  fresh.reclaim_screen();
  EXPECT_EQ(fresh.outputRow(), 12);
  EXPECT_EQ(fresh.outputColumn(), 40);
  EXPECT_FALSE(fresh.displayCursor().visible);

  // A command that ends on row 25 leaves the output on row 24 after a scroll.
  fresh.move_cursor(2, 1);
  fresh.print_text("kept");
  fresh.release_screen();
  display.set_cursor_after_command({25, 10});
  fresh.reclaim_screen();
  EXPECT_EQ(fresh.outputRow(), 24);
  EXPECT_EQ(fresh.outputColumn(), 1);
  EXPECT_EQ(fresh.read_screen_byte(static_cast<std::uint16_t>(cell_offset(1, 1))), 'k');

  fresh.restore_screen();
  EXPECT_TRUE(display.restored());
  EXPECT_TRUE(display.shown_cursor().visible);
  EXPECT_EQ(display.shown_cursor().shape, 2);
  EXPECT_EQ(display.shown_cursor().row, 24);
}

TEST_F(TextScreenTest, ConsoleOutputKeepsCellColoursAndFollowsCarriageReturnAndLineFeed) {
  screen.set_colors(15, 2);
  screen.clear_screen();
  screen.move_cursor(3, 5);
  screen.flush();
  // The text starts from row 3, column 5: the carriage return goes to column 1 and the line feed
  // to row 4. The closing pair leaves row 5, column 1.
  screen.write_console_output("\r\nFile not found\r\n");
  EXPECT_EQ(row_text(4).substr(0, 14), "File not found");
  EXPECT_EQ(attribute_at(4, 1), 47);
  expect_position(5, 1);
  EXPECT_TRUE(screen.displayCursor().visible);

  screen.move_cursor(25, 1);
  screen.print_text("last");
  // A line feed alone keeps the column, so next starts in column 5. On row 25 it scrolls the whole
  // screen, row 25 included, unlike the line end of print_line.
  screen.write_console_output("\nnext");
  EXPECT_EQ(row_text(24).substr(0, 4), "last");
  EXPECT_EQ(row_text(25).substr(0, 8), "    next");
}

}  // namespace
}  // namespace mapbrowser
