// The colours of the rooms' floors. A floor's height is a place on the map's own scale, from its
// lowest floor (dark) to its highest (bright); an image shows that place in true colour, the
// screen's cells in the PC colour nearest to it.
#pragma once

#include <cstdint>

namespace mapbrowser {

// A pixel's floor: no_floor outside every room, else its room's place on the scale, 1 the
// map's lowest floor to floor_top its highest, with start_room added for the room the start
// lies in. Where rooms overlap the larger value covers the other: the start's room, then the
// higher floor, as seen from above.
using FloorShade = std::uint8_t;
inline constexpr FloorShade no_floor = 0;
inline constexpr int floor_top = 127;
inline constexpr FloorShade start_room = 128;

// The place on the scale of a floor `height` of a map whose floors span `lowest` to `highest`
// (larger is lower, as in the map); the middle when all its floors are at one height.
FloorShade floor_shade(std::int64_t height, std::int64_t lowest, std::int64_t highest,
                       bool startRoom);

// The floor's true colour as 0xRRGGBB: deep blue, through teal, to a pale grey; the start's
// room in greens of the same brightness. Black for no floor.
std::uint32_t floor_true_colour(FloorShade floor);

// The floor in the screen's cells: the nearest of blue, cyan and light grey, and green for the
// start's room; black for no floor.
int floor_pc_colour(FloorShade floor);

}  // namespace mapbrowser
