// The rasteriser on canvases of the map view's size and others: the fit with the aspect kept
// and centred, clipping at the 32-bit limits, which ink covers which, the start's mark, the
// rooms' floors under the walls.
#include "console/picture_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace mapbrowser {
namespace {

// The canvas as rows of characters: '.' nothing, 's' sprite, 'r' two-sided, 'W' solid, 'Y' start;
// where no ink is, a floor from '1' (the map's lowest) to '9' (its highest), and from 'a' to 'i'
// in the start's room.
std::string picture_of(const PixelCanvas& canvas) {
  constexpr char marks[] = {'.', 's', 'r', 'W', 'Y'};
  std::string text;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const FloorShade floor = canvas.floor_at(x, y);
      if (canvas.at(x, y) != Ink::none || floor == no_floor) {
        text += marks[static_cast<int>(canvas.at(x, y))];
      } else {
        const int step = ((floor & 0x7F) - 1) * 8 / (floor_top - 1);
        text += static_cast<char>((floor >= start_room ? 'a' : '1') + step);
      }
    }
    text += '\n';
  }
  return text;
}

std::string drawn(const MapPicture& picture, int width, int height) {
  PixelCanvas canvas(width, height);
  rasterise(picture, canvas);
  return picture_of(canvas);
}

MapPicture square(std::int32_t low, std::int32_t high) {
  MapPicture picture;
  const MapPoint corners[] = {{low, low}, {high, low}, {high, high}, {low, high}};
  for (int i = 0; i < 4; ++i) picture.walls.push_back({corners[i], corners[(i + 1) % 4]});
  return picture;
}

TEST(PictureRaster, SquareFittedAndCentred) {
  // 13 x 5 pixels: the square takes the full height, 5 pixels across, in the middle.
  EXPECT_EQ(drawn(square(-100, 100), 13, 5),
            "....WWWWW....\n"
            "....W...W....\n"
            "....W...W....\n"
            "....W...W....\n"
            "....WWWWW....\n");
  // Upright: a tall rectangle keeps its aspect too.
  MapPicture tall;
  tall.walls = {{{0, 0}, {0, 400}}, {{200, 0}, {200, 400}}};
  EXPECT_EQ(drawn(tall, 6, 5),
            "..W.W.\n"
            "..W.W.\n"
            "..W.W.\n"
            "..W.W.\n"
            "..W.W.\n");
}

// Points at the 32-bit limits, lines far outside: the work is bounded by the canvas, and what
// lies inside is drawn.
TEST(PictureRaster, ExtremeCoordinatesAreClipped) {
  constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
  MapPicture picture = square(low, high);
  picture.walls.push_back({{low, low}, {high, high}, Ink::two_sided_wall});
  EXPECT_EQ(drawn(picture, 5, 5),
            "WWWWW\n"
            "Wr..W\n"
            "W.r.W\n"
            "W..rW\n"
            "WWWWW\n");
  // A start and sprites beyond the walls are left out, not fitted in.
  picture = square(0, 4);
  picture.start = PictureStart{{high, low}, 0};
  picture.sprites = {{low, 2}, {2, 2}};
  EXPECT_EQ(drawn(picture, 5, 5),
            "WWWWW\n"
            "W...W\n"
            "W.s.W\n"
            "W...W\n"
            "WWWWW\n");
}

// A fit whose rounding puts a line a hair outside the canvas's top row: the line stays in.
TEST(PictureRaster, LinesOnTheEdgeAfterTheFit) {
  MapPicture picture;
  picture.walls = {{{-3342592, 9896191}, {3276800, 0}, Ink::two_sided_wall},
                   {{0, 0}, {3276800, 0}, Ink::solid_wall}};
  PixelCanvas canvas(80, 42);
  rasterise(picture, canvas);
  int solid = 0;
  for (int x = 0; x < 80; ++x) solid += canvas.at(x, 0) == Ink::solid_wall ? 1 : 0;
  EXPECT_GE(solid, 10);
}

TEST(PictureRaster, InksCoverInOrder) {
  MapPicture picture;
  picture.walls = {{{0, 2}, {4, 2}, Ink::solid_wall}, {{2, 0}, {2, 4}, Ink::two_sided_wall}};
  picture.sprites = {{0, 2}, {2, 0}};
  EXPECT_EQ(drawn(picture, 5, 5),
            "..r..\n"
            "..r..\n"
            "WWWWW\n"
            "..r..\n"
            "..r..\n");
}

// The start: a cross and a line in its direction, 0 along +x, 512 along +y (down).
TEST(PictureRaster, StartMarkAndDirection) {
  MapPicture picture = square(0, 40);
  picture.start = PictureStart{{20, 20}, 512};
  PixelCanvas canvas(41, 41);
  rasterise(picture, canvas);
  EXPECT_EQ(canvas.at(20, 24), Ink::start);  // below: looking down
  EXPECT_EQ(canvas.at(20, 16), Ink::none);
  EXPECT_EQ(canvas.at(21, 20), Ink::start);  // the cross
  EXPECT_EQ(canvas.at(19, 20), Ink::start);
  picture.start->angle = 0;
  PixelCanvas right(41, 41);
  rasterise(picture, right);
  EXPECT_EQ(right.at(24, 20), Ink::start);
  EXPECT_EQ(right.at(20, 24), Ink::none);
  // 2,048 units are a whole turn.
  picture.start->angle = 2048 + 512;
  PixelCanvas wrapped(41, 41);
  rasterise(picture, wrapped);
  EXPECT_EQ(wrapped.at(20, 24), Ink::start);
}

