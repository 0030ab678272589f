// Which part of a map picture is drawn: the whole map fitted to the pixels with its aspect kept,
// or a closer look, up to max_zoom times, around a point of the map that the user moves; and the
// one mapping from map coordinates to pixels that follows from it, for every canvas size.
#pragma once

#include <cstdint>
#include <optional>

#include "console/map_picture.h"

namespace mapbrowser {

// The smallest rectangle around what the fit is made to, in 64 bits so that spans of the full
// 32-bit range do not overflow.
struct PictureBounds {
  std::int64_t minX = 0;
  std::int64_t minY = 0;
  std::int64_t maxX = 0;
  std::int64_t maxY = 0;
  bool operator==(const PictureBounds&) const = default;
};

// Around the walls, or the start and the sprites when there are no walls; none when the
// picture holds nothing.
std::optional<PictureBounds> picture_bounds(const MapPicture& picture);

// A point of the map in map units, fractions kept: a step of the view may be less than a unit.
struct MapPlace {
  double x = 0;
  double y = 0;
  bool operator==(const MapPlace&) const = default;
};

inline constexpr int max_zoom = 16;

class PictureFrame {
 public:
  // How many times closer than the fit: 1, 2, 4, 8 or 16.
  int zoom() const { return zoom_; }
  // The map point at the middle of the pixels; none while it is the middle of the bounds.
  const std::optional<MapPlace>& centre() const { return centre_; }

  // Twice as close or twice as far, around the centre, within 1 and max_zoom.
  void zoom_in();
  void zoom_out();
  // The whole map again, about its middle.
  void fit();
  // Moves the centre a quarter of what a canvas of `width` x `height` pixels shows, `across`
  // and `down` quarters (negative: left and up), held within the bounds so that some of the
  // map always stays in view.
  void pan(const PictureBounds& bounds, int across, int down, int width, int height);

  bool operator==(const PictureFrame&) const = default;

 private:
  int zoom_ = 1;
  std::optional<MapPlace> centre_;
};

struct PixelPoint {
  double x = 0;
  double y = 0;
};

// From map coordinates to pixel centres of a `width` x `height` canvas, 0 to width - 1 across
// and 0 to height - 1 down: the bounds fitted and centred, then the frame's zoom about its
// centre.
class PixelFit {
 public:
  PixelFit(const PictureBounds& bounds, const PictureFrame& frame, int width, int height);
  PixelPoint operator()(MapPoint point) const {
    return {offsetX_ + static_cast<double>(point.x - minX_) * scale_,
            offsetY_ + static_cast<double>(point.y - minY_) * scale_};
  }
  // Pixels a map unit.
  double scale() const { return scale_; }

 private:
  std::int64_t minX_;
  std::int64_t minY_;
  double scale_ = 0;
  double offsetX_ = 0;
  double offsetY_ = 0;
};

}  // namespace mapbrowser
