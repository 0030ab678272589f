// A libvterm terminal for the renderer's tests, larger than the screen so that anything drawn
// outside 80 x 25 shows; a display that renders each flush straight into it; and the check that
// the terminal shows exactly screen memory, in the glyphs and colours of a given output mode.
#pragma once

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

#include "console/cp437.h"
#include "console/display.h"
#include "console/text_screen.h"
#include "host/terminal/screen_renderer.h"

namespace mapbrowser::testing {

inline constexpr int ansi_to_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// The PC's own shades of its 16 colours, as 0xRRGGBB.
inline constexpr int pc_shades[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A libvterm terminal larger than the screen, so that anything drawn outside 80 x 25 shows.
class Emulator {
 public:
  // A terminal larger than the screen by default, so that writes beyond it show.
  explicit Emulator(int rows = 30, int columns = 100) : vterm_(vterm_new(rows, columns)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = [](VTermProp property, VTermValue* value, void* user) {
        if (property == VTERM_PROP_CURSORVISIBLE) {
          static_cast<Emulator*>(user)->cursorVisible_ = value->boolean != 0;
        }
        return 1;
      };
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vterm_); }

  void write(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
  static int pc(const VTermColor& colour, int fallback) {
    if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx >= 16) return fallback;
    return ansi_to_pc[colour.indexed.idx & 7] + (colour.indexed.idx & 8);
  }
  // The PC colour whose shade this 24-bit colour is, or -1.
  static int pc_of_shade(const VTermColor& colour) {
    if (!VTERM_COLOR_IS_RGB(&colour)) return -1;
    const int shade = (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
    for (int i = 0; i < 16; ++i) {
      if (pc_shades[i] == shade) return i;
    }
    return -1;
  }
  // The PC colour shown, read as the mode draws it: indexed, or by its shade.
  static int shown(const VTermColor& colour, ColourMode mode) {
    return mode == ColourMode::named ? pc(colour, -1) : pc_of_shade(colour);
  }
  CursorPosition cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return {position.row + 1, position.col + 1};
  }
  bool cursor_visible() const { return cursorVisible_; }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  bool cursorVisible_ = true;
};

// A display that renders each flush straight into the emulator.
class EmulatedDisplay : public Display {
 public:
  explicit EmulatedDisplay(Emulator& emulator, GlyphSet glyphs = GlyphSet::utf8,
                           ColourMode colours = ColourMode::named, bool backColourErase = false)
      : renderer(glyphs, colours, backColourErase), emulator_(emulator) {}
  DisplayCursor open() override { return {}; }
  void flush(const ScreenMemory& memory, const DisplayCursor& cursor) override {
    std::string out;
    renderer.render(memory, cursor, out);
    lastBytes = out.size();
    emulator_.write(out);
  }
  void release(Borrower) override {}
  CursorPosition reclaim() override {
    renderer.invalidate();
    return {};
  }
  void restore(CursorAtEnd) override {}

  ScreenRenderer renderer;
  std::size_t lastBytes = 0;

 private:
  Emulator& emulator_;
};

inline void expect_shows(const Emulator& emulator, const TextScreen& screen,
                         GlyphSet glyphs = GlyphSet::utf8, ColourMode colours = ColourMode::named) {
  const ScreenMemory& memory = screen.screenMemory();
  int mismatches = 0;
  for (int row = 1; row <= screen_rows && mismatches < 5; ++row) {
    for (int column = 1; column <= screen_columns && mismatches < 5; ++column) {
      const int offset = cell_offset(row, column);
      const VTermScreenCell cell = emulator.cell(row, column);
      const char32_t glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
      const char32_t expected = glyphs == GlyphSet::utf8
                                    ? cp437::to_unicode(memory[offset])
                                    : static_cast<char32_t>(cp437::ascii_stand_in(memory[offset]));
      const int foreground = Emulator::shown(cell.fg, colours);
      const int background = Emulator::shown(cell.bg, colours);
      const bool same =
          glyph == expected && foreground == attribute_foreground(memory[offset + 1]) &&
          background == attribute_background(memory[offset + 1]) && cell.attrs.bold == 0;
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << "cell " << row << "," << column << ": byte " << int(memory[offset])
                      << " attribute " << int(memory[offset + 1]) << " shows U+" << std::hex
                      << static_cast<unsigned>(glyph) << std::dec << " fg " << foreground << " bg "
                      << background;
      }
    }
  }
  // Nothing is drawn beside or below the screen.
  EXPECT_EQ(emulator.cell(1, 81).chars[0], 0u);
  EXPECT_EQ(emulator.cell(26, 1).chars[0], 0u);
  const DisplayCursor& cursor = screen.displayCursor();
  EXPECT_EQ(emulator.cursor_visible(), cursor.visible);
  if (cursor.visible) {
    EXPECT_EQ(emulator.cursor(), (CursorPosition{cursor.row, cursor.column}));
  }
}

}  // namespace mapbrowser::testing
