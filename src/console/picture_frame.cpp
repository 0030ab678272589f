// The frame's steps and the fit: the centre is kept apart from the scale, so that a zoom leaves
// the point at the middle of the pixels where it is.
#include "console/picture_frame.h"

#include <algorithm>
#include <limits>

namespace mapbrowser {
namespace {

// Turns a picture's extent and the user's view into a scale and offsets in pixels. picture_bounds
// gives the box, PictureFrame keeps the zoom and an optional centre, and PixelFit combines both
// with the pixel size. While no centre is set, the middle of the box stands in for it. pan builds
// a PixelFit from its own frame, so its steps follow the current zoom.
struct Extent {
  // The sides start inside out, so the first point taken sets all four and empty() holds until
  // then.
  std::int64_t minX = std::numeric_limits<std::int64_t>::max();
  std::int64_t minY = std::numeric_limits<std::int64_t>::max();
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
  std::int64_t maxY = std::numeric_limits<std::int64_t>::min();
  bool empty() const { return minX > maxX; }
  void take(MapPoint point) {
    minX = std::min<std::int64_t>(minX, point.x);
    minY = std::min<std::int64_t>(minY, point.y);
    maxX = std::max<std::int64_t>(maxX, point.x);
    maxY = std::max<std::int64_t>(maxY, point.y);
  }
};

MapPlace middle_of(const PictureBounds& bounds) {
  return {static_cast<double>(bounds.minX) + static_cast<double>(bounds.maxX - bounds.minX) / 2,
          static_cast<double>(bounds.minY) + static_cast<double>(bounds.maxY - bounds.minY) / 2};
}

}  // namespace

std::optional<PictureBounds> picture_bounds(const MapPicture& picture) {
  Extent extent;
  for (const PictureLine& wall : picture.walls) {
    extent.take(wall.from);
    extent.take(wall.to);
  }
  // The start and sprites count only when there are no walls; otherwise they never widen the box.
  if (extent.empty()) {
    if (picture.start) extent.take(picture.start->at);
    for (const MapPoint& sprite : picture.sprites) extent.take(sprite);
  }
  if (extent.empty()) return std::nullopt;
  return PictureBounds{extent.minX, extent.minY, extent.maxX, extent.maxY};
}

void PictureFrame::zoom_in() {
  zoom_ = std::min(zoom_ * 2, max_zoom);
}

void PictureFrame::zoom_out() {
  // Integer halving would turn 1 into 0 and with it the scale.
  zoom_ = std::max(zoom_ / 2, 1);
}

void PictureFrame::fit() {
  *this = {};
}

void PictureFrame::pan(const PictureBounds& bounds, int across, int down, int width, int height) {
  const double scale = PixelFit(bounds, *this, width, height).scale();
  if (scale <= 0) return;  // one point: nothing to move over
  MapPlace centre = centre_.value_or(middle_of(bounds));
  // A quarter of the visible span: 101 pixels at scale 2 show 50 units, so a step is 12.5.
  centre.x += across * ((width - 1) / scale / 4);
  centre.y += down * ((height - 1) / scale / 4);
  centre.x =
      std::clamp(centre.x, static_cast<double>(bounds.minX), static_cast<double>(bounds.maxX));
  centre.y =
      std::clamp(centre.y, static_cast<double>(bounds.minY), static_cast<double>(bounds.maxY));
  centre_ = centre;
}

PixelFit::PixelFit(const PictureBounds& bounds, const PictureFrame& frame, int width, int height)
    : minX_(bounds.minX), minY_(bounds.minY) {
  const auto spanX = static_cast<double>(bounds.maxX - bounds.minX);
  const auto spanY = static_cast<double>(bounds.maxY - bounds.minY);
  const double room = std::numeric_limits<double>::infinity();
  // Pixels run from 0 to width - 1, so a span of 100 in 101 pixels has scale 1. A flat axis gives
  // infinity, which leaves the choice to the other axis.
  const double across = spanX > 0 ? (width - 1) / spanX : room;
  const double down = spanY > 0 ? (height - 1) / spanY : room;
  scale_ = std::min(across, down);
  if (scale_ == room) scale_ = 0;  // one point: it goes to the middle
  scale_ *= frame.zoom();
  const MapPlace centre = frame.centre().value_or(middle_of(bounds));
  // Makes (centre - min) * scale + offset the middle pixel: with width 101, scale 2 and a centre
  // 50 past minX, the offset is 50 - 100 = -50.
  offsetX_ = static_cast<double>(width - 1) / 2 - (centre.x - static_cast<double>(minX_)) * scale_;
  offsetY_ = static_cast<double>(height - 1) / 2 - (centre.y - static_cast<double>(minY_)) * scale_;
}

}  // namespace mapbrowser
