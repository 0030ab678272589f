// A picture of a text screen: every cell drawn with its glyph from the font, in the 16 PC
// colours, and written as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screenshot/psf_font.h"

namespace mapbrowser::tools {

// What a cell shows: its character and PC colours 0-15.
struct PictureCell {
  char32_t character = U' ';
  int foreground = 7;
  int background = 0;
};

struct Rgb {
  std::uint8_t red, green, blue;
};

// The PC text palette, colour 0 (black) to 15 (white).
Rgb pc_colour(int number);

class ScreenPicture {
 public:
  // A picture of rows x columns cells of the font's size, all blank.
  ScreenPicture(int rows, int columns, const FontStack& font);

  int width() const { return width_; }
  int height() const { return height_; }

  // Draws one cell; rows and columns count from 1. A character that no font has is drawn as
  // a hollow box, so that a gap in the font shows in the picture instead of hiding.
  void draw(int row, int column, const PictureCell& cell);

  Rgb pixel(int x, int y) const;
  // Paints one pixel, as an image over the cells does; outside the picture nothing.
  void set_pixel(int x, int y, Rgb colour);

  // Writes the picture with each pixel made `scale` x `scale` pixels. Throws
  // std::runtime_error when the file cannot be written.
  void write_png(const std::string& path, int scale = 1) const;

 private:
  const FontStack& font_;
  int width_;
  int height_;
  std::vector<std::uint8_t> rgb_;
};

}  // namespace mapbrowser::tools
