// The drawing of a map from its file: the start position and angle from the header, the walls
// and the sprites, each table in one read from where the counts place it. Nothing is taken on
// trust: a wall whose second point is no other wall is left out, and the records that the file
// does not hold are simply missing.
#pragma once

#include <cstdint>

#include "browser/map_header.h"
#include "console/map_picture.h"

namespace mapbrowser {

// The largest reads: the header, the walls and the sprites of a map of 65,535 of each.
inline constexpr std::uint64_t largest_wall_read = 65'535ull * 32;
inline constexpr std::uint64_t largest_sprite_read = 65'535ull * 44;

// The picture of a map whose counts read_map_counts found in the same file of `length` bytes:
// three reads, none past the end. Each wall goes from its point to its second wall's point;
// solid walls, and two-sided ones once a pair.
MapPicture read_map_picture(std::uint64_t length, const MapCounts& counts,
                            const ReadBytesAt& read_at);

}  // namespace mapbrowser
