// The rasteriser: the frame's fit from map coordinates to pixel centres, the rooms' floors filled
// in those coordinates, lines clipped to the canvas in them (Liang-Barsky) and then stepped pixel
// by pixel between whole pixels.
#include "console/picture_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "console/room_fill.h"

namespace mapbrowser {
namespace {

// Cuts the line from `a` to `b` to the canvas's pixels, each reaching half a pixel around its
// centre (so that a line the fit puts on an edge stays in, whatever the rounding); false when
// nothing is left.
bool clip(PixelPoint& a, PixelPoint& b, int width, int height) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double enter = 0;
  double leave = 1;
  // Each edge as p * t <= q for the part of the line inside it.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x + 0.5, (width - 0.5) - a.x, a.y + 0.5, (height - 0.5) - a.y};
  for (int edge = 0; edge < 4; ++edge) {
    if (p[edge] == 0) {
      if (q[edge] < 0) return false;
      continue;
    }
    const double t = q[edge] / p[edge];
    if (p[edge] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  if (enter > leave) return false;
  b = {a.x + leave * dx, a.y + leave * dy};
  a = {a.x + enter * dx, a.y + enter * dy};
  return true;
}

int pixel_of(double coordinate, int size) {
  return std::clamp(static_cast<int>(std::lround(coordinate)), 0, size - 1);
}

void draw_line(PixelCanvas& canvas, PixelPoint a, PixelPoint b, Ink ink) {
  if (!clip(a, b, canvas.width(), canvas.height())) return;
  int x = pixel_of(a.x, canvas.width());
  int y = pixel_of(a.y, canvas.height());
  const int endX = pixel_of(b.x, canvas.width());
  const int endY = pixel_of(b.y, canvas.height());
  const int dx = std::abs(endX - x);
  const int dy = -std::abs(endY - y);
  const int stepX = x < endX ? 1 : -1;
  const int stepY = y < endY ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    canvas.put(x, y, ink);
    if (x == endX && y == endY) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

// A square of pixels around a point, when its centre lies on the canvas.
void draw_dot(PixelCanvas& canvas, PixelPoint centre, int radius, Ink ink) {
  const double x = std::round(centre.x);
  const double y = std::round(centre.y);
  if (x < 0 || y < 0 || x > canvas.width() - 1 || y > canvas.height() - 1) return;
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      canvas.put(static_cast<int>(x) + dx, static_cast<int>(y) + dy, ink);
    }
  }
}

void draw_start(PixelCanvas& canvas, const PixelFit& fit, const PictureStart& start) {
  const PixelPoint at = fit(start.at);
  const double x = std::round(at.x);
  const double y = std::round(at.y);
  if (x < 0 || y < 0 || x > canvas.width() - 1 || y > canvas.height() - 1) return;
  const int shorter = std::min(canvas.width(), canvas.height());
  const double arm = std::max(1, shorter / 42);
  const double length = std::max(3, shorter / 10);
  draw_line(canvas, {x - arm, y}, {x + arm, y}, Ink::start);
  draw_line(canvas, {x, y - arm}, {x, y + arm}, Ink::start);
  const double turn = (start.angle & 2047) * (2 * std::numbers::pi / 2048);
  draw_line(canvas, {x, y}, {x + length * std::cos(turn), y + length * std::sin(turn)}, Ink::start);
}

// Each room's floor in its place on the scale that the map's own lowest and highest floors span.
void fill_rooms(PixelCanvas& canvas, const PixelFit& fit, const std::vector<PictureRoom>& rooms) {
  if (rooms.empty()) return;
  const auto [highest, lowest] = std::minmax_element(
      rooms.begin(), rooms.end(),
      [](const PictureRoom& a, const PictureRoom& b) { return a.floorHeight < b.floorHeight; });
  std::vector<FillPoint> points;
  for (const PictureRoom& room : rooms) {
    points.clear();
    for (const MapPoint& point : room.points) {
      const PixelPoint at = fit(point);
      points.push_back({at.x, at.y});
    }
    fill_loops(
        canvas, points, room.loopEnds,
        floor_shade(room.floorHeight, lowest->floorHeight, highest->floorHeight, room.holdsStart));
  }
}

}  // namespace

void PixelCanvas::put(int x, int y, Ink ink) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Ink& pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
  pixel = std::max(pixel, ink);
}

void PixelCanvas::put_floor(int y, int fromX, int toX, FloorShade floor) {
  const auto row = floors_.begin() + static_cast<std::ptrdiff_t>(index(0, y));
  for (auto pixel = row + fromX; pixel <= row + toX; ++pixel) *pixel = std::max(*pixel, floor);
}

void PixelCanvas::drop_top_rows(int rows) {
  rows = std::clamp(rows, 0, height_);
  const auto cut = static_cast<std::ptrdiff_t>(rows) * width_;
  pixels_.erase(pixels_.begin(), pixels_.begin() + cut);
  floors_.erase(floors_.begin(), floors_.begin() + cut);
  height_ -= rows;
}

void rasterise(const MapPicture& picture, PixelCanvas& canvas, const PictureFrame& frame) {
  if (canvas.width() <= 0 || canvas.height() <= 0) return;
  const std::optional<PictureBounds> bounds = picture_bounds(picture);
  if (!bounds) return;
  const PixelFit fit(*bounds, frame, canvas.width(), canvas.height());
  fill_rooms(canvas, fit, picture.rooms);
  const int dotRadius = std::min(canvas.width(), canvas.height()) / 160;
  for (const MapPoint& sprite : picture.sprites) {
    draw_dot(canvas, fit(sprite), dotRadius, Ink::sprite);
  }
  for (const PictureLine& wall : picture.walls) {
    draw_line(canvas, fit(wall.from), fit(wall.to), wall.ink);
  }
  if (picture.start) draw_start(canvas, fit, *picture.start);
}

}  // namespace mapbrowser
