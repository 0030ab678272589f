// Which name of a directory is the text beside a map: any case of either, and of case twins the
// one spelled like the map.
#include "host/common/text_beside.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapbrowser {
namespace {

struct BesideCase {
  const char* map;
  std::vector<std::string> names;
  const char* found;  // null: none
};

TEST(TextBesideTest, TakesTheNameSpelledLikeTheMap) {
  const BesideCase cases[] = {
      {"castle.map", {"castle.map", "castle.txt"}, "castle.txt"},
      {"castle.map", {"CASTLE.TXT"}, "CASTLE.TXT"},
      {"Castle.Map", {"castle.txt"}, "castle.txt"},
      {"castle.map", {"CASTLE.TXT", "castle.txt", "Castle.txt"}, "castle.txt"},
      {"CASTLE.MAP", {"castle.txt", "CASTLE.TXT"}, "CASTLE.TXT"},
      {"Castle.Map", {"castle.txt", "Castle.TXT", "Castle.Txt"}, "Castle.Txt"},
      {"Castle.Map", {"castle.txt", "Castle.TXT", "CASTLE.TXT"}, "Castle.TXT"},
      {"Castle.Map", {"castle.txt", "CASTLE.TXT"}, "CASTLE.TXT"},
      {"Caf\xC3\xA9.map", {"CAF\xC3\x89.TXT"}, "CAF\xC3\x89.TXT"},
      {"castle.map", {"castle.txt.bak", "castle2.txt", "castl.txt", "castle.doc"}, nullptr},
      {"castle.lst", {"castle.txt"}, nullptr},
      {".map", {".txt"}, nullptr},
  };
  for (const BesideCase& c : cases) {
    std::vector<HostEntry> entries;
    for (const std::string& name : c.names) entries.push_back({name});
    const auto found = find_text_beside(c.map, entries);
    // The index that looks up every map at once finds the same.
    EXPECT_EQ(TextsBeside(entries).find(c.map), found) << c.map;
    if (c.found == nullptr) {
      EXPECT_FALSE(found) << c.map;
    } else {
      ASSERT_TRUE(found) << c.map;
      EXPECT_EQ(entries[*found].name, c.found) << c.map;
    }
  }
}

TEST(TextBesideTest, ADirectoryIsNoText) {
  std::vector<HostEntry> entries = {{"castle.txt", true}, {"CASTLE.TXT", false}};
  const auto found = find_text_beside("castle.map", entries);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, 1u);
  EXPECT_EQ(TextsBeside(entries).find("castle.map"), found);
  entries.pop_back();
  EXPECT_FALSE(find_text_beside("castle.map", entries));
  EXPECT_FALSE(TextsBeside(entries).find("castle.map"));
}

}  // namespace
}  // namespace mapbrowser
