// The find line's search through the maps' listed and real names.
#include "browser/findable_names.h"

#include <gtest/gtest.h>

#include <optional>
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
    std::string_view text;
    std::size_t from;
    int step;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {"doom", 0, +1, 0},        // by the real name, the start itself included
      {"doom", 1, +1, 4},        // by the 8.3 name
      {"DoOm_F", 1, +1, 0},      // case ignored, round past the last
      {"~gfd", 1, +1, 0},        // the alias
      {"e1l", 2, +1, 3},         // onwards from the start
      {"e1l", 2, -1, 1},         // backwards
      {"e1l", 0, -1, 3},         // backwards round the first
      {"caf\x82", 0, +1, 2},     // typed as the screen's set has it
      {"mapcastle", 0, +1, {}},  // never across the meeting of the two names
      {"map.", 0, +1, {}},       //
      {"zzz", 3, +1, {}},        // nothing
      {"", 3, +1, 3},            // every map holds nothing at all
      {"e1l", 7, +1, 1},         // from beyond the last: the first on
      {"e1l", 7, -1, 3},         // ... and going back, the last
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names.find(c.text, c.from, c.step), c.found)
        << c.text << " from " << c.from << " step " << c.step;
  }
  EXPECT_EQ(FindableNames().find("a", 0, +1), std::nullopt);
}

}  // namespace
}  // namespace mapbrowser
