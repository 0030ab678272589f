// The tests' way back from a terminal's image sequences to pixels: the kitty graphics
// protocol's chunks (base64 of zlib-compressed RGB) and sixel graphics (colour registers, runs,
// bands of six rows), each pixel as 0xRRGGBB, -1 where the image leaves a pixel untouched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/picture_raster.h"

namespace mapbrowser::testing {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::int32_t> pixels;  // row by row
  std::string keys;                  // kitty: the keys of the first chunk ("a=T,f=24,...")
  std::int32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The first kitty image transmitted in `output` (a=T), from all its chunks; width 0 when none.
DecodedImage decode_kitty(std::string_view output);

// The first sixel image in `output`; width 0 when none.
DecodedImage decode_sixel(std::string_view output);

// Each pixel as the ink whose shade is nearest (sixel's colours are given in percent), -1 for
// an untouched one; and the canvas's own inks in the same order.
std::vector<int> inks_of(const DecodedImage& image);
std::vector<int> inks_of(const PixelCanvas& canvas);

}  // namespace mapbrowser::testing
