// A room's floor filled into the canvas: its loops as one polygon, inside by the even-odd rule,
// filled row by row between the loops' crossings of each row's pixel centres. The rows and the
// spans are cut to the canvas, so the work is bounded by its rows times the loops' edges and
// by its pixels, wherever the points lie.
#pragma once

#include <cstdint>
#include <span>

#include "console/picture_raster.h"

namespace mapbrowser {

// A point in pixels: pixel centres at whole numbers, 0 to width - 1 across, 0 to height - 1 down.
struct FillPoint {
  double x = 0;
  double y = 0;
};

// Fills the loops of `points` (each ends where `loopEnds` says and closes back to its first
// point) with `floor`. A pixel is inside when its centre is; a centre on a left edge is
// inside and one on a right edge is not, so that rooms side by side share no pixel.
void fill_loops(PixelCanvas& canvas, std::span<const FillPoint> points,
                std::span<const std::uint32_t> loopEnds, FloorShade floor);

}  // namespace mapbrowser
