// The one-sort assignment of 8.3 names against the plain walk it replaces: the same names for
// the same host names, in the order of a listing; the names of one extension worked out alone
// get what they get among all; and the DOS view's listings, whole or of one extension, after a
// file it created joined the kept listing, are those of a view that reads the folder afresh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "host/common/dos_names.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// The names as a walk in byte order gives them: a valid short name keeps its upper-case form
// unless a name before it took it; every other name then gets its first free alias.
std::vector<std::string> names_by_walk(const std::vector<std::string>& hosts) {
  std::vector<std::size_t> order(hosts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return hosts[a] < hosts[b]; });
  std::vector<std::string> names(hosts.size());
  std::unordered_set<std::string> taken;
  std::vector<std::size_t> needAlias;
  for (std::size_t index : order) {
    if (is_short_name(hosts[index]) && taken.insert(upper_ascii(hosts[index])).second) {
      names[index] = upper_ascii(hosts[index]);
    } else {
      needAlias.push_back(index);
    }
  }
  for (std::size_t index : needAlias) {
    for (unsigned attempt = 0;; ++attempt) {
      const std::string alias = short_alias(hosts[index], attempt);
      if (taken.insert(alias).second) {
        names[index] = alias;
        break;
      }
    }
  }
  return names;
}

// Host names of every kind that decides a name: short ones in mixed case (case twins among
// them), long ones sharing stems, ones that look like aliases, odd extensions and dots, and
// UTF-8, whose bytes order after every ASCII one.
std::vector<std::string> random_folder(std::mt19937& random, int count) {
  static const std::vector<std::string> stems = [] {
    std::vector<std::string> names = {
        "e1l1",           "E1L1",  "e1L1", "my_big_remake", "mybi",     "ab~1",
        "castle_of_doom", "x",     "a_b",  "aab",           "NEWBOARD", "newboard",
        ".hidden",        "-dash", "{x}",  "a`b",           "Z~",       "e1l1e1l1"};
    names.push_back("caf\xc3\xa9");
    names.push_back("\xc3\x84rger_und_mehr");
    return names;
  }();
  static const std::vector<std::string> extensions = {
      ".map", ".MAP", ".Map", ".mapx", ".m$p", ".txt", "", ".", ".tar.gz", ".qzv", ".m-a-p", ".ma"};
  auto pick = [&random](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  std::set<std::string> names;
  while (static_cast<int>(names.size()) < count) {
    std::string name = stems[pick(stems.size())];
    if (pick(3) == 0) name += std::to_string(pick(40));
    name += extensions[pick(extensions.size())];
    if (name[0] != '.') names.insert(name);
  }
  std::vector<std::string> hosts(names.begin(), names.end());
  std::shuffle(hosts.begin(), hosts.end(), random);
  return hosts;
}

TEST(ShortNamesInOrder, SameNamesAsTheWalkInTheOrderOfTheirNames) {
  std::mt19937 random(1036);
  for (const int count : {0, 1, 5, 40, 300, 2000}) {
    SCOPED_TRACE(count);
    const std::vector<std::string> hosts = random_folder(random, count);
    const std::vector<std::string_view> views(hosts.begin(), hosts.end());
    const ShortNameListing listing = assign_short_names_in_order(views);
    ASSERT_EQ(listing.names, names_by_walk(hosts));
    ASSERT_EQ(listing.order.size(), hosts.size());
    for (std::size_t i = 1; i < listing.order.size(); ++i) {
      ASSERT_LT(listing.names[listing.order[i - 1]], listing.names[listing.order[i]]);
    }
  }
  // Only short names, no alias needed: the plain names in their order.
  const std::vector<std::string> plain = {"b.map", "A_B.MAP", "aab.map", "E1L1.map"};
  const ShortNameListing listing =
      assign_short_names_in_order(std::vector<std::string_view>(plain.begin(), plain.end()));
  EXPECT_EQ(listing.order, (std::vector<std::size_t>{2, 1, 0, 3}));
}

TEST(ShortNamesInOrder, TheExtensionsANameCanHave) {
  struct Case {
    const char* host;
    const char* extension;
    bool can;
  };
  const Case cases[] = {
      {"e1l1.map", "MAP", true},
      {"E1L1.Map", "MAP", true},
      {"e1l1.map", "MA", false},
      {"e1l1.map", "", false},
      {"x", "", true},
      {"NAME.", "", true},
      {"long_name.mapx", "MAP", true},
      {"long_name.mapx", "", false},
      {"foo.m-a-p", "MAP", true},
      {"a.b.map", "MAP", true},
      {"a.b.map", "B", false},
      // A short name that loses its name to a case twin gets its alias's extension.
      {"e1l1.m$p", "M$P", true},
      {"e1l1.m$p", "MP", true},
      {"..map", "MAP", false},
      {"..map", "", true},
      {"x.m", "MAP", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(can_have_extension(c.host, c.extension), c.can) << c.host << " " << c.extension;
  }
}

TEST(ShortNamesInOrder, TheNamesOfOneExtensionWorkedOutAlone) {
  std::mt19937 random(437);
  for (int round = 0; round < 20; ++round) {
    const std::vector<std::string> hosts = random_folder(random, 400);
    const std::vector<std::string> all = names_by_walk(hosts);
    std::set<std::string> extensions;
    for (const std::string& name : all) extensions.insert(std::string(extension_of(name)));
    for (const std::string& extension : extensions) {
      SCOPED_TRACE(extension);
      std::vector<std::string> candidates;
      std::vector<std::string> expected;
      for (std::size_t i = 0; i < hosts.size(); ++i) {
        const bool candidate = can_have_extension(hosts[i], extension);
        if (extension_of(all[i]) == extension) {
          ASSERT_TRUE(candidate) << hosts[i] << " " << all[i];
          expected.push_back(hosts[i] + " " + all[i]);
        }
        if (candidate) candidates.push_back(hosts[i]);
      }
      const std::vector<std::string> alone = names_by_walk(candidates);
      std::vector<std::string> got;
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (extension_of(alone[i]) == extension) got.push_back(candidates[i] + " " + alone[i]);
      }
      std::sort(expected.begin(), expected.end());
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got, expected);
    }
  }
}

