// The map header reader over files held in memory: which files count as maps, what it reads of
// them, and that a hostile file costs no more than a valid one.
#include "browser/map_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/map_file.h"

namespace mapbrowser {
namespace {

using testing::map_file;
using testing::MapLayout;

// Holds what the reader asked for, not what it got, so a request past the end stays visible even
// when fewer bytes come back.
struct Read {
  std::uint64_t offset;
  std::size_t size;
};

// Reads from the bytes, of which the file may claim more than there are; records every read.
struct MemoryMap {
  std::string bytes;
  // The length told to the reader; it starts as the true size, and a test may raise it to promise
  // bytes that never come.
  std::uint64_t length;
  std::vector<Read> reads;

  // Members are set in declaration order, so length is taken from the filled bytes, not from the
  // moved-from parameter; bytes must stay declared before length.
  explicit MemoryMap(std::string contents) : bytes(std::move(contents)), length(bytes.size()) {}

  std::optional<MapCounts> counts() {
    return read_map_counts(length, [this](std::uint64_t offset, std::span<char> into) {
      reads.push_back({offset, into.size()});
      // Without this return the subtraction below would wrap around for an offset past the end.
      if (offset >= bytes.size()) return std::size_t{0};
      const std::size_t n = std::min<std::size_t>(into.size(), bytes.size() - offset);
      std::copy_n(bytes.data() + offset, n, into.data());
      return n;
    });
  }
};

// Works on its own copy, so one valid file can serve many cases; the position must lie inside the
// string.
std::string with_byte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

TEST(MapHeader, WhichFilesAreMaps) {
  const MapLayout level{7, 214, 1380, 402};
  const std::string valid = map_file(level);
  const std::size_t walls = testing::wall_count_offset(level);
  const std::size_t sprites = testing::sprite_count_offset(level);
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<MapCounts> counts;
  };
  // The "too large" cases set the high byte of a little-endian count. Sectors go from 214 (0x00D6)
  // to 0x7FD6, or 32,726; at 40 bytes each they need 1,309,040 bytes, while the whole file has
  // 70,434.
  const Case cases[] = {
      {"version 7", valid, MapCounts{214, 1380, 402}},
      {"version 8", map_file({8, 3, 12, 1}), MapCounts{3, 12, 1}},
      {"no records at all", map_file({7, 0, 0, 0}), MapCounts{0, 0, 0}},
      {"bytes after the sprites", valid + "extra data", MapCounts{214, 1380, 402}},
      {"counts past 32,767", map_file({8, 1, 40000, 0}), MapCounts{1, 40000, 0}},
      {"version 6", map_file({6, 1, 1, 1}), std::nullopt},
      {"version 9", map_file({9, 1, 1, 1}), std::nullopt},
      {"version 7 in the high bytes", map_file({0x07000000, 1, 1, 1}), std::nullopt},
      {"version 7 with a high byte set", map_file({0x00010007, 1, 1, 1}), std::nullopt},
      {"empty file", "", std::nullopt},
      {"cut in the start position", valid.substr(0, 12), std::nullopt},
      {"cut in the sector count", valid.substr(0, 21), std::nullopt},
      {"cut in the sectors", valid.substr(0, walls - 1), std::nullopt},
      {"cut before the wall count", valid.substr(0, walls), std::nullopt},
      {"cut in the wall count", valid.substr(0, walls + 1), std::nullopt},
      {"cut in the walls", valid.substr(0, sprites - 1), std::nullopt},
      {"cut in the sprite count", valid.substr(0, sprites + 1), std::nullopt},
      {"cut in the last sprite", valid.substr(0, valid.size() - 1), std::nullopt},
      {"sector count too large", with_byte(valid, 21, '\x7F'), std::nullopt},
      {"wall count too large", with_byte(valid, walls + 1, '\x7F'), std::nullopt},
      {"sprite count too large", with_byte(valid, sprites + 1, '\x7F'), std::nullopt},
      {"a text file", std::string("version 7 of my map, with 214 sectors\n"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMap file(c.bytes);
    EXPECT_EQ(file.counts(), c.counts);
    // An upper bound, since a file turned down early needs fewer reads.
    EXPECT_LE(file.reads.size(), 3u);
    for (const Read& read : file.reads) {
      EXPECT_LE(read.size, 22u);
      // Here the claimed length is the true one, so a count must be checked against it before it
      // is used to place the next read.
      EXPECT_LE(read.offset + read.size, c.bytes.size()) << "a read past the end";
    }
  }
}

TEST(MapHeader, ReadsOnlyTheThreeCounts) {
  // With 40-byte sectors and 32-byte walls the wall count stands at 22 + 5 * 40 = 222 and the
  // sprite count at 222 + 2 + 30 * 32 = 1184.
  const MapLayout level{7, 5, 30, 2};
  MemoryMap file(map_file(level));
  ASSERT_TRUE(file.counts());
  // Stops the test here on another number of reads, as the lines below index all three.
  ASSERT_EQ(file.reads.size(), 3u);
  EXPECT_EQ(file.reads[0].offset, 0u);
  EXPECT_EQ(file.reads[1].offset, testing::wall_count_offset(level));
  EXPECT_EQ(file.reads[2].offset, testing::sprite_count_offset(level));
  EXPECT_EQ(file.reads[1].size, 2u);
  EXPECT_EQ(file.reads[2].size, 2u);
}

// A file whose length promises more than its reads give (it shrank after its size was taken,
// or the disk refused a read) is no map when a count is missing.
TEST(MapHeader, ReadsThatComeBackShort) {
  const MapLayout level{7, 2, 2, 2};
  const std::string valid = map_file(level);
  // The cuts leave nothing, part of the header, half the sector count, half the wall count, and a
  // file that ends just where the sprite count would start.
  for (const std::size_t kept :
       {std::size_t{0}, std::size_t{10}, std::size_t{21}, testing::wall_count_offset(level) + 1,
        testing::sprite_count_offset(level)}) {
    SCOPED_TRACE(kept);
    MemoryMap file(valid.substr(0, kept));
    // Puts back the whole file's length, so the size alone looks right and only the number of
    // bytes returned shows the loss.
    file.length = valid.size();
    EXPECT_EQ(file.counts(), std::nullopt);
  }
}

}  // namespace
}  // namespace mapbrowser
