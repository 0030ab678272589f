// The map picture turned into pixels of a given size: fitted with its aspect kept (square
// pixels) and centred, every line clipped to the pixels before it is stepped along, so that the
// work is bounded by the pixels, whatever the coordinates. The same for the screen's cells and
// for an image at a display's own pixel size.
#pragma once

#include <cstddef>
#include <vector>

#include "console/map_picture.h"

namespace mapbrowser {

class PixelCanvas {
 public:
  PixelCanvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Ink at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  // Inks a pixel inside the canvas; a pixel keeps the ink that covers the other.
  void put(int x, int y, Ink ink);

 private:
  int width_;
  int height_;
  std::vector<Ink> pixels_;
};

// Draws the picture into a blank canvas. The fit is made to the walls (to the start and the
// sprites when there are no walls); whatever lies outside is clipped. The start is a small cross
// with a line in its direction, each sprite one pixel.
void rasterise(const MapPicture& picture, PixelCanvas& canvas);

}  // namespace mapbrowser
