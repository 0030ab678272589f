// The renderer's output modes through libvterm: ASCII stand-ins for a locale without UTF-8, the
// PC's exact shades for a terminal with 24-bit colour, and only the colour that changed sent.
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>

#include "console/text_screen.h"
#include "host/terminal/screen_renderer.h"
#include "support/vterm_emulator.h"

namespace mapbrowser {
namespace {

using testing::EmulatedDisplay;
using testing::Emulator;
using testing::expect_shows;

struct Mode {
  const char* name;
  GlyphSet glyphs;
  ColourMode colours;
  bool backColourErase = false;
  bool fillsTerminal = false;  // whole-screen erases and erases to the row ends too
};
constexpr Mode modes[] = {
    {"UTF-8, named colours", GlyphSet::utf8, ColourMode::named},
    {"UTF-8, exact shades", GlyphSet::utf8, ColourMode::rgb},
    {"ASCII, named colours", GlyphSet::ascii, ColourMode::named},
    {"ASCII, exact shades", GlyphSet::ascii, ColourMode::rgb},
    {"UTF-8, named colours, blanks erased", GlyphSet::utf8, ColourMode::named, true},
    {"ASCII, exact shades, blanks erased", GlyphSet::ascii, ColourMode::rgb, true},
    {"UTF-8, named colours, blanks erased to the edges", GlyphSet::utf8, ColourMode::named, true,
     true}};

// Every glyph in every colour pair, then random runs of the screen's operations: after every
// flush the terminal shows screen memory in the mode's glyphs and colours.
TEST(ScreenRendererModes, ShowScreenMemoryInEachMode) {
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    Emulator emulator;
    EmulatedDisplay display(emulator, mode.glyphs, mode.colours, mode.backColourErase);
    display.renderer.set_screen_fills_terminal(mode.fillsTerminal);
    TextScreen screen(display);
    std::string sent;
    auto flush = [&] {
      std::string out;
      display.renderer.render(screen.screenMemory(), screen.displayCursor(), out);
      emulator.write(out);
      sent += out;
    };
    for (int i = 0; i < 2000; ++i) {
      screen.write_screen_byte(static_cast<std::uint16_t>(2 * i), static_cast<std::uint8_t>(i));
      screen.write_screen_byte(static_cast<std::uint16_t>(2 * i + 1),
                               static_cast<std::uint8_t>((i * 7) & 0x7F));
    }
    flush();
    expect_shows(emulator, screen, mode.glyphs, mode.colours);
    std::mt19937 random(1036);
    auto pick = [&random](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int step = 0; step < 400 && !HasFailure(); ++step) {
      screen.set_colors(pick(0, 15), pick(0, 7));
      screen.move_cursor(pick(1, 25), pick(1, 80));
      std::string text(static_cast<std::size_t>(pick(0, 12)), ' ');
      for (char& c : text) c = static_cast<char>(pick(1, 255));
      screen.print_text(text);
      // Runs of blanks, some to the end of a row, some over the next rows.
      if (pick(0, 2) == 0)
        screen.print_text(std::string(static_cast<std::size_t>(pick(1, 120)), ' '));
      if (pick(0, 30) == 0) screen.clear_screen();
      // Attributes written straight into memory, the blink bit among them.
      screen.write_screen_byte(static_cast<std::uint16_t>(2 * pick(0, 1999) + 1),
                               static_cast<std::uint8_t>(pick(0, 255)));
      if (step % 5 == 0) {
        flush();
        expect_shows(emulator, screen, mode.glyphs, mode.colours);
      }
    }
    if (mode.glyphs == GlyphSet::ascii) {
      EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
      })) << "a byte beyond ASCII was sent";
    }
  }
}

// Rows handed over blank go in the terminal's own colours, in every mode, and only those; drawn
// in screen memory's colours again once they are no longer handed over.
TEST(ScreenRendererModes, RowsHandedOverBlankInTheTerminalsOwnColours) {
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    Emulator emulator;
    EmulatedDisplay display(emulator, mode.glyphs, mode.colours, mode.backColourErase);
    display.renderer.set_screen_fills_terminal(mode.fillsTerminal);
    TextScreen screen(display);
    screen.set_colors(15, 1);
    screen.print_line("drawn on row 1");
    screen.set_colors(7, 0);
    screen.flush();
    ScreenRows handedOver;
    for (int row = 3; row <= screen_rows; ++row) handedOver.set(static_cast<std::size_t>(row - 1));
    display.renderer.set_rows_in_default_colours(handedOver);
    screen.flush();
    for (int row = 1; row <= screen_rows; ++row) {
      const VTermScreenCell cell = emulator.cell(row, 40);
      EXPECT_EQ(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) != 0, row >= 3) << row;
      const std::uint32_t first = emulator.cell(row, 1).chars[0];
      EXPECT_TRUE(row == 1 ? first == U'd' : first == 0 || first == U' ') << row;
    }
    EXPECT_EQ(emulator.cell(3, 100).chars[0], 0u) << "an erase beyond the screen";
    display.renderer.set_rows_in_default_colours({});
    screen.flush();
    expect_shows(emulator, screen, mode.glyphs, mode.colours);
  }
}

