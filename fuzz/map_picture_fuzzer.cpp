// Fuzzes the map picture reader and the rasteriser, with the input as the map file's bytes.
//
// Reader, for any file and any counts (the header's when it is a map, else whatever its count
// fields hold): at most three reads, none past the end nor larger than the largest table; walls
// of wall inks only, between points of the file; rooms of closed loops of three points or more,
// each wall in one loop at most (the tracing is bounded by the walls, whatever the sectors
// claim), and one room at most holding the start.
//
// Rasteriser, on the map view's canvas and on one of a size made from the input: every wall
// leaves some pixel of at least its ink, since the fit puts every wall point inside; floors
// only of the scale's values. The view's frame, zoomed and moved by the input's last bytes: its
// centre stays on the map, and the fit again draws what the plain fit draws.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "browser/map_header.h"
#include "browser/map_picture_reader.h"
#include "console/picture_raster.h"
#include "printable.h"

namespace mapbrowser {
namespace {

[[noreturn]] void fail(const char* what, std::string_view file) {
  std::fprintf(stderr, "map picture property broken: %s\n  file: \"%s\"\n", what,
               printable(file.substr(0, 512)).c_str());
  std::abort();
}

std::uint16_t le16(std::string_view bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

MapPicture check_reader(std::string_view file) {
  const ReadBytesAt read_at = [file](std::uint64_t offset, std::span<char> into) {
    if (offset + into.size() > file.size()) fail("a read past the end", file);
    if (into.size() > largest_sprite_read) fail("a read larger than any table", file);
    std::copy_n(file.data() + offset, into.size(), into.data());
    return into.size();
  };
  const std::optional<MapCounts> header = read_map_counts(file.size(), read_at);
  const MapCounts counts =
      header.value_or(MapCounts{le16(file, 20), le16(file, 22), le16(file, 24)});
  int reads = 0;
  const MapPicture picture =
      read_map_picture(file.size(), counts, [&](std::uint64_t offset, std::span<char> into) {
        if (++reads > 3) fail("more than three reads", file);
        return read_at(offset, into);
      });
  if (picture.walls.size() > counts.walls) fail("more walls than the count", file);
  if (picture.sprites.size() > counts.sprites) fail("more sprites than the count", file);
  for (const PictureLine& wall : picture.walls) {
    if (wall.ink != Ink::solid_wall && wall.ink != Ink::two_sided_wall) fail("a wall's ink", file);
  }
  std::size_t roomPoints = 0;
  int startRooms = 0;
  if (picture.rooms.size() > counts.sectors) fail("more rooms than sectors", file);
  for (const PictureRoom& room : picture.rooms) {
    if (room.loopEnds.empty() || room.loopEnds.back() != room.points.size()) {
      fail("a room's loops that do not end with its points", file);
    }
    std::uint32_t begin = 0;
    for (const std::uint32_t end : room.loopEnds) {
      if (end < begin + 3) fail("a loop of fewer than three points", file);
      begin = end;
    }
    roomPoints += room.points.size();
    startRooms += room.holdsStart ? 1 : 0;
  }
  if (roomPoints > counts.walls) fail("a wall in more than one loop", file);
  if (startRooms > 1) fail("more than one start room", file);
  return picture;
}

void check_raster(const MapPicture& picture, int width, int height, std::string_view file) {
  PixelCanvas canvas(width, height);
  rasterise(picture, canvas);
  Ink strongest = Ink::none;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      strongest = std::max(strongest, canvas.at(x, y));
      const FloorShade floor = canvas.floor_at(x, y);
      if (floor == start_room || (floor & 0x7F) > floor_top) fail("a floor off the scale", file);
      if (floor != no_floor && picture.rooms.empty()) fail("a floor without rooms", file);
    }
  }
  for (const PictureLine& wall : picture.walls) {
    if (strongest < wall.ink) fail("a wall that left no pixel", file);
  }
}

// The view's frame moved by the file's last bytes (each a zoom in or out, or a pan one way):
// its centre stays on the map, the closer drawing is made whatever the coordinates (the
// sanitizers watch its arithmetic), and the fit again draws what the plain fit draws.
void check_frame(const MapPicture& picture, std::string_view file) {
  const std::optional<PictureBounds> bounds = picture_bounds(picture);
  if (!bounds) return;
  PictureFrame frame;
  for (const char step : file.substr(file.size() - std::min<std::size_t>(file.size(), 24))) {
    switch (static_cast<unsigned char>(step) % 6) {
      case 0:
        frame.zoom_in();
        break;
      case 1:
        frame.zoom_out();
        break;
      default: {
        const int way = static_cast<unsigned char>(step) % 6 - 2;
        frame.pan(*bounds,
                  way == 0   ? -1
                  : way == 1 ? 1
                             : 0,
                  way == 2   ? -1
                  : way == 3 ? 1
                             : 0,
                  80, 42);
      }
    }
    if (const auto& centre = frame.centre()) {
      if (centre->x < static_cast<double>(bounds->minX) ||
          centre->x > static_cast<double>(bounds->maxX) ||
          centre->y < static_cast<double>(bounds->minY) ||
          centre->y > static_cast<double>(bounds->maxY)) {
        fail("a centre off the map", file);
      }
    }
  }
  PixelCanvas closer(80, 42);
  rasterise(picture, closer, frame);
  frame.fit();
  PixelCanvas fitted(80, 42);
  rasterise(picture, fitted, frame);
  PixelCanvas plain(80, 42);
  rasterise(picture, plain);
  for (int y = 0; y < 42; ++y) {
    for (int x = 0; x < 80; ++x) {
      if (fitted.pixel(x, y) != plain.pixel(x, y)) fail("a fit again unlike the fit", file);
    }
  }
}

}  // namespace
}  // namespace mapbrowser

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const mapbrowser::MapPicture picture = mapbrowser::check_reader(bytes);
  mapbrowser::check_raster(picture, 80, 42, bytes);
  mapbrowser::check_raster(picture, 1 + static_cast<int>(size % 193),
                           1 + static_cast<int>(size / 193 % 97), bytes);
  mapbrowser::check_frame(picture, bytes);
  return 0;
}
