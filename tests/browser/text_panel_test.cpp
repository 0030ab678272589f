// The text panel drawn over the screen: its rows in the help panel's colours, the scroll keys'
// steps as far as the text goes, and row 24's keys, file name and rows shown.
#include "browser/text_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_display.h"
#include "console/pc_colors.h"
#include "console/screen_memory.h"

namespace mapbrowser {
namespace {

std::uint8_t cell_byte(const TextScreen& screen, int row, int column, int attribute = 0) {
  return screen.read_screen_byte(static_cast<std::uint16_t>(cell_offset(row, column) + attribute));
}

std::string row_text(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    text.push_back(static_cast<char>(cell_byte(screen, row, column)));
  }
  return text;
}

std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// Lines "line 1" to "line n", one a row.
std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

class TextPanelTest : public ::testing::Test {
 protected:
  TextPanelTest() {
    for (std::uint16_t offset = 0; offset < screen_memory_size; ++offset) {
      screen.write_screen_byte(offset, offset % 2 == 0 ? 'x' : 0x07);
    }
  }
  MemoryDisplay display;
  TextScreen screen{display};
  TextPanel panel;
};

TEST_F(TextPanelTest, RowsTwoToTwentyTwoInTheHelpPanelsColours) {
  panel.open("first\n\x01\x02\tglyphs\n", "Castle.TXT");
  panel.draw(screen);
  EXPECT_EQ(row_text(screen, 1), std::string(80, 'x'));
  EXPECT_EQ(row_text(screen, 2), padded("first"));
  EXPECT_EQ(row_text(screen, 3), padded("\x01\x02      glyphs"));
  for (int row = 4; row <= 22; ++row) EXPECT_EQ(row_text(screen, row), padded("")) << row;
  for (int row = 2; row <= 22; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(cell_byte(screen, row, column, 1),
                pc_color::attribute(pc_color::blue, pc_color::light_grey))
          << row << "," << column;
    }
  }
  EXPECT_EQ(row_text(screen, 23), std::string(80, 'x'));
  EXPECT_EQ(row_text(screen, 24),
            "  [T/ESC/ENTER] close  Castle.TXT" + std::string(33, ' ') + "rows 1-2 of 2 ");
  // The keys in the help hint's light red, the name and the rows in the details' light grey,
  // the blanks around them as the status rows are.
  const auto attribute_at = [&](int column) { return cell_byte(screen, 24, column, 1); };
  EXPECT_EQ(attribute_at(3), pc_color::attribute(pc_color::light_red, pc_color::blue));
  EXPECT_EQ(attribute_at(23), pc_color::attribute(pc_color::black, pc_color::blue));
  EXPECT_EQ(attribute_at(24), pc_color::attribute(pc_color::light_grey, pc_color::blue));
  EXPECT_EQ(attribute_at(79), pc_color::attribute(pc_color::light_grey, pc_color::blue));
  EXPECT_EQ(attribute_at(80), pc_color::attribute(pc_color::black, pc_color::blue));
}

TEST_F(TextPanelTest, ScrollStepsStopAtEitherEnd) {
  panel.open(numbered_lines(50), "a.txt");
  struct Step {
    int step;
    std::size_t top;
  };
  // Down, Page Down, End, Up, Page Up, Home, and past either end.
  const Step steps[] = {{+1, 1},
                        {+21, 22},
                        {+21, 29},
                        {+1, 29},
                        {-1, 28},
                        {-21, 7},
                        {-21, 0},
                        {-1, 0},
                        {TextPanel::whole_text, 29},
                        {-TextPanel::whole_text, 0}};
  for (const Step& s : steps) {
    panel.scroll(s.step);
    EXPECT_EQ(panel.top(), s.top) << s.step;
  }
  panel.scroll(TextPanel::whole_text);
  panel.draw(screen);
  EXPECT_EQ(row_text(screen, 2), padded("line 30"));
  EXPECT_EQ(row_text(screen, 22), padded("line 50"));
  EXPECT_EQ(row_text(screen, 24).substr(60), "   rows 30-50 of 50 ");
  // A text shorter than the panel does not move.
  panel.open("one\ntwo", "a.txt");
  panel.scroll(+1);
  panel.scroll(TextPanel::whole_text);
  EXPECT_EQ(panel.top(), 0u);
}

TEST_F(TextPanelTest, RowTwentyFourFitsALongNameAndAnEmptyText) {
  panel.open("", std::string(100, 'n') + ".txt");
  panel.draw(screen);
  const std::string row = row_text(screen, 24);
  EXPECT_EQ(row.substr(0, 23), "  [T/ESC/ENTER] close  ");
  EXPECT_EQ(row.substr(23), std::string(46, 'n') + "...  empty ");
  EXPECT_EQ(row_text(screen, 2), padded(""));
}

TEST_F(TextPanelTest, TheNoteOfAMapWithoutAText) {
  TextPanel::draw_no_text_note(screen);
  EXPECT_EQ(row_text(screen, 24),
            std::string(21, 'x') + padded("  No text file for this map").substr(0, 59));
  EXPECT_EQ(cell_byte(screen, 24, 24, 1),
            pc_color::attribute(pc_color::light_grey, pc_color::blue));
}

}  // namespace
}  // namespace mapbrowser
