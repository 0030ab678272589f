// The map picture reader: the header's start, then the wall and sprite tables as read.
#include "browser/map_picture_reader.h"

#include <algorithm>
#include <array>
#include <vector>

namespace mapbrowser {
namespace {

constexpr std::size_t header_size = 22;  // version, start x y z, angle, sector, sector count
constexpr std::uint64_t sector_record_size = 40;
constexpr std::uint64_t wall_record_size = 32;
constexpr std::uint64_t sprite_record_size = 44;
constexpr std::uint64_t count_size = 2;

std::uint16_t le16(const char* bytes) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) |
                                    static_cast<unsigned char>(bytes[1]) << 8);
}

std::int32_t le32(const char* bytes) {
  return static_cast<std::int32_t>(le16(bytes) | static_cast<std::uint32_t>(le16(bytes + 2)) << 16);
}

MapPoint point_at(const char* record) {
  return {le32(record), le32(record + 4)};
}

// One read of `count` records of `size` bytes at `offset`, cut to the whole records that came.
std::vector<char> read_table(std::uint64_t length, std::uint64_t offset, std::uint64_t count,
                             std::uint64_t size, const ReadBytesAt& read_at) {
  if (offset >= length) return {};
  const std::uint64_t wanted = std::min(count * size, (length - offset) / size * size);
  std::vector<char> bytes(wanted);
  if (wanted == 0) return bytes;
  const std::size_t came = read_at(offset, bytes);
  bytes.resize(std::min<std::size_t>(came, bytes.size()) / size * size);
  return bytes;
}

struct WallRecord {
  MapPoint at;
  int point2 = 0;
  int nextWall = 0;
};

// The walls that can be drawn: a second point that is another wall of the table.
bool drawable(const std::vector<WallRecord>& walls, int index) {
  const int point2 = walls[index].point2;
  return point2 >= 0 && point2 < static_cast<int>(walls.size()) && point2 != index;
}

void add_walls(const std::vector<char>& table, MapPicture& picture) {
  std::vector<WallRecord> walls(table.size() / wall_record_size);
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const char* record = table.data() + i * wall_record_size;
    // Indices of a table of up to 65,535 walls, unsigned; 65,535 (-1) is no wall: solid.
    const std::uint16_t otherSide = le16(record + 10);
    walls[i] = {point_at(record), le16(record + 8), otherSide == 0xFFFF ? -1 : int{otherSide}};
  }
  picture.walls.reserve(walls.size());
  for (int i = 0; i < static_cast<int>(walls.size()); ++i) {
    if (!drawable(walls, i)) continue;
    const int other = walls[i].nextWall;
    const bool solid = other == -1;
    // A pair of two-sided walls is the same line twice: the first of the two that can be drawn
    // draws it.
    const bool drawnByOther =
        !solid && other >= 0 && other < i && walls[other].nextWall == i && drawable(walls, other);
    if (drawnByOther) continue;
    picture.walls.push_back(
        {walls[i].at, walls[walls[i].point2].at, solid ? Ink::solid_wall : Ink::two_sided_wall});
  }
}

}  // namespace

MapPicture read_map_picture(std::uint64_t length, const MapCounts& counts,
                            const ReadBytesAt& read_at) {
  MapPicture picture;
  std::array<char, header_size> head{};
  if (length >= head.size() && read_at(0, head) == head.size()) {
    picture.start = PictureStart{point_at(head.data() + 4), le16(head.data() + 16)};
  }
  const std::uint64_t wallOffset = header_size + counts.sectors * sector_record_size + count_size;
  add_walls(read_table(length, wallOffset, counts.walls, wall_record_size, read_at), picture);
  const std::uint64_t spriteOffset = wallOffset + counts.walls * wall_record_size + count_size;
  const std::vector<char> sprites =
      read_table(length, spriteOffset, counts.sprites, sprite_record_size, read_at);
  picture.sprites.reserve(sprites.size() / sprite_record_size);
  for (std::size_t at = 0; at < sprites.size(); at += sprite_record_size) {
    picture.sprites.push_back(point_at(sprites.data() + at));
  }
  return picture;
}

}  // namespace mapbrowser
