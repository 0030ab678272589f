// The code page 437 table: the glyphs the screen shows and the way back for typed characters.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace mapbrowser {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {{0, U' '},        {1, U'\u263A'},   {7, U'\u2022'},   {31, U'\u25BC'},
                        {32, U' '},       {65, U'A'},       {126, U'~'},      {127, U'\u2302'},
                        {128, U'\u00C7'}, {176, U'\u2591'}, {196, U'\u2500'}, {219, U'\u2588'},
                        {220, U'\u2584'}, {224, U'\u03B1'}, {254, U'\u25A0'}, {255, U'\u00A0'}};
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::to_unicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
  }
  EXPECT_EQ(cp437::to_utf8(220), "\u2584");
  EXPECT_EQ(cp437::to_utf8(130), "\u00E9");
  EXPECT_EQ(cp437::to_utf8(65), "A");
}

// Every byte but 0 (a blank like 32) has a glyph of its own that leads back to it, and its
// UTF-8 form is the encoding of that glyph.
TEST(Cp437, EveryByteRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const char32_t glyph = cp437::to_unicode(byte);
    EXPECT_EQ(cp437::from_unicode(glyph), byte) << code;
    std::string encoded;
    cp437::append_utf8(encoded, glyph);
    EXPECT_EQ(cp437::to_utf8(byte), encoded) << code;
  }
}

TEST(Cp437, CharactersWithoutAByte) {
  EXPECT_FALSE(cp437::from_unicode(U'\u20AC'));  // euro sign
  EXPECT_FALSE(cp437::from_unicode(U'\U0001F600'));
  EXPECT_FALSE(cp437::from_unicode(U'\u00C0'));  // A grave is not in code page 437
}

TEST(Cp437, Utf8OfAnyCodePoint) {
  std::string out;
  cp437::append_utf8(out, U'\U0001F600');
  cp437::append_utf8(out, 0xD800);  // a surrogate is no character
  EXPECT_EQ(out, "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

// A UTF-8 name in the PC set: what the set has as its byte, the rest and broken sequences as
// the marker, ASCII and control bytes as they are.
TEST(Cp437, Utf8NamesInThePcSet) {
  struct Case {
    std::string_view utf8;
    std::string_view pc;
  };
  const Case cases[] = {
      {"caf\xc3\xa9.map", "caf\x82.map"},
      {"\xe2\x82\xac"
       "5",
       "#5"},                            // the euro sign is not in the set
      {"a\x1b]0;\x07", "a\x1b]0;\x07"},  // control bytes stay
      {"\xc3x\xe9", "#x#"},              // a cut sequence and a stray byte
      {"\xf0\x9f\x98\x80", "#"},         // beyond the plane: one character
      {"\xe2\x98\xba", "\x01"},          // a glyph the set shows for a control byte
      {"\xe0\x80\x9b", "###"},           // ESC spelt long: no sequence, three stray bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::from_utf8(c.utf8, '#'), c.pc) << c.utf8;
    std::string after = "x";
    cp437::append_from_utf8(after, c.utf8, '#');
    EXPECT_EQ(after, "x" + std::string(c.pc)) << c.utf8;
  }
}

}  // namespace
}  // namespace mapbrowser
