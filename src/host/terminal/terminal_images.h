// The map picture as an image for a terminal: the escape sequences of the kitty graphics
// protocol and of sixel graphics for a canvas of pixels, each pixel in its ink's PC colour or,
// where no ink is, its floor's colour, and the one that takes a kitty image away again. Pure:
// it makes strings, never writes them.
#pragma once

#include <cstdint>
#include <string>

#include "console/picture_raster.h"

namespace mapbrowser {

// The ink's PC colour as 0xRRGGBB, the shade the screen's cells have.
std::uint32_t ink_shade(Ink ink);

// The image with this id, placed at the cursor over `columns` x `rows` cells, the cursor left
// where it is: RGB pixels compressed with zlib, in chunks of at most 4,096 bytes; the floors in
// their true colours.
std::string kitty_image(const PixelCanvas& canvas, int id, int columns, int rows);
// Takes the image with this id off the screen and frees its data.
std::string kitty_delete(int id);

// The image as sixels at the cursor, one to one, every pixel of the canvas painted (black
// where nothing is drawn) and nothing below its last row. Sixteen colour registers at most, as
// the terminals with the fewest have: the inks', and the floors' true colours in steps.
std::string sixel_image(const PixelCanvas& canvas);

}  // namespace mapbrowser
