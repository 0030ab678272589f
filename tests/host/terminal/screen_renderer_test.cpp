// The renderer checked through a real terminal emulator: what it writes goes into libvterm, and
// every cell that libvterm then shows must be the glyph and the colours of screen memory.
#include "host/terminal/screen_renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "console/cp437.h"
#include "console/text_screen.h"
#include "support/vterm_emulator.h"

namespace mapbrowser {
namespace {

using testing::EmulatedDisplay;
using testing::Emulator;
using testing::expect_shows;

TEST(ScreenRenderer, EveryGlyphAndColourPair) {
  Emulator emulator;
  EmulatedDisplay display(emulator);
  TextScreen screen(display);
  for (int i = 0; i < 256; ++i) {
    screen.write_screen_byte(static_cast<std::uint16_t>(2 * i), static_cast<std::uint8_t>(i));
    screen.write_screen_byte(static_cast<std::uint16_t>(2 * i + 1),
                             static_cast<std::uint8_t>(i & 0x7F));
  }
  screen.flush();
  expect_shows(emulator, screen);
}

// Random runs of the text screen's operations, flushed now and then: after every flush the
// terminal shows exactly screen memory, whatever was sent before.
TEST(ScreenRenderer, RandomOperationsStayInStep) {
  Emulator emulator;
  EmulatedDisplay display(emulator);
  TextScreen screen(display);
  std::mt19937 random(437);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  screen.open_screen();
  for (int step = 0; step < 1500; ++step) {
    switch (pick(0, 7)) {
      case 0:
        screen.set_colors(pick(0, 15), pick(0, 7));
        break;
      case 1:
        screen.move_cursor(pick(1, 25), pick(1, 80));
        break;
      case 2:
      case 3: {
        std::string text(static_cast<std::size_t>(pick(0, 30)), ' ');
        for (char& c : text) c = static_cast<char>(pick(32, 255));
        screen.print_text(text);
        break;
      }
      case 4:
        screen.print_line(std::string(static_cast<std::size_t>(pick(0, 3)), 'x'));
        break;
      case 5:
        screen.write_screen_byte(static_cast<std::uint16_t>(pick(0, 3999)),
                                 static_cast<std::uint8_t>(pick(0, 127)));
        break;
      case 6:
        if (pick(0, 20) == 0) screen.clear_screen();
        break;
      case 7:
        screen.flush();
        expect_shows(emulator, screen);
        if (HasFailure()) return;
        break;
    }
  }
  // A full repaint after a command, over whatever the command left.
  emulator.write("\x1b[1;7;34mjunk\r\n\x1b[44mmore");
  screen.release_screen();
  screen.reclaim_screen();
  screen.flush();
  expect_shows(emulator, screen);
}

TEST(ScreenRenderer, SendsOnlyWhatChanged) {
  Emulator emulator;
  EmulatedDisplay display(emulator);
  TextScreen screen(display);
  screen.set_colors(7, 1);
  screen.clear_screen();
  screen.flush();
  const std::size_t full = display.lastBytes;
  EXPECT_GT(full, 2000u);

  screen.flush();
  EXPECT_EQ(display.lastBytes, 0u) << "an unchanged screen sends nothing";

  screen.write_screen_byte(cell_offset(12, 40), 'A');
  screen.flush();
  EXPECT_LE(display.lastBytes, 10u) << "one changed cell: a move and a glyph";

  // A row of text in one colour: one move, one colour change, the glyphs.
  screen.set_colors(14, 4);
  screen.move_cursor(5, 10);
  screen.print_text("Hello, world");
  screen.flush();
  EXPECT_LE(display.lastBytes, 12u + 8 + 12);
  // The highlight of a slot: attributes only, glyphs rewritten in the new colours.
  for (int column = 1; column <= 16; ++column) {
    screen.write_screen_byte(static_cast<std::uint16_t>(cell_offset(3, column) + 1), 79);
  }
  screen.flush();
  EXPECT_LE(display.lastBytes, 16u + 6 + 12);
  expect_shows(emulator, screen);
}

// Rows an image was drawn over are drawn again, whole, at the next frame; the other rows, whose
// cells the image still covers, are left alone.
TEST(ScreenRenderer, ForgottenRowsAloneAreDrawnAgain) {
  Emulator emulator;
  EmulatedDisplay display(emulator);
  TextScreen screen(display);
  screen.clear_screen();
  screen.move_cursor(2, 1);
  screen.print_text("under the image");
  screen.move_cursor(24, 1);
  screen.print_text("status row");
  screen.flush();
  // What the image left in the terminal's cells of rows 2 and 24.
  emulator.write("\x1b[2;1H#######\x1b[24;1H#######");
  ScreenRows below;
  below.set(22).set(23).set(24);
  display.renderer.forget_rows(below);
  screen.flush();
  EXPECT_EQ(emulator.cell(24, 1).chars[0], static_cast<std::uint32_t>('s'));
  EXPECT_EQ(emulator.cell(2, 1).chars[0], static_cast<std::uint32_t>('#'));
  // Forgotten once: the frame after sends nothing.
  screen.flush();
  EXPECT_EQ(display.lastBytes, 0u);
}

TEST(ScreenRenderer, ColoursAsAnsi) {
  struct Case {
    int attribute;
    const char* sgr;
  };
  const Case cases[] = {{0x07, "37;40"}, {0x01, "34;40"}, {0x04, "31;40"}, {0x06, "33;40"},
                        {0x0F, "97;40"}, {0x09, "94;40"}, {0x4F, "97;41"}, {0x10, "30;44"},
                        {0x5E, "93;45"}, {0x30, "30;46"}, {0x0C, "91;40"}, {0x08, "90;40"}};
  for (const Case& c : cases) {
    EXPECT_EQ(sgr_for_attribute(static_cast<std::uint8_t>(c.attribute)), c.sgr) << c.attribute;
  }
}

}  // namespace
}  // namespace mapbrowser
