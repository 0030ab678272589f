// Turns screen memory into the bytes that make a terminal show it: code page 437 glyphs as
// UTF-8 or as ASCII stand-ins, PC colours as the terminal's named colours or as their exact
// shades, and only the cells and colours that changed since the last frame, reached with the
// shortest cursor moves; on a terminal with back-colour erase, runs of blanks in one colour as
// erases. Pure: it writes into a string, never to a device.
#pragma once

#include <string>

#include "console/display.h"
#include "console/screen_memory.h"
#include "host/terminal/terminal_capabilities.h"

namespace mapbrowser {

class ScreenRenderer {
 public:
  explicit ScreenRenderer(GlyphSet glyphs = GlyphSet::utf8, ColourMode colours = ColourMode::named,
                          bool backColourErase = false)
      : glyphs_(glyphs), colours_(colours), erase_(backColourErase) {}

  // Appends to `out` what brings the terminal from the last frame to this one.
  void render(const ScreenMemory& memory, const DisplayCursor& cursor, std::string& out);

  // The terminal's contents, cursor and colours are unknown: the next frame draws every cell.
  void invalidate();

  // Whether the terminal is exactly the screen's 80 x 25: then erases may reach its edges (a
  // whole-screen erase, erases to the ends of rows), since nothing lies beyond the screen.
  void set_screen_fills_terminal(bool fills) { fillsTerminal_ = fills; }

  // The terminal's cells of these rows are unknown (an image was drawn over them): the next
  // frame draws them all again.
  void forget_rows(const ScreenRows& rows) { rowsForgotten_ |= rows; }

  // The terminal's cursor is known to stand here (after a command), shown or not.
  void set_terminal_cursor(int row, int column, bool visible);

  // Rows that the next frames draw as the terminal's own blank rows, in its default colours,
  // whatever their cells hold (the screen's blank rows when it is handed over).
  void set_rows_in_default_colours(const ScreenRows& rows) { defaultRows_ = rows; }

 private:
  void move_to(int row, int column, std::string& out);
  void set_attribute(std::uint8_t attribute, std::string& out);
  void put_cell(const ScreenMemory& memory, int row, int column, std::string& out);
  // How many cells from this one on are blanks in its colour (0 when it is no blank).
  int blank_run(const ScreenMemory& memory, int row, int column) const;
  // Erases the whole terminal in the colour of most of the frame's blanks.
  void erase_screen(const ScreenMemory& memory, std::string& out);
  // Blanks the row in the terminal's default colours.
  void blank_row_in_default_colours(int row, std::string& out);

  GlyphSet glyphs_;
  ColourMode colours_;
  bool erase_;
  bool fillsTerminal_ = false;
  ScreenMemory shown_{};
  bool shownValid_ = false;
  ScreenRows defaultRows_{};            // to be drawn in the default colours
  ScreenRows shownInDefaultColours_{};  // drawn so: shown_ does not tell their cells
  ScreenRows rowsForgotten_{};          // shown_ does not tell what the terminal shows there
  // The terminal's cursor; column 81 means a glyph went into column 80 and the terminal waits
  // to wrap, so only moves from the line start are safe. Row 0: unknown.
  int row_ = 0;
  int column_ = 0;
  int attribute_ = -1;      // the SGR in force as an attribute byte; -1: unknown
  int cursorVisible_ = -1;  // -1: unknown
};

// The SGR parameters of a PC colour as foreground (30-37 or 90-97; 38;2;R;G;B) and as background
// (40-47; 48;2;R;G;B).
std::string sgr_foreground(int colour, ColourMode mode);
std::string sgr_background(int colour, ColourMode mode);
// Both colours of a PC attribute.
std::string sgr_for_attribute(std::uint8_t attribute, ColourMode mode = ColourMode::named);

}  // namespace mapbrowser
