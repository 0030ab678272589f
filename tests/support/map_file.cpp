// The map file writer of the tests.
#include "support/map_file.h"

namespace mapbrowser::testing {
namespace {

// 4 + 3 * 4 + 2 + 2 + 2 bytes; the sector count is included, so the sector records start right
// here.
constexpr std::size_t header_size = 22;  // version, start position, angle, sector, sector count

// Low byte first: 0x2000 is written as 00 20.
void put16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

// The low half goes first, so 0xFFFFF000 becomes 00 F0 FF FF.
void put32(std::string& bytes, std::uint32_t value) {
  put16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

void put_records(std::string& bytes, std::size_t count, std::size_t size) {
  // Two filler bytes read as a 16-bit count give 0xA5A5, which is 42405.
  bytes.append(count * size, '\xA5');
}

}  // namespace

void add_loop(std::vector<DrawnWall>& walls, const std::vector<DrawnPoint>& corners) {
  // Wall numbers count from the start of the whole list, so a loop added after others must begin
  // at the current size. Three corners added to 4 walls become walls 4, 5 and 6 with point2 5, 6
  // and 4; the remainder closes the loop. With no corners nothing is added and the remainder is
  // never taken.
  const auto first = static_cast<std::int16_t>(walls.size());
  const auto count = static_cast<std::int16_t>(corners.size());
  for (std::int16_t i = 0; i < count; ++i) {
    walls.push_back(
        {corners[i].x, corners[i].y, static_cast<std::int16_t>(first + (i + 1) % count)});
  }
}

std::string drawn_map_file(const MapDrawing& drawing) {
  std::string bytes;
  put32(bytes, drawing.version);
  put32(bytes, static_cast<std::uint32_t>(drawing.start.x));
  put32(bytes, static_cast<std::uint32_t>(drawing.start.y));
  put32(bytes, 0x2000);  // z
  put16(bytes, drawing.angle);
  put16(bytes, static_cast<std::uint16_t>(drawing.startSector));
  // Given sector records win: their number is written as the count and drawing.sectors is ignored.
  if (drawing.sectorRecords.empty()) {
    put16(bytes, drawing.sectors);
    put_records(bytes, drawing.sectors, 40);
  } else {
    put16(bytes, static_cast<std::uint16_t>(drawing.sectorRecords.size()));
    for (const DrawnSector& sector : drawing.sectorRecords) {
      put16(bytes, sector.firstWall);
      put16(bytes, sector.wallCount);
      put32(bytes, 0);  // the ceiling
      put32(bytes, static_cast<std::uint32_t>(sector.floorHeight));
      // The fields above take 2 + 2 + 4 + 4 = 12 bytes, and the filler brings the record to 40.
      // Walls and sprites are padded likewise to 32 and 44, since a record of another length would
      // shift everything after it.
      put_records(bytes, 1, 40 - 12);
    }
  }
  put16(bytes, static_cast<std::uint16_t>(drawing.walls.size()));
  for (const DrawnWall& wall : drawing.walls) {
    put32(bytes, static_cast<std::uint32_t>(wall.x));
    put32(bytes, static_cast<std::uint32_t>(wall.y));
    put16(bytes, static_cast<std::uint16_t>(wall.point2));
    put16(bytes, static_cast<std::uint16_t>(wall.nextWall));
    put16(bytes, 0xFFFF);  // the sector on the other side
    put_records(bytes, 1, 32 - 14);
  }
  put16(bytes, static_cast<std::uint16_t>(drawing.sprites.size()));
  for (const DrawnPoint& sprite : drawing.sprites) {
    put32(bytes, static_cast<std::uint32_t>(sprite.x));
    put32(bytes, static_cast<std::uint32_t>(sprite.y));
    put_records(bytes, 1, 44 - 8);
  }
  return bytes;
}

std::size_t wall_count_offset(const MapLayout& layout) {
  return header_size + 40 * std::size_t{layout.sectors};
}

// Each count takes 2 bytes ahead of its records. With 1 sector and 4 walls, the wall count is at
// 62 and the sprite count at 62 + 2 + 128 = 192; one sprite then makes the file 238 bytes long.
std::size_t sprite_count_offset(const MapLayout& layout) {
  return wall_count_offset(layout) + 2 + 32 * std::size_t{layout.walls};
}

std::size_t map_size(const MapLayout& layout) {
  return sprite_count_offset(layout) + 2 + 44 * std::size_t{layout.sprites};
}

std::string map_file(const MapLayout& layout) {
  std::string bytes;
  bytes.reserve(map_size(layout));
  put32(bytes, layout.version);
  // The second coordinate is -4096 when read as signed.
  for (const std::uint32_t coordinate : {1024u, 0xFFFFF000u, 0x2000u}) put32(bytes, coordinate);
  put16(bytes, 1536);  // the start angle
  put16(bytes, 0);     // the start sector
  put16(bytes, layout.sectors);
  put_records(bytes, layout.sectors, 40);
  put16(bytes, layout.walls);
  put_records(bytes, layout.walls, 32);
  put16(bytes, layout.sprites);
  put_records(bytes, layout.sprites, 44);
  return bytes;
}

}  // namespace mapbrowser::testing
