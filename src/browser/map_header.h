// The counts at the head of a map file. After its format version and the start position come a
// 16-bit count of sectors and that many 40-byte records, then the walls (32 bytes each) and the
// sprites (44 bytes each) in the same way, all little-endian. Only the three counts are read,
// each where the records before it end, and nothing in the file is taken on trust.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace mapbrowser {

struct MapCounts {
  std::uint16_t sectors = 0;
  std::uint16_t walls = 0;
  std::uint16_t sprites = 0;
  bool operator==(const MapCounts&) const = default;
};

// Reads into `bytes` from `offset` of the file in one read; how many bytes came.
using ReadBytesAt = std::function<std::size_t(std::uint64_t offset, std::span<char> bytes)>;

// The counts of a map of version 7 or 8 whose records all lie within its `length` bytes, and
// nothing for any other file. It reads at most three times, a few bytes each, never past the end.
std::optional<MapCounts> read_map_counts(std::uint64_t length, const ReadBytesAt& read_at);

}  // namespace mapbrowser
