// The screenshot tool: its fonts draw all of code page 437, its key names give the bytes a
// terminal sends, and a run of the tool on a small program writes a PNG that shows that
// program's screen in the PC colours.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "screenshot/key_script.h"
#include "screenshot/psf_font.h"
#include "screenshot/screen_picture.h"

namespace mapbrowser::tools {
namespace {

namespace fs = std::filesystem;

FontStack default_fonts() {
  std::vector<PsfFont> fonts;
  std::string list = MAPBROWSER_DEFAULT_FONTS;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    fonts.push_back(PsfFont::load(list.substr(start, end - start)));
    start = end + 1;
  }
  return FontStack(std::move(fonts));
}

TEST(ScreenshotFonts, DrawEveryCodePage437GlyphInItsOwnShape) {
  const FontStack fonts = default_fonts();
  ASSERT_EQ(fonts.width(), 8);
  ASSERT_EQ(fonts.height(), 16);
  std::set<std::string> shapes;
  for (int code = 1; code < 256; ++code) {
    const char32_t character = cp437::to_unicode(static_cast<std::uint8_t>(code));
    const auto glyph = fonts.glyph(character);
    ASSERT_TRUE(glyph) << "no glyph for byte " << code;
    shapes.emplace(glyph->begin(), glyph->end());
  }
  // A font that stands one shape in for another (double lines as single) shows here: only
  // the blank and the no-break space (32 and 255) may share a glyph.
  EXPECT_EQ(shapes.size(), 254u);
}

TEST(ScreenshotPicture, DrawsTheHalfBlockInItsColours) {
  const FontStack fonts = default_fonts();
  ScreenPicture picture(1, 2, fonts);
  picture.draw(1, 2, PictureCell{U'\u2584', 14, 1});  // lower half block, yellow on blue
  const Rgb top = picture.pixel(8 + 3, 2);
  const Rgb bottom = picture.pixel(8 + 3, 13);
  EXPECT_EQ((std::vector<int>{top.red, top.green, top.blue}), (std::vector<int>{0, 0, 0xAA}));
  EXPECT_EQ((std::vector<int>{bottom.red, bottom.green, bottom.blue}),
            (std::vector<int>{0xFF, 0xFF, 0x55}));
  const Rgb untouched = picture.pixel(3, 13);
  EXPECT_EQ(untouched.red + untouched.green + untouched.blue, 0);
}

TEST(ScreenshotKeys, NamesBecomeTerminalBytes) {
  const struct {
    const char* script;
    std::vector<std::string> keys;
  } cases[] = {
      {"p", {"p"}},
      {"<F1>", {"\x1bOP"}},
      {"<Down>x<Esc>", {"\x1b[B", "x", "\x1b"}},
      {"<PgDn><PgUp><Home><End>", {"\x1b[6~", "\x1b[5~", "\x1b[H", "\x1b[F"}},
      {"<lt>F1>", {"<", "F", "1", ">"}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_keys(c.script), c.keys) << c.script;
  EXPECT_THROW(parse_keys("<Nope>"), std::invalid_argument);
  EXPECT_THROW(parse_keys("<F1"), std::invalid_argument);
}

TEST(ScreenshotTool, WritesWhatTheProgramShowsAsAPng) {
  std::string pattern = (fs::temp_directory_path() / "mapbrowser-shot-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  // White on red in the top left corner once a key has come, then the end.
  std::ofstream(folder / "show.sh")
      << "#!/bin/sh\nread key\nprintf '\\033[2J\\033[H\\033[97;41mAB\\033[0m ready'\nsleep 5\n";
  fs::permissions(folder / "show.sh", fs::perms::owner_all);
  const fs::path png = folder / "screen.png";
  const std::string command = std::string(SCREENSHOT_BINARY) + " --keys '<Enter>' --wait ready" +
                              " --shot '" + png.string() + "' -- '" +
                              (folder / "show.sh").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, png.c_str()), 0);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 400u);
  auto at = [&](unsigned x, unsigned y) {
    const png_byte* p = &pixels[(y * image.width + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(0, 0), (std::vector<int>{0xAA, 0x00, 0x00}));  // the red background
  EXPECT_EQ(at(20, 0), (std::vector<int>{0, 0, 0}));          // the default black
  bool white = false;  // some pixel of the "A" is drawn in white
  for (unsigned y = 0; y < 16; ++y) {
    for (unsigned x = 0; x < 8; ++x) white = white || at(x, y) == std::vector<int>{255, 255, 255};
  }
  EXPECT_TRUE(white);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace mapbrowser::tools
