// The map view's images as a terminal would take them: the kitty and sixel sequences decoded
// back into pixels and compared with the rasteriser's drawing, at sizes that do and do not fill
// whole sixel bands, the rooms' floors in their colours.
#include "host/terminal/terminal_images.h"

#include <gtest/gtest.h>

#include "console/floor_colours.h"
#include "support/terminal_image_decoding.h"

namespace mapbrowser {
namespace {

using testing::decode_kitty;
using testing::decode_sixel;
using testing::inks_of;

PixelCanvas drawn_canvas(int width, int height) {
  MapPicture picture;
  const MapPoint corners[] = {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}};
  for (int i = 0; i < 4; ++i) picture.walls.push_back({corners[i], corners[(i + 1) % 4]});
  picture.walls.push_back({{2048, 0}, {2048, 4096}, Ink::two_sided_wall});
  picture.sprites = {{1000, 3000}, {3000, 1000}};
  picture.start = PictureStart{{1024, 1024}, 256};
  PixelCanvas canvas(width, height);
  rasterise(picture, canvas);
  return canvas;
}

TEST(TerminalImages, KittyDecodesToTheDrawing) {
  for (const auto& [width, height] : {std::pair{640, 336}, std::pair{93, 41}}) {
    SCOPED_TRACE(width);
    const PixelCanvas canvas = drawn_canvas(width, height);
    const std::string sequence = kitty_image(canvas, 7, 80, 21);
    const testing::DecodedImage image = decode_kitty(sequence);
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    EXPECT_EQ(inks_of(image), inks_of(canvas));
    // Placed over 80 x 21 cells, the cursor left where it is, no replies.
    EXPECT_NE(image.keys.find("i=7"), std::string::npos);
    EXPECT_NE(image.keys.find("c=80,r=21"), std::string::npos);
    EXPECT_NE(image.keys.find("C=1"), std::string::npos);
    EXPECT_NE(image.keys.find("q=2"), std::string::npos);
    // No chunk longer than the protocol allows.
    for (std::size_t at = 0; (at = sequence.find("\x1b_G", at)) != std::string::npos; ++at) {
      const std::size_t semicolon = sequence.find(';', at);
      EXPECT_LE(sequence.find("\x1b\\", at) - semicolon - 1, 4096u);
    }
  }
  EXPECT_EQ(kitty_delete(7), "\x1b_Ga=d,d=I,q=2,i=7\x1b\\");
}

TEST(TerminalImages, SixelDecodesToTheDrawing) {
  // 41 rows: the last band holds five, and nothing is painted below them.
  for (const auto& [width, height] : {std::pair{640, 336}, std::pair{93, 41}}) {
    SCOPED_TRACE(width);
    const PixelCanvas canvas = drawn_canvas(width, height);
    const testing::DecodedImage image = decode_sixel(sixel_image(canvas));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    EXPECT_EQ(inks_of(image), inks_of(canvas));
  }
}

// Three rooms under the walls, the start in the middle one: kitty carries each floor's true
// colour; sixel, in sixteen registers at most, the same within its percents, since the lowest,
// the highest and the middle floor have steps of their own.
TEST(TerminalImages, FloorsInTheirColours) {
  MapPicture picture;
  for (int i = 0; i < 3; ++i) {
    const std::int32_t left = i * 1024;
    PictureRoom room;
    room.points = {{left, 0}, {left + 1024, 0}, {left + 1024, 1024}, {left, 1024}};
    room.loopEnds = {4};
    room.floorHeight = (i - 1) * 4096;
    room.holdsStart = i == 1;
    for (int k = 0; k < 4; ++k) picture.walls.push_back({room.points[k], room.points[(k + 1) % 4]});
    picture.rooms.push_back(room);
  }
  picture.start = PictureStart{{1536, 512}, 0};
  PixelCanvas canvas(93, 41);
  rasterise(picture, canvas);
  const auto expected = [&](int x, int y) {
    const Ink ink = canvas.at(x, y);
    return static_cast<std::int32_t>(ink != Ink::none ? ink_shade(ink)
                                                      : floor_true_colour(canvas.floor_at(x, y)));
  };
  const testing::DecodedImage kitty = decode_kitty(kitty_image(canvas, 1, 80, 21));
  const std::string sixel = sixel_image(canvas);
  const testing::DecodedImage sixels = decode_sixel(sixel);
  ASSERT_EQ(kitty.width, 93);
  ASSERT_EQ(sixels.width, 93);
  int floors = 0;
  int kittyWrong = 0;
  int sixelFar = 0;
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 93; ++x) {
      floors += canvas.floor_at(x, y) != no_floor ? 1 : 0;
      kittyWrong += kitty.at(x, y) != expected(x, y) ? 1 : 0;
      for (const int shift : {16, 8, 0}) {
        const int d = (sixels.at(x, y) >> shift & 0xFF) - (expected(x, y) >> shift & 0xFF);
        sixelFar += d > 3 || d < -3 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(floors, 93 * 41 / 2);
  EXPECT_EQ(kittyWrong, 0);
  EXPECT_EQ(sixelFar, 0);
  int registers = 0;
  for (std::size_t at = 0; (at = sixel.find(";2;", at)) != std::string::npos; ++at) ++registers;
  EXPECT_LE(registers, 16);
  EXPECT_GT(registers, 5 + 2);
}

}  // namespace
}  // namespace mapbrowser
