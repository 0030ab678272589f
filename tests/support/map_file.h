// Map files made by the tests: a header of a chosen version and counts followed by that many
// records, which the tests then cut short, lengthen or spoil as they need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// Where the counts stand in a map of this layout, and its whole size.
std::size_t wall_count_offset(const MapLayout& layout);
std::size_t sprite_count_offset(const MapLayout& layout);
std::size_t map_size(const MapLayout& layout);

}  // namespace mapbrowser::testing
