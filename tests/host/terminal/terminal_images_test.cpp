// The map view's images as a terminal would take them: the kitty and sixel sequences decoded
// back into pixels and compared with the rasteriser's drawing, at sizes that do and do not fill
// whole sixel bands.
#include "host/terminal/terminal_images.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mapbrowser
