// A map seen from above, as rooms, line segments and points in the map's own coordinates (y
// grows down the screen): what the map view draws, in cells and, where a display can, as an
// image.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/pc_colors.h"

namespace mapbrowser {

// What a pixel of the drawing shows, in the order in which one covers another where they meet.
enum class Ink : std::uint8_t { none, sprite, two_sided_wall, solid_wall, start };

// The PC colour each ink is drawn in: sprites dim, walls between two sectors red, solid walls
// white, the start yellow.
constexpr int ink_colour(Ink ink) {
  constexpr int colours[] = {pc_color::black, pc_color::dark_grey, pc_color::red, pc_color::white,
                             pc_color::yellow};
  return colours[static_cast<int>(ink)];
}

struct MapPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const MapPoint&) const = default;
};

struct PictureLine {
  MapPoint from;
  MapPoint to;
  Ink ink = Ink::solid_wall;
  bool operator==(const PictureLine&) const = default;
};

// Where the player starts and which way he looks: 2,048 units a full turn, 0 along +x, 512
// along +y.
struct PictureStart {
  MapPoint at;
  std::uint16_t angle = 0;
  bool operator==(const PictureStart&) const = default;
};

// A room's floor: the area inside its loops of walls, where a point lies inside when a ray from
// it crosses the loops an odd number of times (a loop inside another is a hole: a pillar). Each
// loop is its points in order, closed from its last point back to its first.
struct PictureRoom {
  std::vector<MapPoint> points;         // the loops one after another
  std::vector<std::uint32_t> loopEnds;  // where each loop's points end
  std::int32_t floorHeight = 0;         // the map's floor z: larger is lower
  bool holdsStart = false;              // the start lies on this floor
  bool operator==(const PictureRoom&) const = default;
};

struct MapPicture {
  std::vector<PictureRoom> rooms;
  std::vector<PictureLine> walls;
  std::vector<MapPoint> sprites;
  std::optional<PictureStart> start;
  bool operator==(const MapPicture&) const = default;
};

}  // namespace mapbrowser
