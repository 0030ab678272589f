// The alias search when the short forms run out: every name still gets a legal, unique alias,
// the same whatever order the directory is read in, in time that grows with the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/common/dos_names.h"

namespace mapbrowser {
namespace {

TEST(AliasSearch, LaterAttemptsTradeTheStemForDigits) {
  struct Case {
    unsigned attempt;
    const char* head;  // the stem part and the tilde
    std::size_t digits;
  };
  const Case cases[] = {{0, "NONM~", 3}, {7, "NONM~", 3}, {8, "NON~", 4}, {16, "NO~", 5},
                        {24, "N~", 6},   {32, "~", 7},    {1000, "~", 7}};
  for (const Case& c : cases) {
    const std::string alias = short_alias("nonmap_12345.txt", c.attempt);
    SCOPED_TRACE(c.attempt);
    EXPECT_TRUE(alias.starts_with(c.head)) << alias;
    EXPECT_EQ(alias.size(), std::string(c.head).size() + c.digits + 4) << alias;
    EXPECT_TRUE(alias.ends_with(".TXT")) << alias;
    EXPECT_TRUE(is_short_name(alias)) << alias;
  }
  // The last form walks its codes one by one.
  EXPECT_NE(short_alias("x_long_name.map", 40), short_alias("x_long_name.map", 41));
}

TEST(AliasSearch, MoreNamesThanTheShortFormHoldsAllGetAliases) {
  // 36^3 = 46,656 aliases of the form NONM~XYZ.TXT; more names than that share them.
  std::vector<std::string> hosts;
  for (int i = 0; i < 48000; ++i) hosts.push_back("nonmap_" + std::to_string(i) + ".txt");
  hosts.push_back("e1l1.map");
  const std::vector<std::string> names = assign_short_names(hosts);
  ASSERT_EQ(names.size(), hosts.size());
  EXPECT_EQ(names.back(), "E1L1.MAP");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), hosts.size());
  EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return is_short_name(name) && name == upper_ascii(name);
  }));

  // The same names whatever order the directory gives them in.
  std::vector<std::size_t> order(hosts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  std::vector<std::string> shuffled;
  for (std::size_t i : order) shuffled.push_back(hosts[i]);
  const std::vector<std::string> again = assign_short_names(shuffled);
  for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(again[i], names[order[i]]);
}

}  // namespace
}  // namespace mapbrowser