class ViewListingTest : public ::testing::Test {
 protected:
  static std::vector<std::string> shown(const std::vector<DosEntry>& entries) {
    std::vector<std::string> lines;
    for (const DosEntry& entry : entries) lines.push_back(entry.shortName + " " + entry.hostName);
    return lines;
  }
  std::vector<std::string> fresh_listing(const std::optional<std::string>& extension = {}) {
    const auto fresh = open_folder_view(root_.string());
    std::vector<DosEntry> entries;
    EXPECT_EQ(fresh->list("C:\\", entries, false, extension), 0);
    return shown(entries);
  }

  testing::TempFolder root_{"inorder"};
};

TEST_F(ViewListingTest, OneExtensionIsTheWholeListingFilteredAndACreatedFileJoinsIt) {
  std::mt19937 random(28);
  for (const std::string& name : random_folder(random, 300)) root_.write(name, "x");
  const std::vector<std::string> whole = fresh_listing();
  for (const std::string extension : {"MAP", "M$P", "MP", "TXT", "", "GZ", "QZV"}) {
    SCOPED_TRACE(extension);
    std::vector<std::string> filtered;
    for (const std::string& line : whole) {
      if (extension_of(line.substr(0, line.find(' '))) == extension) filtered.push_back(line);
    }
    EXPECT_EQ(fresh_listing(extension), filtered);
    // Details read from the folder, likewise.
    const auto folder = open_folder_view(root_.string());
    std::vector<DosEntry> detailed;
    ASSERT_EQ(folder->list("C:\\", detailed, true, extension), 0);
    EXPECT_EQ(shown(detailed), filtered);
  }

  // A file the view made: its kept listing, with the file, is what a fresh read gives.
  const auto folder = open_folder_view(root_.string());
  std::vector<DosEntry> entries;
  ASSERT_EQ(folder->list("C:\\", entries, false, std::string("MAP")), 0);
  for (const std::string name : {"dirlist.qzv", "e1l1.map", "zz.map"}) {
    SCOPED_TRACE(name);
    if (fs::exists(root_ / name)) continue;
    const int made = folder->create_file("", name);
    ASSERT_GE(made, 0);
    ::close(made);
    for (const std::optional<std::string>& extension :
         {std::optional<std::string>(), std::optional<std::string>("MAP")}) {
      ASSERT_EQ(folder->list("C:\\", entries, false, extension), 0);
      EXPECT_EQ(shown(entries), fresh_listing(extension));
    }
  }
}

