// The map header reader: three small reads at offsets worked out from the counts before them.
#include "browser/map_header.h"

#include <array>

namespace mapbrowser {
namespace {

constexpr std::size_t count_size = 2;
// The version (4 bytes), the start position (3 x 4), angle and sector (2 x 2), then the count.
constexpr std::size_t sector_count_offset = 20;
constexpr std::uint64_t sector_record_size = 40;
constexpr std::uint64_t wall_record_size = 32;
constexpr std::uint64_t sprite_record_size = 44;

std::uint16_t little_endian16(const char* bytes) {
  const auto byte = [bytes](int i) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
  };
  return static_cast<std::uint16_t>(byte(0) | byte(1) << 8);
}

std::uint32_t little_endian32(const char* bytes) {
  return little_endian16(bytes) | static_cast<std::uint32_t>(little_endian16(bytes + 2)) << 16;
}

// The count at `offset`, when the file holds all of it.
std::optional<std::uint16_t> read_count(std::uint64_t length, std::uint64_t offset,
                                        const ReadBytesAt& read_at) {
  std::array<char, count_size> bytes{};
  if (offset + count_size > length || read_at(offset, bytes) != bytes.size()) return std::nullopt;
  return little_endian16(bytes.data());
}

}  // namespace

std::optional<MapCounts> read_map_counts(std::uint64_t length, const ReadBytesAt& read_at) {
  // The version and the sector count in one read; the start position between them is not used.
  std::array<char, sector_count_offset + count_size> head{};
  if (length < head.size() || read_at(0, head) != head.size()) return std::nullopt;
  const std::uint32_t version = little_endian32(head.data());
  if (version != 7 && version != 8) return std::nullopt;

  MapCounts counts;
  counts.sectors = little_endian16(head.data() + sector_count_offset);
  // 16-bit counts keep every offset far below what 64 bits hold.
  std::uint64_t next = head.size() + counts.sectors * sector_record_size;
  const std::optional<std::uint16_t> walls = read_count(length, next, read_at);
  if (!walls) return std::nullopt;
  counts.walls = *walls;
  next += count_size + counts.walls * wall_record_size;
  const std::optional<std::uint16_t> sprites = read_count(length, next, read_at);
  if (!sprites) return std::nullopt;
  counts.sprites = *sprites;
  next += count_size + counts.sprites * sprite_record_size;
  if (next > length) return std::nullopt;
  return counts;
}

}  // namespace mapbrowser
