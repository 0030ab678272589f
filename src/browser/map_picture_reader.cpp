// The map picture reader: the header's start with the sector table, then the wall and sprite
// tables as read; the rooms traced through the walls that each sector holds.
#include "browser/map_picture_reader.h"

#include <algorithm>
#include <numeric>
#include <span>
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

std::int16_t signed16(const char* bytes) {
  return static_cast<std::int16_t>(le16(bytes));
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

std::vector<WallRecord> wall_records(const std::vector<char>& table) {
  std::vector<WallRecord> walls(table.size() / wall_record_size);
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const char* record = table.data() + i * wall_record_size;
    // Indices of a table of up to 65,535 walls, unsigned; 65,535 (-1) is no wall: solid.
    const std::uint16_t otherSide = le16(record + 10);
    walls[i] = {point_at(record), le16(record + 8), otherSide == 0xFFFF ? -1 : int{otherSide}};
  }
  return walls;
}

void add_walls(const std::vector<WallRecord>& walls, MapPicture& picture) {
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

// A sector's walls, as indices of the wall table from `begin` to before `end`.
struct SectorRecord {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::int32_t floorHeight = 0;
};

// Each sector's walls (its first wall and its wall count, both 16-bit and unsigned like the
// walls' own indices), cut to the table and to the walls that no sector starting before it
// took: a wall is followed once at most, whatever the sectors claim.
std::vector<SectorRecord> sector_records(std::span<const char> table, std::size_t wallCount) {
  const std::size_t count = table.size() / sector_record_size;
  std::vector<SectorRecord> sectors(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = table.data() + i * sector_record_size;
    const std::uint32_t first = le16(record);
    const auto end = static_cast<std::uint32_t>(
        std::min<std::size_t>(std::size_t{first} + le16(record + 2), wallCount));
    sectors[i] = {first, std::max(first, end), le32(record + 8)};
  }
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // In the table's order where two start at one wall; not a stable sort, whose buffer's
  // allocation fails quietly where the run must stop for want of memory.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return sectors[a].begin != sectors[b].begin ? sectors[a].begin < sectors[b].begin : a < b;
  });
  std::uint32_t taken = 0;
  for (const std::size_t i : order) {
    SectorRecord& sector = sectors[i];
    sector.begin = std::min(std::max(sector.begin, taken), sector.end);
    taken = std::max(taken, sector.end);
  }
  return sectors;
}

// The room of a sector: each loop from a wall not yet followed, from wall to second wall until
// it comes back to its first, leaves the sector or meets a followed wall; loops of fewer than
// three walls enclose nothing and are left out.
PictureRoom room_of(const SectorRecord& sector, const std::vector<WallRecord>& walls,
                    std::vector<bool>& followed) {
  PictureRoom room;
  room.floorHeight = sector.floorHeight;
  for (std::uint32_t first = sector.begin; first < sector.end; ++first) {
    if (followed[first]) continue;
    const std::size_t loopStart = room.points.size();
    std::uint32_t wall = first;
    for (;;) {
      followed[wall] = true;
      room.points.push_back(walls[wall].at);
      const auto next = static_cast<std::uint32_t>(walls[wall].point2);
      if (next == first || next < sector.begin || next >= sector.end || followed[next]) break;
      wall = next;
    }
    if (room.points.size() - loopStart < 3) {
      room.points.resize(loopStart);
    } else {
      room.loopEnds.push_back(static_cast<std::uint32_t>(room.points.size()));
    }
  }
  return room;
}

// Whether a ray from `point` along +x crosses the room's loops an odd number of times.
bool holds(const PictureRoom& room, MapPoint point) {
  bool inside = false;
  std::uint32_t begin = 0;
  for (const std::uint32_t end : room.loopEnds) {
    for (std::uint32_t i = begin; i < end; ++i) {
      const MapPoint a = room.points[i];
      const MapPoint b = room.points[i + 1 == end ? begin : i + 1];
      if ((a.y > point.y) == (b.y > point.y)) continue;
      // In doubles: the differences of 32-bit coordinates take 33 bits.
      const double across = a.x + (static_cast<double>(point.y) - a.y) *
                                      (static_cast<double>(b.x) - a.x) /
                                      (static_cast<double>(b.y) - a.y);
      if (point.x < across) inside = !inside;
    }
    begin = end;
  }
  return inside;
}

void add_rooms(const std::vector<SectorRecord>& sectors, const std::vector<WallRecord>& walls,
               int startSector, MapPicture& picture) {
  std::vector<bool> followed(walls.size());
  std::vector<std::size_t> sectorOfRoom;
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    PictureRoom room = room_of(sectors[i], walls, followed);
    if (room.loopEnds.empty()) continue;
    picture.rooms.push_back(std::move(room));
    sectorOfRoom.push_back(i);
  }
  if (!picture.start) return;
  const MapPoint at = picture.start->at;
  const auto own =
      std::find(sectorOfRoom.begin(), sectorOfRoom.end(), static_cast<std::size_t>(startSector));
  if (startSector >= 0 && own != sectorOfRoom.end()) {
    PictureRoom& room = picture.rooms[static_cast<std::size_t>(own - sectorOfRoom.begin())];
    if (holds(room, at)) {
      room.holdsStart = true;
      return;
    }
  }
  for (PictureRoom& room : picture.rooms) {
    if (holds(room, at)) {
      room.holdsStart = true;
      return;
    }
  }
}

}  // namespace

MapPicture read_map_picture(std::uint64_t length, const MapCounts& counts,
                            const ReadBytesAt& read_at) {
  MapPicture picture;
  // The header and the sector table that follows it in one read.
  std::vector<char> head(std::min<std::uint64_t>(
      length, header_size + std::uint64_t{counts.sectors} * sector_record_size));
  head.resize(std::min(head.size(), head.empty() ? 0 : read_at(0, head)));
  int startSector = -1;
  std::span<const char> sectorTable;
  if (head.size() >= header_size) {
    picture.start = PictureStart{point_at(head.data() + 4), le16(head.data() + 16)};
    startSector = signed16(head.data() + 18);
    sectorTable = std::span<const char>(head).subspan(header_size);
  }
  const std::uint64_t wallOffset = header_size + counts.sectors * sector_record_size + count_size;
  const std::vector<WallRecord> walls =
      wall_records(read_table(length, wallOffset, counts.walls, wall_record_size, read_at));
  add_walls(walls, picture);
  add_rooms(sector_records(sectorTable, walls.size()), walls, startSector, picture);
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
