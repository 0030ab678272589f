// The map file writer of the tests.
#include "support/map_file.h"

namespace mapbrowser::testing {
namespace {

constexpr std::size_t header_size = 22;  // version, start position, angle, sector, sector count

void put16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::uint32_t value) {
  put16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

void put_records(std::string& bytes, std::size_t count, std::size_t size) {
  bytes.append(count * size, '\xA5');
}

}  // namespace

std::size_t wall_count_offset(const MapLayout& layout) {
  return header_size + 40 * std::size_t{layout.sectors};
}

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