// A file the view renamed stays in its kept listing under the new name: the listings, whole or
// of one extension, are what a fresh read gives, case twins and aliases settled anew.
TEST_F(ViewListingTest, ARenamedFileStaysInTheKeptListingUnderItsNewName) {
  std::mt19937 random(71);
  for (const std::string& name : random_folder(random, 200)) root_.write(name, "x");
  // Names the random folder never holds, so that every rename below finds its target free.
  for (const char* name : {"q1q1.map", "Q1Q1.MAP", "zzboard.map", "a_very_long_name_v2.map"}) {
    root_.write(name, "x");
  }
  const auto folder = open_folder_view(root_.string());
  std::vector<DosEntry> entries;
  const struct {
    const char* from;
    const char* to;
  } renames[] = {
      {"zzboard.map", "zzboard.qzv"},
      {"zzboard.qzv", "zzboard.map"},
      {"Q1Q1.MAP", "Q1Q1.QZV"},
      {"q1q1.map", "Q1q1.map"},
      {"a_very_long_name_v2.map", "AVER.MAP"},
      {"Q1Q1.QZV", "q1q1.map"},
      {"AVER.MAP", "a_very_long_name_v3.map"},
  };
  for (const auto& rename : renames) {
    SCOPED_TRACE(rename.from);
    ASSERT_EQ(folder->list("C:\\", entries, false, std::string("MAP")), 0);
    ASSERT_EQ(folder->rename_entry("", rename.from, rename.to, false), FolderChange::done);
    for (const std::optional<std::string>& extension :
         {std::optional<std::string>(), std::optional<std::string>("MAP"),
          std::optional<std::string>("QZV")}) {
      ASSERT_EQ(folder->list("C:\\", entries, false, extension), 0);
      EXPECT_EQ(shown(entries), fresh_listing(extension));
    }
  }
}

// Another program's change between the view's read and its own change is not lost: the kept
// listing takes in the view's change only while it still holds what the directory held.
TEST_F(ViewListingTest, AChangeFromOutsideBeforeTheViewsOwnIsRead) {
  root_.write("e1l1.map", "x");
  root_.write("old.map", "x");
  const auto folder = open_folder_view(root_.string());
  std::vector<DosEntry> entries;
  for (const bool rename : {false, true}) {
    SCOPED_TRACE(rename ? "rename" : "create");
    ASSERT_EQ(folder->list("C:\\", entries), 0);
    const std::string outsider = rename ? "outside2.map" : "outside1.map";
    root_.write(outsider, "x");
    // A new stamp, whatever the clock's tick.
    fs::last_write_time(root_.path(), fs::file_time_type{} + std::chrono::hours(rename ? 2 : 1));
    if (rename) {
      ASSERT_EQ(folder->rename_entry("", "old.map", "new.map", false), FolderChange::done);
    } else {
      const int made = folder->create_file("", "dirlist.qzv");
      ASSERT_GE(made, 0);
      ::close(made);
    }
    ASSERT_EQ(folder->list("C:\\", entries), 0);
    EXPECT_EQ(shown(entries), fresh_listing(std::nullopt));
  }
}

}  // namespace
}  // namespace mapbrowser
