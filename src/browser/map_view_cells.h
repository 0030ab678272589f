// The map picture in the screen's cells: each cell two pixels, its upper one and its lower one,
// shown by the half blocks of code page 437.
#pragma once

#include <cstdint>

#include "console/picture_raster.h"
#include "console/text_screen.h"

namespace mapbrowser {

// The rows of the screen that the map view covers, and its pixels in cells.
inline constexpr int view_first_row = 2;
inline constexpr int view_last_row = 22;
inline constexpr int view_pixel_width = screen_columns;
inline constexpr int view_pixel_height = 2 * (view_last_row - view_first_row + 1);

struct ViewCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0;
  bool operator==(const ViewCell&) const = default;
};

// The cell for two pixels, each in its ink's colour or, where no ink is, its floor's. One pixel
// on black is the half block of its own colour. Otherwise the upper half block shows the upper
// pixel in the foreground over the lower one in the background; an attribute has no bright
// backgrounds, so a bright lower pixel under a black or dark upper one takes the lower half
// block instead, and where neither order can show both, the pixel that covers the other (an ink
// covers a floor) fills the cell.
ViewCell view_cell(CanvasPixel upper, CanvasPixel lower);

// Draws the canvas (view_pixel_width x view_pixel_height) over the view's rows in screen memory.
void draw_view_cells(const PixelCanvas& canvas, TextScreen& screen);

}  // namespace mapbrowser