// Rooms from their loops' corners, each loop's walls with it: two-sided where rooms side by
// side meet (upright, inside the map's leftmost and rightmost x), solid elsewhere.
MapPicture rooms(const std::vector<std::vector<std::vector<MapPoint>>>& loopsOfRooms,
                 const std::vector<std::int32_t>& floorHeights) {
  MapPicture picture;
  std::int32_t left = std::numeric_limits<std::int32_t>::max();
  std::int32_t right = std::numeric_limits<std::int32_t>::min();
  for (const auto& loops : loopsOfRooms) {
    for (const MapPoint& corner : loops.front()) {
      left = std::min(left, corner.x);
      right = std::max(right, corner.x);
    }
  }
  for (std::size_t i = 0; i < loopsOfRooms.size(); ++i) {
    PictureRoom room;
    room.floorHeight = floorHeights[i];
    for (const std::vector<MapPoint>& loop : loopsOfRooms[i]) {
      for (std::size_t k = 0; k < loop.size(); ++k) {
        room.points.push_back(loop[k]);
        const MapPoint to = loop[(k + 1) % loop.size()];
        const bool between =
            loopsOfRooms.size() > 1 && loop[k].x == to.x && loop[k].x != left && loop[k].x != right;
        picture.walls.push_back({loop[k], to, between ? Ink::two_sided_wall : Ink::solid_wall});
      }
      room.loopEnds.push_back(static_cast<std::uint32_t>(room.points.size()));
    }
    picture.rooms.push_back(room);
  }
  return picture;
}

std::vector<MapPoint> box(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

TEST(PictureRaster, RoomsFilledByFloorHeight) {
  constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
  MapPicture startInTheMiddle =
      rooms({{box(0, 0, 40, 40)}, {box(40, 0, 80, 40)}, {box(80, 0, 120, 40)}}, {-4096, 0, 4096});
  startInTheMiddle.rooms[1].holdsStart = true;
  startInTheMiddle.start = PictureStart{{60, 20}, 0};
  struct Case {
    const char* name;
    MapPicture picture;
    int width;
    int height;
    std::string expected;
  };
  const Case cases[] = {
      // Larger is lower: the room at 0 is the higher one, the brighter.
      {"two rooms of different heights",
       rooms({{box(0, 0, 40, 40)}, {box(40, 0, 80, 40)}}, {0, 8192}), 17, 9,
       "WWWWWWWWWWWWWWWWW\n"
       "W9999999r1111111W\n"
       "W9999999r1111111W\n"
       "W9999999r1111111W\n"
       "W9999999r1111111W\n"
       "W9999999r1111111W\n"
       "W9999999r1111111W\n"
       "W9999999r1111111W\n"
       "WWWWWWWWWWWWWWWWW\n"},
      // The inner loop is a hole; one floor height alone is the middle of the scale.
      {"a room with a pillar", rooms({{box(0, 0, 80, 80), box(30, 30, 50, 50)}}, {512}), 9, 9,
       "WWWWWWWWW\n"
       "W5555555W\n"
       "W5555555W\n"
       "W55WWW55W\n"
       "W55W.W55W\n"
       "W55WWW55W\n"
       "W5555555W\n"
       "W5555555W\n"
       "WWWWWWWWW\n"},
      // The start's room in its own colours, at its own height; the start drawn over it.
      {"the start's room", startInTheMiddle, 25, 9,
       "WWWWWWWWWWWWWWWWWWWWWWWWW\n"
       "W9999999reeeeeeer1111111W\n"
       "W9999999reeeeeeer1111111W\n"
       "W9999999reeeYeeer1111111W\n"
       "W9999999reeYYYYYr1111111W\n"
       "W9999999reeeYeeer1111111W\n"
       "W9999999reeeeeeer1111111W\n"
       "W9999999reeeeeeer1111111W\n"
       "WWWWWWWWWWWWWWWWWWWWWWWWW\n"},
      // At the 32-bit limits the floor fills what the canvas shows of it.
      {"a room across the whole range", rooms({{box(low, low, high, high)}}, {0}), 4, 4,
       "WWWW\n"
       "W55W\n"
       "W55W\n"
       "WWWW\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drawn(c.picture, c.width, c.height), c.expected);
  }
}

TEST(PictureRaster, NothingToDrawAndDegenerateSizes) {
  EXPECT_EQ(drawn(MapPicture{}, 3, 2), "...\n...\n");
  // One point: the middle.
  MapPicture dot;
  dot.walls = {{{7, 7}, {7, 7}}};
  EXPECT_EQ(drawn(dot, 3, 3), "...\n.W.\n...\n");
  PixelCanvas none(0, 0);
  rasterise(square(0, 10), none);
  EXPECT_EQ(drawn(square(0, 10), 1, 1), "W\n");
}

}  // namespace
}  // namespace mapbrowser
