// The floors' scale: where a height falls between the map's lowest and highest floors, and the
// colours that place has, brighter the higher, in true colour and in the cells.
#include "console/floor_colours.h"

#include <gtest/gtest.h>

#include "console/pc_colors.h"

namespace mapbrowser {
namespace {

TEST(FloorColours, HeightOnTheMapsOwnScale) {
  struct Case {
    std::int64_t height;
    std::int64_t lowest;
    std::int64_t highest;
    int level;
  };
  // Larger is lower: the lowest floor is the largest height.
  const Case cases[] = {
      {8192, 8192, -8192, 1},
      {-8192, 8192, -8192, floor_top},
      {0, 8192, -8192, 64},
      {512, 512, 512, 64},  // one height alone: the middle
      {-2'147'483'648, 2'147'483'647, -2'147'483'648, floor_top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(floor_shade(c.height, c.lowest, c.highest, false), c.level);
    EXPECT_EQ(floor_shade(c.height, c.lowest, c.highest, true), start_room + c.level);
  }
}

// Brightness rises with the floor, in both kinds of room, and stays below the white of the
// solid walls; the cells take the nearest of their own ramp.
TEST(FloorColours, BrighterTheHigher) {
  const auto brightness = [](std::uint32_t shade) {
    return 2126 * (shade >> 16 & 0xFF) + 7152 * (shade >> 8 & 0xFF) + 722 * (shade & 0xFF);
  };
  for (const int kind : {0, int{start_room}}) {
    SCOPED_TRACE(kind);
    for (int level = 2; level <= floor_top; ++level) {
      const auto below = static_cast<FloorShade>(kind + level - 1);
      const auto floor = static_cast<FloorShade>(kind + level);
      EXPECT_GT(brightness(floor_true_colour(floor)), brightness(floor_true_colour(below)));
      EXPECT_LT(brightness(floor_true_colour(floor)), brightness(0xFFFFFF) * 3 / 4);
    }
  }
  EXPECT_EQ(floor_true_colour(no_floor), 0u);
  using namespace pc_color;
  EXPECT_EQ(floor_pc_colour(no_floor), black);
  EXPECT_EQ(floor_pc_colour(1), blue);
  EXPECT_EQ(floor_pc_colour(64), cyan);
  EXPECT_EQ(floor_pc_colour(floor_top), light_grey);
  EXPECT_EQ(floor_pc_colour(start_room + 1), green);
  EXPECT_EQ(floor_pc_colour(start_room + floor_top), green);
}

}  // namespace
}  // namespace mapbrowser