// A cell recoloured from one attribute to another: the move to it, the SGR of what changed, the
// glyph. The blink bit alone changes nothing shown, so no SGR at all.
TEST(ScreenRendererModes, SendOnlyTheColourThatChanged) {
  struct Case {
    ColourMode colours;
    int from, to;
    const char* sgr;
  };
  const Case cases[] = {
      {ColourMode::named, 0x17, 0x1F, "\x1b[97m"},
      {ColourMode::named, 0x17, 0x47, "\x1b[41m"},
      {ColourMode::named, 0x17, 0x4F, "\x1b[97;41m"},
      {ColourMode::named, 0x17, 0x97, ""},
      {ColourMode::rgb, 0x17, 0x1B, "\x1b[38;2;85;255;255m"},
      {ColourMode::rgb, 0x17, 0x67, "\x1b[48;2;170;85;0m"},
      {ColourMode::rgb, 0x07, 0x1E, "\x1b[38;2;255;255;85;48;2;0;0;170m"},
      {ColourMode::rgb, 0x70, 0xF0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    ScreenRenderer renderer(GlyphSet::utf8, c.colours);
    ScreenMemory memory{};
    for (int offset = 0; offset < screen_memory_size; offset += 2) {
      memory[offset] = ' ';
      memory[offset + 1] = static_cast<std::uint8_t>(c.from);
    }
    memory[0] = 'A';
    const DisplayCursor hidden{1, 1, false, 0};
    std::string out;
    renderer.render(memory, hidden, out);
    memory[1] = static_cast<std::uint8_t>(c.to);
    out.clear();
    renderer.render(memory, hidden, out);
    EXPECT_EQ(out, std::string("\x1b[H") + c.sgr + "A");
  }
}

TEST(ScreenRendererModes, TheSixteenColoursByTheirShades) {
  const char* expected[16] = {"0;0;0",     "0;0;170",    "0;170;0",    "0;170;170",
                              "170;0;0",   "170;0;170",  "170;85;0",   "170;170;170",
                              "85;85;85",  "85;85;255",  "85;255;85",  "85;255;255",
                              "255;85;85", "255;85;255", "255;255;85", "255;255;255"};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(sgr_foreground(colour, ColourMode::rgb), std::string("38;2;") + expected[colour]);
    if (colour < 8) {
      EXPECT_EQ(sgr_background(colour, ColourMode::rgb), std::string("48;2;") + expected[colour]);
    }
  }
}

// A screen in one colour with a line of text, as before a search, and then a page: the blanks
// go as erases where the terminal has back-colour erase, and as spaces where not, with the same
// screen. On a terminal wider and taller than the screen the erases stop at its edges.
TEST(ScreenRendererModes, BlanksInOneColourGoAsErasesWhereTheTerminalHasThem) {
  struct Case {
    const char* what;
    bool erase;
    bool fillsTerminal;
    std::size_t searchBytes;  // at most, or (erase false) more than
    std::size_t pageBytes;
  };
  const Case cases[] = {{"spaces", false, false, 2000, 0},
                        {"erases, terminal larger than the screen", true, false, 250, 250},
                        {"erases, terminal of the screen's size", true, true, 60, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Emulator emulator = c.fillsTerminal ? Emulator(25, 80) : Emulator();
    if (!c.fillsTerminal) emulator.write("\x1b[1;90Hbeside\x1b[27;1Hbelow");
    EmulatedDisplay display(emulator, GlyphSet::utf8, ColourMode::named, c.erase);
    display.renderer.set_screen_fills_terminal(c.fillsTerminal);
    TextScreen screen(display);
    screen.set_colors(14, 4);
    screen.clear_screen();
    screen.move_cursor(12, 28);
    screen.print_line("Searching for map files...");
    screen.flush();
    expect_shows(emulator, screen);
    if (c.erase) {
      EXPECT_LE(display.lastBytes, c.searchBytes);
    } else {
      EXPECT_GT(display.lastBytes, c.searchBytes);
    }
    if (!c.fillsTerminal) {
      EXPECT_EQ(emulator.cell(1, 90).chars[0], static_cast<uint32_t>('b'));
      EXPECT_EQ(emulator.cell(27, 1).chars[0], static_cast<uint32_t>('b'));
    }

    // The page: black rows, a green title, blue status rows, drawn over a command's output.
    screen.release_screen();
    emulator.write("\x1b[0mcommand output\r\n");
    screen.reclaim_screen();
    screen.set_colors(7, 0);
    screen.clear_screen();
    screen.set_colors(15, 2);
    screen.print_text(std::string(80, ' '));
    screen.set_colors(7, 0);
    for (int offset = 3520; offset < 3840; offset += 2) {
      screen.write_screen_byte(static_cast<std::uint16_t>(offset), ' ');
      screen.write_screen_byte(static_cast<std::uint16_t>(offset + 1), 16);
    }
    screen.flush();
    expect_shows(emulator, screen);
    if (c.erase) {
      EXPECT_LE(display.lastBytes, c.pageBytes);
    }
  }
}

}  // namespace
}  // namespace mapbrowser
