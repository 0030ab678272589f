// The map picture reader over map files made by the tests: what it takes from the header and
// the tables, which walls it draws, the rooms it traces, and that a hostile file is read in
// three bounded reads and gives only what is valid.
#include "browser/map_picture_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "support/map_file.h"

namespace mapbrowser {
namespace {

using testing::add_loop;
using testing::drawn_map_file;
using testing::DrawnSector;
using testing::DrawnWall;
using testing::MapDrawing;

struct Read {
  std::uint64_t offset;
  std::size_t size;
};

struct Outcome {
  MapPicture picture;
  std::vector<Read> reads;
};

// Reads the picture of `bytes` with `counts`, or the counts the header gives; the file may
// claim a length the bytes do not reach.
Outcome read_picture(const std::string& bytes, std::optional<MapCounts> counts = std::nullopt,
                     std::uint64_t length = std::numeric_limits<std::uint64_t>::max()) {
  if (length == std::numeric_limits<std::uint64_t>::max()) length = bytes.size();
  Outcome outcome;
  const ReadBytesAt read_at = [&](std::uint64_t offset, std::span<char> into) {
    outcome.reads.push_back({offset, into.size()});
    if (offset >= bytes.size()) return std::size_t{0};
    const std::size_t n = std::min<std::size_t>(into.size(), bytes.size() - offset);
    std::copy_n(bytes.data() + offset, n, into.data());
    return n;
  };
  if (!counts) counts = read_map_counts(length, read_at);
  EXPECT_TRUE(counts.has_value());
  outcome.reads.clear();
  if (counts) outcome.picture = read_map_picture(length, *counts, read_at);
  return outcome;
}

TEST(MapPictureReader, RoomStartAndSprites) {
  MapDrawing drawing;
  drawing.start = {-512, 256};
  drawing.angle = 1536;
  drawing.sectors = 3;
  add_loop(drawing.walls, {{-1024, -1024}, {1024, -1024}, {1024, 1024}, {-1024, 1024}});
  drawing.sprites = {{10, 20}, {-30, 40}};
  const Outcome outcome = read_picture(drawn_map_file(drawing));
  const MapPicture& picture = outcome.picture;
  ASSERT_TRUE(picture.start.has_value());
  EXPECT_EQ(*picture.start, (PictureStart{{-512, 256}, 1536}));
  const std::vector<PictureLine> walls = {
      {{-1024, -1024}, {1024, -1024}, Ink::solid_wall},
      {{1024, -1024}, {1024, 1024}, Ink::solid_wall},
      {{1024, 1024}, {-1024, 1024}, Ink::solid_wall},
      {{-1024, 1024}, {-1024, -1024}, Ink::solid_wall},
  };
  EXPECT_EQ(picture.walls, walls);
  EXPECT_EQ(picture.sprites, (std::vector<MapPoint>{{10, 20}, {-30, 40}}));
  // The header, then each table in one read.
  ASSERT_EQ(outcome.reads.size(), 3u);
  EXPECT_EQ(outcome.reads[1].offset, 22u + 3 * 40 + 2);
  EXPECT_EQ(outcome.reads[1].size, 4u * 32);
  EXPECT_EQ(outcome.reads[2].size, 2u * 44);
}

// Two rooms side by side: the wall between them is a pair of two-sided walls, drawn once.
TEST(MapPictureReader, TwoSidedWallsOnceAPair) {
  MapDrawing drawing;
  add_loop(drawing.walls, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  add_loop(drawing.walls, {{100, 0}, {200, 0}, {200, 100}, {100, 100}});
  drawing.walls[1].nextWall = 7;  // (100,0)-(100,100) and (100,100)-(100,0)
  drawing.walls[7].nextWall = 1;
  const MapPicture picture = read_picture(drawn_map_file(drawing)).picture;
  ASSERT_EQ(picture.walls.size(), 7u);
  const auto twoSided =
      std::count_if(picture.walls.begin(), picture.walls.end(),
                    [](const PictureLine& w) { return w.ink == Ink::two_sided_wall; });
  EXPECT_EQ(twoSided, 1);
  EXPECT_EQ(picture.walls[1], (PictureLine{{100, 0}, {100, 100}, Ink::two_sided_wall}));
}

TEST(MapPictureReader, HostileWallsGiveWhatIsValid) {
  constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
  MapDrawing drawing;
  drawing.walls = {
      {low, low, 1},     // to the next wall: drawn, across the whole 32-bit range
      {high, high, 0},   // and back
      {5, 5, 2},         // to itself
      {6, 6, 40},        // beyond the table
      {7, 7, -3},        // negative: 65,533, past the table
      {8, 8, 0, 30000},  // its other side beyond the table: still two-sided
      {9, 9, 0, 6},      // the other side points at a wall that does not point back
      {10, 10, 0, 5},
  };
  const MapPicture picture = read_picture(drawn_map_file(drawing)).picture;
  const std::vector<PictureLine> walls = {
      {{low, low}, {high, high}, Ink::solid_wall}, {{high, high}, {low, low}, Ink::solid_wall},
      {{8, 8}, {low, low}, Ink::two_sided_wall},   {{9, 9}, {low, low}, Ink::two_sided_wall},
      {{10, 10}, {low, low}, Ink::two_sided_wall},
  };
  EXPECT_EQ(picture.walls, walls);
}

// A table of 65,535 walls has indices past 32,767: a second point or another side there is a
// wall of the table, and 65,535 alone (-1 as a signed number) marks a solid wall.
TEST(MapPictureReader, WallsPastTheSignedRangeAreDrawn) {
  MapDrawing drawing;
  drawing.walls.resize(32'771);
  for (std::size_t i = 0; i < drawing.walls.size(); ++i) {
    drawing.walls[i].point2 = static_cast<std::int16_t>(i);  // itself: not drawn
  }
  const auto index = [](int i) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(i)); };
  drawing.walls[32'768] = {1, 2, index(32'769), index(32'769)};
  drawing.walls[32'769] = {3, 4, index(32'768), index(32'768)};
  drawing.walls[32'770] = {5, 6, index(32'768), -1};
  const MapPicture picture = read_picture(drawn_map_file(drawing)).picture;
  const std::vector<PictureLine> walls = {
      {{1, 2}, {3, 4}, Ink::two_sided_wall},
      {{5, 6}, {1, 2}, Ink::solid_wall},
  };
  EXPECT_EQ(picture.walls, walls);
}

// Two rooms: the first with a pillar (its inner loop, a hole), the second lower, holding the
// start though the header names the first.
TEST(MapPictureReader, RoomsFromTheSectors) {
  MapDrawing drawing;
  drawing.start = {1500, 500};
  drawing.startSector = 0;
  add_loop(drawing.walls, {{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}});
  add_loop(drawing.walls, {{256, 256}, {256, 512}, {512, 512}, {512, 256}});
  add_loop(drawing.walls, {{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}});
  drawing.sectorRecords = {{0, 8, -2048}, {8, 4, 4096}};
  drawing.sprites = {{700, 700}};
  const Outcome outcome = read_picture(drawn_map_file(drawing));
  const std::vector<PictureRoom> rooms = {
      {{{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}, {256, 256}, {256, 512}, {512, 512}, {512, 256}},
       {4, 8},
       -2048,
       false},
      {{{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}}, {4}, 4096, true},
  };
  EXPECT_EQ(outcome.picture.rooms, rooms);
  EXPECT_EQ(outcome.picture.walls.size(), 12u);
  // The header with the sectors, the walls, the sprites: still three reads.
  ASSERT_EQ(outcome.reads.size(), 3u);
  EXPECT_EQ(outcome.reads[0].size, 22u + 2 * 40);
  // The header's own sector, when it holds the start, is the start's room.
  drawing.start = {100, 100};
  EXPECT_TRUE(read_picture(drawn_map_file(drawing)).picture.rooms[0].holdsStart);
  drawing.start = {300, 300};  // on the pillar: in no room
  for (const PictureRoom& room : read_picture(drawn_map_file(drawing)).picture.rooms) {
    EXPECT_FALSE(room.holdsStart);
  }
  // A room across the whole 32-bit range holds a start near one of its corners.
  constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
  MapDrawing vast;
  add_loop(vast.walls, {{low, low}, {high, low}, {high, high}, {low, high}});
  vast.sectorRecords = {{0, 4, 0}};
  vast.start = {high - 1, low + 1};
  EXPECT_TRUE(read_picture(drawn_map_file(vast)).picture.rooms.at(0).holdsStart);
}

// Sector tables that do not hold: each room is what its walls give, as far as they hold, every
// wall followed once at most. Wall i is at (10 i, i); each case gives each wall's second wall.
TEST(MapPictureReader, HostileSectorsDrawnAsFarAsTheyHold) {
  struct Case {
    const char* name;
    std::vector<int> point2;
    std::vector<DrawnSector> sectors;
    std::vector<std::vector<std::vector<int>>> rooms;  // each room's loops, as walls
  };
  const Case cases[] = {
      {"walls past the table", {1, 2, 3, 0}, {{0, 9}}, {{{0, 1, 2, 3}}}},
      {"a first wall past the table", {1, 2, 0}, {{3, 2}}, {}},
      {"no walls", {1, 2, 0}, {{0, 0}}, {}},
      {"a loop leading out of its sector", {1, 2, 3, 0}, {{0, 3}}, {{{0, 1, 2}}}},
      {"a second wall past the table", {1, 2, 60000}, {{0, 3}}, {{{0, 1, 2}}}},
      {"a loop that comes back to its second wall", {1, 2, 3, 1}, {{0, 4}}, {{{0, 1, 2, 3}}}},
      {"loops of two walls or one enclose nothing", {1, 0, 2, 4, 5, 3}, {{0, 6}}, {{{3, 4, 5}}}},
      {"two sectors claiming the same walls: the first takes them",
       {1, 2, 0, 4, 5, 3},
       {{0, 6}, {0, 6}, {3, 3}},
       {{{0, 1, 2}, {3, 4, 5}}}},
      {"overlapping sectors: the one starting first keeps what both claim",
       {1, 2, 0, 4, 5, 3},
       {{3, 3}, {0, 4}},
       {{{0, 1, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapDrawing drawing;
    drawing.start = {-1, -1};
    for (std::size_t i = 0; i < c.point2.size(); ++i) {
      drawing.walls.push_back({static_cast<std::int32_t>(10 * i), static_cast<std::int32_t>(i),
                               static_cast<std::int16_t>(c.point2[i])});
    }
    drawing.sectorRecords = c.sectors;
    std::vector<PictureRoom> rooms;
    for (const auto& loops : c.rooms) {
      PictureRoom& room = rooms.emplace_back();
      for (const std::vector<int>& loop : loops) {
        for (const int wall : loop) room.points.push_back({10 * wall, wall});
        room.loopEnds.push_back(static_cast<std::uint32_t>(room.points.size()));
      }
    }
    EXPECT_EQ(read_picture(drawn_map_file(drawing)).picture.rooms, rooms);
  }
}

// The largest tables, every sector claiming every wall in one loop: the loop is followed once.
TEST(MapPictureReader, SectorsClaimingEveryWallAreBounded) {
  MapDrawing drawing;
  drawing.walls.resize(65'535);
  for (std::size_t i = 0; i < drawing.walls.size(); ++i) {
    drawing.walls[i] = {static_cast<std::int32_t>(i % 256), static_cast<std::int32_t>(i / 256),
                        static_cast<std::int16_t>(static_cast<std::uint16_t>((i + 1) % 65'535))};
  }
  drawing.sectorRecords.assign(1'024, {0, 65'535, 0});
  const MapPicture picture = read_picture(drawn_map_file(drawing)).picture;
  ASSERT_EQ(picture.rooms.size(), 1u);
  EXPECT_EQ(picture.rooms[0].points.size(), 65'535u);
}

// Counts that claim more records than the file holds: the reads stop at its end and only whole
// records count; a sector table that lies moves the walls' read, never past the end.
TEST(MapPictureReader, TablesCutShortOrMisplaced) {
  MapDrawing drawing;
  add_loop(drawing.walls, {{0, 0}, {64, 0}, {64, 64}});
  drawing.sprites = {{1, 1}, {2, 2}, {3, 3}};
  const std::string bytes = drawn_map_file(drawing);
  struct Case {
    const char* name;
    MapCounts counts;
    std::size_t cut;  // bytes of the file
    std::size_t walls;
    std::size_t sprites;
  };
  const std::size_t whole = bytes.size();
  const Case cases[] = {
      {"as written", {1, 3, 3}, whole, 3, 3},
      {"the last sprite cut in half", {1, 3, 3}, whole - 22, 3, 2},
      {"65,535 sprites claimed", {1, 3, 65535}, whole, 3, 3},
      {"the walls cut after two", {1, 3, 3}, 22 + 40 + 2 + 2 * 32 + 5, 1, 0},
      {"a sector table far past the end", {65535, 3, 3}, whole, 0, 0},
      {"the header alone", {1, 3, 3}, 22, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = bytes.substr(0, c.cut);
    const Outcome outcome = read_picture(file, c.counts);
    // Wall 1 of the two that came draws to wall 2, which did not come: only wall 0 is drawn.
    EXPECT_EQ(outcome.picture.walls.size(), c.walls);
    EXPECT_EQ(outcome.picture.sprites.size(), c.sprites);
    EXPECT_LE(outcome.reads.size(), 3u);
    for (const Read& read : outcome.reads) {
      EXPECT_LE(read.offset + read.size, file.size());
      EXPECT_LE(read.size, largest_sprite_read);
    }
  }
}

}  // namespace
}  // namespace mapbrowser
