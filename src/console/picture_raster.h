// The map picture turned into pixels of a given size: fitted with its aspect kept (square
// pixels) and centred, or a closer look as the view's frame says, every line clipped to the pixels
// before it is stepped along and every room filled row by row within them, so that the work is
// bounded by the pixels and the walls, whatever the coordinates. The same for the screen's cells
// and for an image at a display's own pixel size.
#pragma once

#include <cstddef>
#include <vector>

#include "console/floor_colours.h"
#include "console/map_picture.h"
#include "console/picture_frame.h"

namespace mapbrowser {

// A pixel: the ink drawn on it, over the floor under it.
struct CanvasPixel {
  Ink ink = Ink::none;
  FloorShade floor = no_floor;
  CanvasPixel(Ink inked = Ink::none, FloorShade under = no_floor) : ink(inked), floor(under) {}
  bool operator==(const CanvasPixel&) const = default;
};

class PixelCanvas {
 public:
  PixelCanvas(int width, int height)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * height),
        floors_(pixels_.size(), no_floor) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Ink at(int x, int y) const { return pixels_[index(x, y)]; }
  FloorShade floor_at(int x, int y) const { return floors_[index(x, y)]; }
  CanvasPixel pixel(int x, int y) const { return {at(x, y), floor_at(x, y)}; }
  // Inks a pixel inside the canvas; a pixel keeps the ink that covers the other.
  void put(int x, int y, Ink ink);
  // Lays a floor under the pixels `fromX` to `toX` of row `y`, all inside the canvas; each
  // keeps the floor that covers the other.
  void put_floor(int y, int fromX, int toX, FloorShade floor);
  // The canvas without its first `rows` rows, as many fewer high.
  void drop_top_rows(int rows);

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_;
  int height_;
  std::vector<Ink> pixels_;
  std::vector<FloorShade> floors_;
};

// Draws the picture into a blank canvas. The fit is made to the walls (to the start and the
// sprites when there are no walls) and then taken closer as the frame says; whatever lies
// outside is clipped. Each room's floor is
// filled in its place on the scale of the map's own floors, the walls, the sprites and the start
// drawn over the floors. The start is a small cross with a line in its direction, each sprite
// one pixel.
void rasterise(const MapPicture& picture, PixelCanvas& canvas, const PictureFrame& frame = {});

}  // namespace mapbrowser
