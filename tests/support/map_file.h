// Map files made by the tests: a header of a chosen version and counts followed by that many
// records, which the tests then cut short, lengthen or spoil as they need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mapbrowser::testing {

struct MapLayout {
  std::uint32_t version = 7;
  std::uint16_t sectors = 0;
  std::uint16_t walls = 0;
  std::uint16_t sprites = 0;
};

// A whole map file: the header, then the records (filled with bytes that are no counts of
// any use, so a reader that looks in the wrong place finds nonsense).
std::string map_file(const MapLayout& layout);

// A map with walls and sprites to draw, and the start where the header says.
struct DrawnWall {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t point2 = 0;
  std::int16_t nextWall = -1;
};
struct DrawnPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
// A sector's record: its walls from the first, as many as it counts, and its floor's height
// (larger is lower); the ceiling at 0.
struct DrawnSector {
  std::uint16_t firstWall = 0;
  std::uint16_t wallCount = 0;
  std::int32_t floorHeight = 0;
};
struct MapDrawing {
  std::uint32_t version = 7;
  DrawnPoint start;
  std::uint16_t angle = 0;
  std::int16_t startSector = 0;
  // As many sector records as `sectors` that hold no room, or these records when there are any.
  std::uint16_t sectors = 1;
  std::vector<DrawnSector> sectorRecords;
  std::vector<DrawnWall> walls;
  std::vector<DrawnPoint> sprites;
};

// Appends a closed loop of walls through these corners, each wall's point2 the next corner's
// wall; all solid.
void add_loop(std::vector<DrawnWall>& walls, const std::vector<DrawnPoint>& corners);

std::string drawn_map_file(const MapDrawing& drawing);

// Where the counts stand in a map of this layout, and its whole size.
std::size_t wall_count_offset(const MapLayout& layout);
std::size_t sprite_count_offset(const MapLayout& layout);
std::size_t map_size(const MapLayout& layout);

}  // namespace mapbrowser::testing
