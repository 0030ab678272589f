// Finding a plain 8.3 name by looking up its case variants instead of reading the folder: the
// answer is always the one a listing of the folder gives, case twins, entries outside the view
// and hosts that fold case included; where the lookups cannot settle it, the folder is read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "console/ascii_case.h"
#include "host/common/dos_folder_view.h"
#include "host/posix/host_tree.h"
#include "support/counting_tree.h"
#include "support/listed_short_name.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Room for every lookup a name can need.
constexpr std::size_t all_lookups = 4096;

// What a listing of the whole root says the name stands for.
std::optional<DosEntry> listed(const testing::TempFolder& root, const std::string& shortName) {
  const auto folder = open_folder_view(root.string());
  std::vector<DosEntry> entries;
  EXPECT_EQ(folder->list("C:\\", entries), 0);
  for (const DosEntry& entry : entries) {
    if (equal_ignoring_case(entry.shortName, shortName)) return entry;
  }
  return std::nullopt;
}

TEST(PlainNameLookupTest, GivesTheListingsAnswerWithoutReadingTheFolder) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    const char* wanted;
    const char* expected;  // the host name, or null for none
  };
  const Case cases[] = {
      {"upper case", {"E1L1.MAP", "other.map"}, "E1L1.MAP", "E1L1.MAP"},
      {"lower case, asked in any case", {"e1l1.map"}, "e1L1.Map", "e1l1.map"},
      {"twins: the first in byte order",
       {"e1l1.map", "e1L1.MAP", "E1l1.map"},
       "E1L1.MAP",
       "E1l1.map"},
      {"twins with the upper case", {"e1l1.map", "E1L1.MAP"}, "E1L1.MAP", "E1L1.MAP"},
      {"no such name", {"e1l1.mapx", "e1l.map"}, "E1L1.MAP", nullptr},
      {"no letters", {"1234.567"}, "1234.567", "1234.567"},
      {"not a short name", {"a b.map"}, "A B.MAP", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder root{"plainname"};
    for (const char* file : c.files) root.write(file);
    int reads = 0;
    DosFolderView view(std::make_unique<testing::CountingTree>(root.string(), reads, all_lookups));
    const std::optional<DosEntry> found = view.entry_named("", c.wanted);
    const std::optional<DosEntry> expected = listed(root, c.wanted);
    EXPECT_EQ(found.has_value(), expected.has_value());
    EXPECT_EQ(found.has_value(), c.expected != nullptr);
    if (found && expected && c.expected) {
      EXPECT_EQ(found->hostName, expected->hostName);
      EXPECT_EQ(found->hostName, c.expected);
      EXPECT_EQ(found->shortName, expected->shortName);
    }
    EXPECT_EQ(reads, 0);
  }
}

TEST(PlainNameLookupTest, EntriesOutsideTheViewPassTheNameOn) {
  testing::TempFolder root{"plainname"};
  // The first twins in byte order are no part of the view: a FIFO, a link out of the folder,
  // a dangling link; a link that stays inside counts as its file; a directory is an entry.
  ASSERT_EQ(::mkfifo((root / "E1L1.MAP").c_str(), 0600), 0);
  fs::create_symlink("/etc/passwd", root / "E1L1.MAp");
  fs::create_symlink("gone.map", root / "E1L1.MaP");
  root.write("e1l1.map", "file");
  fs::create_symlink("e1l1.map", root / "E1L1.mAP");
  fs::create_directory(root / "Maps");
  int reads = 0;
  DosFolderView view(std::make_unique<testing::CountingTree>(root.string(), reads, all_lookups));
  const std::optional<DosEntry> map = view.entry_named("", "E1L1.MAP");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->hostName, "E1L1.mAP");
  EXPECT_EQ(map->hostName, listed(root, "E1L1.MAP")->hostName);
  const std::optional<DosEntry> directory = view.entry_named("", "maps");
  ASSERT_TRUE(directory);
  EXPECT_EQ(directory->hostName, "Maps");
  EXPECT_TRUE(directory->isDirectory);
  EXPECT_EQ(view.locate("C:\\E1L1.MAP").entry.hostName, "E1L1.mAP");
  EXPECT_EQ(reads, 0);
}

TEST(PlainNameLookupTest, OneFileUnderTwoCasesIsLeftToARead) {
  // Two spellings, each the other with every letter's case turned, that lead to one file are
  // what a host that folds case shows for every name: the lookups cannot tell the spelling
  // kept, so the folder is read.
  testing::TempFolder root{"plainname"};
  root.write("e1L1.MAP", "file");
  fs::create_hard_link(root / "e1L1.MAP", root / "E1l1.map");
  int reads = 0;
  DosFolderView view(std::make_unique<testing::CountingTree>(root.string(), reads, all_lookups));
  const std::optional<DosEntry> found = view.entry_named("", "E1L1.MAP");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->hostName, "E1l1.map");
  EXPECT_EQ(reads, 1);
}

TEST(PlainNameLookupTest, AliasesAndSmallFoldersAreRead) {
  testing::TempFolder root{"plainname"};
  root.write("my_big_remake_v2.map");
  root.write("e1l1.map");
  const auto lister = open_folder_view(root.string());
  const std::string alias = testing::listed_short_name(*lister, "my_big_remake_v2.map");
  ASSERT_NE(alias.find('~'), std::string::npos);
  int reads = 0;
  DosFolderView view(std::make_unique<testing::CountingTree>(root.string(), reads, all_lookups));
  const std::optional<DosEntry> found = view.entry_named("", alias);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->hostName, "my_big_remake_v2.map");
  EXPECT_EQ(reads, 1);
  // In a folder this small a read costs less than the 64 lookups of E1L1.MAP.
  reads = 0;
  DosFolderView small(std::make_unique<testing::CountingTree>(root.string(), reads));
  EXPECT_EQ(small.entry_named("", "E1L1.MAP")->hostName, "e1l1.map");
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace mapbrowser
