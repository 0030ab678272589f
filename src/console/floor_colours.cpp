// The floors' scale in colours: a ramp between three shades for each kind of room, and its
// nearest PC colours.
#include "console/floor_colours.h"

#include <array>
#include <cmath>

#include "console/pc_colors.h"

namespace mapbrowser {
namespace {

using Ramp = std::array<std::uint32_t, 3>;  // the lowest floor's shade, the middle's, the highest's

// Low floors dark and high ones bright, all of them darker than the white of solid walls and
// apart in hue from the red of two-sided walls and the yellow of the start.
constexpr Ramp room_ramp = {0x00007A, 0x00AAAA, 0xB4B4B4};
constexpr Ramp start_ramp = {0x005A00, 0x22AA22, 0x8CC88C};

// The cells' floors, from the eight colours an attribute's background can hold, so that a
// wall's pixel and a floor's pixel in one cell both show.
constexpr int room_colours[] = {pc_color::blue, pc_color::cyan, pc_color::light_grey};

std::uint32_t blend(std::uint32_t from, std::uint32_t to, double part) {
  std::uint32_t out = 0;
  for (const int shift : {16, 8, 0}) {
    const double a = from >> shift & 0xFF;
    const double b = to >> shift & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * part)) << shift;
  }
  return out;
}

int distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {16, 8, 0}) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

}  // namespace

FloorShade floor_shade(std::int64_t height, std::int64_t lowest, std::int64_t highest,
                       bool startRoom) {
  int level = (1 + floor_top) / 2;
  if (lowest != highest) {
    const double part =
        static_cast<double>(lowest - height) / static_cast<double>(lowest - highest);
    level = 1 + static_cast<int>(std::lround(part * (floor_top - 1)));
  }
  return static_cast<FloorShade>(level + (startRoom ? start_room : 0));
}

std::uint32_t floor_true_colour(FloorShade floor) {
  if (floor == no_floor) return pc_color::shade(pc_color::black);
  const Ramp& ramp = floor >= start_room ? start_ramp : room_ramp;
  const double part = static_cast<double>((floor & 0x7F) - 1) / (floor_top - 1);
  return part <= 0.5 ? blend(ramp[0], ramp[1], part * 2) : blend(ramp[1], ramp[2], part * 2 - 1);
}

int floor_pc_colour(FloorShade floor) {
  if (floor == no_floor) return pc_color::black;
  if (floor >= start_room) return pc_color::green;
  const std::uint32_t shade = floor_true_colour(floor);
  int nearest = room_colours[0];
  for (const int colour : room_colours) {
    if (distance(shade, pc_color::shade(colour)) < distance(shade, pc_color::shade(nearest))) {
      nearest = colour;
    }
  }
  return nearest;
}

}  // namespace mapbrowser
