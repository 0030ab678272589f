// The drawing of a map from its file: the start position and angle from the header, the rooms
// from the sectors, the walls and the sprites, each table in one read from where the counts
// place it. Nothing is taken on trust: a wall whose second point is no other wall is left out,
// a room is drawn as far as its loops of walls hold, and the records that the file does not
// hold are simply missing.
#pragma once

#include <cstdint>

#include "browser/map_header.h"
#include "console/map_picture.h"

namespace mapbrowser {

// The largest reads: the header with the sectors, the walls and the sprites of a map of 65,535
// of each.
inline constexpr std::uint64_t largest_sector_read = 22 + 65'535ull * 40;
inline constexpr std::uint64_t largest_wall_read = 65'535ull * 32;
inline constexpr std::uint64_t largest_sprite_read = 65'535ull * 44;

// The picture of a map whose counts read_map_counts found in the same file of `length` bytes:
// three reads, none past the end. Each wall goes from its point to its second wall's point;
// solid walls, and two-sided ones once a pair. Each sector with a loop of three walls or more
// is a room: its walls from its first, as many as it counts, that the table holds and no sector
// starting at an earlier wall took, followed from each wall to its second until the loop closes,
// leaves the sector's walls or meets a wall already followed; a loop that does not close is
// closed from where it stopped. The start's room is the start's sector when it holds the start,
// else the first room that does.
MapPicture read_map_picture(std::uint64_t length, const MapCounts& counts,
                            const ReadBytesAt& read_at);

}  // namespace mapbrowser
