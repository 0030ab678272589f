// The 8.3 names of host files: which names show as they are, the shape of the aliases, and how
// a directory's names are shared out.
#include "host/common/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace mapbrowser {
namespace {

TEST(DosNames, TellsShortNamesFromOthers) {
  struct Case {
    const char* name;
    bool isShort;
  };
  // The limits are tested from both sides: 12345678.123 fills the eight and three places exactly,
  // while 123456789.map and name.maps are each one character over. Lower case passes, and a dash
  // is refused only at the front, as -rf.map against a$b_c-d.~x! shows.
  const Case cases[] = {
      {"e1l1.map", true},
      {"E1L1.MAP", true},
      {"README", true},
      {"a$b_c-d.~x!", true},
      {"12345678.123", true},
      {"123456789.map", false},
      {"name.maps", false},
      {"a.b.map", false},
      {"my map.map", false},
      {".hidden", false},
      {"name.", false},
      {"a;b.map", false},
      {"a+b.map", false},
      {"caf\xc3\xa9.map", false},
      {"bad\xff.map", false},
      {"-rf.map", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_short_name(c.name), c.isShort) << c.name;
}

TEST(DosNames, AliasesAreLegalShortNamesWithATilde) {
  const char* names[] = {"my_big_remake_v2.map", "$(touch X).map", "a;touch X.map", "-rf.map",
                         "\xff\xfe.map",         "with space",     "a.b.c.d",       "..lead.map",
                         "x.longextension"};
  for (const char* name : names) {
    const std::string alias = short_alias(name, 0);
    // This check alone is too weak for the aliases, since is_short_name also accepts $, ! and an
    // inner dash; the character search below is stricter.
    EXPECT_TRUE(is_short_name(alias)) << name << " -> " << alias;
    EXPECT_NE(alias.find('~'), std::string::npos) << alias;
    EXPECT_EQ(alias, upper_ascii(alias));
    // Nothing a shell or a program's option parser would take for something else.
    EXPECT_EQ(alias.find_first_of("$();&'`-!"), std::string::npos) << alias;
  }
  // Only the four stem characters and the tilde are pinned; the code after them depends on the
  // name and the attempt.
  EXPECT_EQ(short_alias("my_big_remake_v2.map", 0).substr(0, 5), "MY_B~");
  EXPECT_TRUE(short_alias("my_big_remake_v2.map", 0).ends_with(".MAP"));
  EXPECT_NE(short_alias("my_big_remake_v2.map", 0), short_alias("my_big_remake_v2.map", 1));
}

// All three names are E1L1.MAP in upper case, so only one can have it. Capitals sort before small
// letters in ASCII, which puts E1L1.MAP first, then E1l1.Map, then e1l1.map.
TEST(DosNames, CaseTwinsGiveTheAliasToTheLaterName) {
  const std::vector<std::string> hosts{"e1l1.map", "E1L1.MAP", "E1l1.Map"};
  const std::vector<std::string> names = assign_short_names(hosts);
  EXPECT_EQ(names[1], "E1L1.MAP");  // first in byte order
  EXPECT_NE(names[0].find('~'), std::string::npos);
  EXPECT_NE(names[2].find('~'), std::string::npos);
  EXPECT_NE(names[0], names[2]);
}

TEST(DosNames, NamesAreUniqueAndStayWhenFilesComeAndGo) {
  std::vector<std::string> hosts{"my_big_remake_v1.map", "my_big_remake_v2.map", "e1l1.map",
                                 "a;touch X.map"};
  const std::vector<std::string> before = assign_short_names(hosts);
  // A set drops duplicates, so equal sizes mean that no two files share a name.
  EXPECT_EQ(std::set<std::string>(before.begin(), before.end()).size(), hosts.size());

  std::vector<std::string> more = hosts;
  // The three names go in at the front, so the file at index i moves to i + 3. MY_BIG~1.MAP is
  // already a legal short name that merely looks like an alias.
  more.insert(more.begin(), {"my_big_remake_v0.map", "zz_long_name_again.map", "MY_BIG~1.MAP"});
  const std::vector<std::string> after = assign_short_names(more);
  for (std::size_t i = 0; i < hosts.size(); ++i) EXPECT_EQ(after[i + 3], before[i]) << hosts[i];
  EXPECT_EQ(std::set<std::string>(after.begin(), after.end()).size(), more.size());
}

TEST(DosNames, ACollisionIsSettledByByteOrder) {
  // A plain host name equal to another file's alias keeps it; the alias moves on.
  const std::string alias = short_alias("some_long_name.map", 0);
  // In lower case the host name differs from the alias as a file name but equals it once
  // upper-cased.
  std::string plain = alias;
  std::transform(plain.begin(), plain.end(), plain.begin(), ::tolower);
  for (const auto& hosts : {std::vector<std::string>{"some_long_name.map", plain},
                            std::vector<std::string>{plain, "some_long_name.map"}}) {
    // The long name sorts first, as _ (0x5F) comes before ~ (0x7E), yet the plain name must win in
    // both directory orders.
    const std::vector<std::string> names = assign_short_names(hosts);
    const std::size_t plainAt = hosts[0] == plain ? 0 : 1;
    EXPECT_EQ(names[plainAt], alias);
    EXPECT_EQ(names[1 - plainAt], short_alias("some_long_name.map", 1));
  }
}

}  // namespace
}  // namespace mapbrowser
