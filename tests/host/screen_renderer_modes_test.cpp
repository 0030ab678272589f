// The renderer's output modes through libvterm: ASCII stand-ins for a locale without UTF-8, the
// PC's exact shades for a terminal with 24-bit colour, and only the colour that changed sent.
#include <gtest/gtest.h>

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
};
constexpr Mode modes[] = {{"UTF-8, named colours", GlyphSet::utf8, ColourMode::named},
                          {"UTF-8, exact shades", GlyphSet::utf8, ColourMode::rgb},
                          {"ASCII, named colours", GlyphSet::ascii, ColourMode::named},
                          {"ASCII, exact shades", GlyphSet::ascii, ColourMode::rgb}};

// Every glyph in every colour pair, then random runs of the screen's operations: after every
// flush the terminal shows screen memory in the mode's glyphs and colours.
TEST(ScreenRendererModes, ShowScreenMemoryInEachMode) {
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    Emulator emulator;
    EmulatedDisplay display(emulator, mode.glyphs, mode.colours);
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

}  // namespace
}  // namespace mapbrowser
