// A name of the DOS view keeps standing for the host file it stood for when the view first
// opened a file of its directory: after the folder changed it leads there or nowhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "host/common/dos_folder_view.h"
#include "host/common/dos_names.h"
#include "support/counting_tree.h"
#include "support/listed_short_name.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Two long names whose first aliases are the same: the one first in byte order gets it.
std::pair<std::string, std::string> names_sharing_an_alias() {
  std::vector<std::string> byAlias(36 * 36 * 36);
  for (int i = 0;; ++i) {
    const std::string name = "my_big_remake_" + std::to_string(i) + ".map";
    const std::string alias = short_alias(name, 0);
    std::size_t code = 0;
    for (char c : alias.substr(5, 3))
      code = code * 36 + static_cast<std::size_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    if (!byAlias[code].empty()) return std::minmax(byAlias[code], name);
    byAlias[code] = name;
  }
}

class NamesAsListedTest : public ::testing::Test {
 protected:
  // A file that holds its own name.
  void make_file(const std::string& name) { root_.write(name, name); }
  // What the name opens: the file's contents (its host name), or the error number.
  std::string open(DosFolderView& folder, const std::string& shortName) {
    OpenOutcome opened = folder.open_for_reading("C:\\" + shortName);
    if (!opened.file) return std::to_string(opened.error);
    char buffer[128];
    int error = 0;
    const long got = opened.file->read(buffer, sizeof buffer, error);
    return std::string(buffer, static_cast<std::size_t>(got > 0 ? got : 0));
  }
  std::string alias_of(const std::string& host) {
    const auto fresh = open_folder_view(root_.string());
    return testing::listed_short_name(*fresh, host);
  }

  testing::TempFolder root_{"aslisted"};
};

TEST_F(NamesAsListedTest, ANameThatCameToStandForAnotherFileIsNotFound) {
  const auto [first, second] = names_sharing_an_alias();
  struct Case {
    const char* what;
    std::vector<std::string> before;
    std::string listedHost;  // the file whose name is looked at
    void (*change)(const fs::path& root, const std::string& first, const std::string& second);
  };
  const Case cases[] = {
      {"a case twin is saved",
       {"e1l1.map"},
       "e1l1.map",
       [](const fs::path& root, const std::string&, const std::string&) {
         std::ofstream(root / "E1L1.map") << "E1L1.map";
       }},
      {"a name with the same alias is saved",
       {second},
       second,
       [](const fs::path& root, const std::string& a, const std::string&) {
         std::ofstream(root / a) << a;
       }},
      {"the file that had the alias first is deleted",
       {first, second},
       second,
       [](const fs::path& root, const std::string& a, const std::string&) {
         fs::remove(root / a);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root_.clear();
    for (const std::string& host : c.before) make_file(host);
    make_file("dirlist.qzv");
    const auto folder = open_folder_view(root_.string());
    EXPECT_EQ(open(*folder, "DIRLIST.QZV"), "dirlist.qzv");  // the view's first look
    // Every name listed at first, and what it stood for.
    std::vector<std::pair<std::string, std::string>> listed;
    for (const std::string& host : c.before) listed.emplace_back(alias_of(host), host);

    c.change(root_.path(), first, second);
    folder->forget_listings();
    int moved = 0;
    for (const auto& [shortName, host] : listed) {
      // Each listed name opens its own file or is not found; never another file.
      const std::string opened = open(*folder, shortName);
      const bool nameMoved = alias_of(host) != shortName;
      moved += nameMoved ? 1 : 0;
      EXPECT_EQ(opened, nameMoved ? "53" : host) << shortName;
    }
    EXPECT_GT(moved, 0);
    EXPECT_EQ(open(*folder, "DIRLIST.QZV"), "dirlist.qzv");
  }
}

TEST_F(NamesAsListedTest, AFileSavedAgainUnderItsOwnNameStillOpens) {
  make_file("my_big_remake_v2.map");
  make_file("e1l1.map");
  const auto folder = open_folder_view(root_.string());
  const std::string alias = alias_of("my_big_remake_v2.map");
  EXPECT_EQ(open(*folder, alias), "my_big_remake_v2.map");
  fs::remove(root_ / "my_big_remake_v2.map");
  make_file("my_big_remake_v2.map");
  make_file("new_unrelated_long_name.map");
  folder->forget_listings();
  EXPECT_EQ(open(*folder, alias), "my_big_remake_v2.map");
  EXPECT_EQ(open(*folder, "E1L1.MAP"), "e1l1.map");
  // A name that was not there at first stands for what it stands for now.
  EXPECT_EQ(open(*folder, alias_of("new_unrelated_long_name.map")), "new_unrelated_long_name.map");
}

// The maps' names as the browser's find line takes them: as at the view's first look, whatever
// the folder holds by then, and without a read of it.
TEST_F(NamesAsListedTest, TheListedMapsComeAsFirstSeenWithoutARead) {
  for (const char* host : {"castle_of_doom_final.map", "E1L1.MAP", "e1l2.map", "caf\xc3\xa9.map",
                           "readme.txt", "dirlist.qzv"}) {
    make_file(host);
  }
  const std::string castle = alias_of("castle_of_doom_final.map");
  const std::string cafe = alias_of("caf\xc3\xa9.map");
  int reads = 0;
  DosFolderView view(std::make_unique<testing::CountingTree>(root_.string(), reads));
  ASSERT_TRUE(view.open_for_reading("C:\\DIRLIST.QZV").file);
  const auto listed = [&view] {
    std::vector<std::pair<std::string, std::string>> names;
    view.for_each_listed_name("MAP", [&names](std::string_view shortName, std::string_view real) {
      names.emplace_back(shortName, real);
    });
    return names;
  };
  const std::vector<std::pair<std::string, std::string>> expected = {
      {cafe, "caf\xc3\xa9.map"},
      {castle, "castle_of_doom_final.map"},
      {"E1L1.MAP", "E1L1.MAP"},
      {"E1L2.MAP", "e1l2.map"},
  };
  EXPECT_EQ(listed(), expected);
  // The folder changes and the view reads it again for another open: still the first look.
  fs::remove(root_ / "e1l2.map");
  make_file("another_long_name.map");
  view.forget_listings();
  ASSERT_TRUE(view.open_for_reading("C:\\E1L1.MAP").file);
  const int readsBefore = reads;
  EXPECT_EQ(listed(), expected);
  EXPECT_EQ(reads, readsBefore);
}

}  // namespace
}  // namespace mapbrowser
