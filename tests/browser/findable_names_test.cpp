// The find line's search through the maps' listed and real names.
#include "browser/findable_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace mapbrowser {
namespace {

TEST(FindableNames, FindsByEitherNameRoundTheEnds) {
  FindableNames names;
  for (const char* listed : {"CAST~GFD.MAP", "E1L1.MAP", "CAF_~XS7.MAP", "E1L2.MAP", "DOOM.MAP"}) {
    names.add(listed);
  }
  // The folder's names, not in the list's order, in UTF-8; one the list does not hold.
  EXPECT_TRUE(names.add_real_name("DOOM.MAP", "Doom.map"));  // its own, in other case
  EXPECT_TRUE(names.add_real_name("cast~gfd.map", "castle_of_doom_final.map"));
  EXPECT_TRUE(names.add_real_name("E1L1.MAP", "e1l1.map"));
  EXPECT_TRUE(names.add_real_name("CAF_~XS7.MAP", "caf\xc3\xa9_niveau.map"));
  EXPECT_FALSE(names.add_real_name("ZZZ~123.MAP", "zzz_not_listed.map"));
  struct Case {
    std::u32string_view text;
    std::size_t from;
    int step;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {U"doom", 0, +1, 0},        // by the real name, the start itself included
      {U"doom", 1, +1, 4},        // by the 8.3 name
      {U"DoOm_F", 1, +1, 0},      // case ignored, round past the last
      {U"~gfd", 1, +1, 0},        // the alias
      {U"e1l", 2, +1, 3},         // onwards from the start
      {U"e1l", 2, -1, 1},         // backwards
      {U"e1l", 0, -1, 3},         // backwards round the first
      {U"caf\u00e9", 0, +1, 2},   // a letter beyond ASCII
      {U"CAF\u00c9", 0, +1, 2},   // ... in either case
      {U"mapcastle", 0, +1, {}},  // never across the meeting of the two names
      {U"map.", 0, +1, {}},       //
      {U"zzz", 3, +1, {}},        // nothing
      {U"", 3, +1, 3},            // every map holds nothing at all
      {U"e1l", 7, +1, 1},         // from beyond the last: the first on
      {U"e1l", 7, -1, 3},         // ... and going back, the last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names.find(c.text, c.from, c.step), c.found)
        << std::string(c.text.begin(), c.text.end()) << " from " << c.from << " step " << c.step;
  }
  EXPECT_EQ(FindableNames().find(U"a", 0, +1), std::nullopt);
}

// Real names in scripts the screen's set has no glyphs for are found as typed, ignoring case
// where the letter has one; a glyph that stands for a byte below 128 by the key of that byte.
TEST(FindableNames, FindsLettersTheScreenLacksAsTyped) {
  FindableNames names;
  // The listed É.MAP and é.MAP are two maps: each real name goes to its own.
  for (const char* listed :
       {"_~K3F2.MAP", "__~1AB.MAP", "_~9QX1.MAP", "I_MAPS~1.MAP", "\x90.MAP", "\x82.MAP"}) {
    names.add(listed);
  }
  EXPECT_TRUE(names.add_real_name("_~K3F2.MAP",
                                  "\xd0\xbd\xd0\xbe\xd1\x87\xd0\xbd\xd0\xbe\xd0\xb9_"
                                  "\xd0\xb3\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4.map"));
  EXPECT_TRUE(names.add_real_name("__~1AB.MAP", "\xce\xa3\xcf\x80\xce\xaf\xcf\x84\xce\xb9.map"));
  EXPECT_TRUE(names.add_real_name("_~9QX1.MAP", "\xe5\x9c\xb0\xe5\x9b\xbe\xff.map"));
  EXPECT_TRUE(names.add_real_name("I_MAPS~1.MAP", "I\xe2\x99\xa5maps.map"));
  EXPECT_TRUE(names.add_real_name("\x82.MAP", "\xc3\xa9t\xc3\xa9.map"));
  struct Case {
    std::u32string_view text;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {U"\u0413\u041e\u0420\u041e\u0414", 0},  // ГОРОД in ночной_город
      {U"\u043d\u043e\u0447\u043d", 0},        // ночн, in the case of the name
      {U"\u03c3\u03a0\u038a", 1},  // σΠΊ in Σπίτι: Σ has a glyph, Π and Ί none
      {U"\u5730\u56fe", 2},        // 地图: no case at all
      {U"\u56fe.map", {}},         // a stray byte between is no character typed
      {U"i\x03m", 3},              // the heart, typed as the byte of its glyph
      {U"\u00e9t\u00c9", 5},       // été, found only in the map it belongs to
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names.find(c.text, 0, +1), c.found) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(FindableNames, TypedCharacters) {
  struct Case {
    std::string_view key;
    char32_t typed;
  };
  const Case cases[] = {
      {"a", U'a'},
      {"\x03", 3},              // a control key, as itself
      {"\x82", U'\u00e9'},      // a byte of the PC set, as its glyph
      {"\xe4", U'\u03a3'},      // Σ
      {"\xd0\x93", U'\u0413'},  // a character the set lacks, in UTF-8
      {"\xf0\x9f\x98\x80", U'\U0001F600'},
      {std::string_view("\0\x48", 2), 0},  // an extended key types nothing
      {"", 0},
      {"\xd0\x41", 0},  // no whole character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed_character(c.key), c.typed) << c.key;
  }
}

// A map's title and author are found as its names are, each apart, and the line can tell that
// they alone held the text.
TEST(FindableNames, FindsByTitleAndAuthor) {
  FindableNames names;
  for (const char* listed : {"E1L1.MAP", "CAST~GFD.MAP", "E1L2.MAP", "E1L3.MAP"}) names.add(listed);
  EXPECT_TRUE(names.add_author_text("cast~gfd.map", {"The Dark Keep", "Jo Smith"}));
  EXPECT_TRUE(names.add_author_text("E1L2.MAP", {"Caf\x82 Royale", ""}));  // PC set cells
  EXPECT_TRUE(names.add_author_text("E1L3.MAP", {"", "Zo\x89"}));
  EXPECT_FALSE(names.add_author_text("ZZZ~123.MAP", {"Listed nowhere", ""}));
  struct Case {
    std::u32string_view text;
    std::optional<std::size_t> found;
    bool byName;
  };
  const Case cases[] = {
      {U"dark KEEP", 1, false}, {U"smith", 1, false},   {U"caf\u00c9", 2, false},
      {U"zo\u00eb", 3, false},  {U"keepjo", {}, false}, {U"nowhere", {}, false},
      {U"e1l2", 2, true},       {U"gfd", 1, true},
  };
  for (const Case& c : cases) {
    const std::string text(c.text.begin(), c.text.end());
    EXPECT_EQ(names.find(c.text, 0, +1), c.found) << text;
    if (c.found) {
      EXPECT_EQ(names.matches_by_name(*c.found, c.text), c.byName) << text;
    }
  }
  EXPECT_EQ(names.author_shown(0), "");
  EXPECT_EQ(names.author_shown(1), "The Dark Keep by Jo Smith");
  EXPECT_EQ(names.author_shown(2), "Caf\x82 Royale");
  EXPECT_EQ(names.author_shown(3), "by Zo\x89");
}

}  // namespace
}  // namespace mapbrowser
