// The DOS view on Linux lists the folder that every platform's view must list alike.
#include "support/shared_listing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "support/counting_tree.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

TEST(SharedListing, TheLinuxViewListsTheFolderAsEveryPlatformDoes) {
  const testing::TempFolder root("shared");
  testing_support::make_shared_folder(root.path());
  const auto folder = open_folder_view(root.string());
  testing_support::expect_shared_listing(*folder);
}

TEST(SharedListing, TheListingGivesTheFilesSizesAndTimesWithoutAnotherRead) {
  const testing::TempFolder root("shared");
  testing_support::make_shared_folder(root.path());
  testing_support::set_shared_times(root.path());
  int reads = 0;
  DosFolderView view(std::make_unique<testing::CountingTree>(root.string(), reads));
  testing_support::expect_listed_files(view);
  EXPECT_EQ(reads, 1);
  // A file gone since the listing is left out.
  std::filesystem::remove(root.path() / "e1l1.map");
  std::vector<std::string> names;
  view.for_each_listed_file("MAP", [&names](std::string_view name, std::int64_t, std::int64_t) {
    names.emplace_back(name);
  });
  EXPECT_EQ(std::count(names.begin(), names.end(), "E1L1.MAP"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "E2L3.MAP"), 1);
  EXPECT_EQ(reads, 1);
}

TEST(SharedListing, TheSizesOfThousandsOfFilesAreEachTheirOwn) {
  // Enough names that the looks at them are shared among threads: none is left out or mixed up
  // at the edges of their shares.
  const testing::TempFolder root("many");
  constexpr int files = 2049;
  for (int i = 0; i < files; ++i) {
    root.write("m" + std::to_string(i) + ".map",
               std::string(static_cast<std::size_t>(i % 97), 'x'));
  }
  int reads = 0;
  DosFolderView view(std::make_unique<testing::CountingTree>(root.string(), reads));
  ASSERT_TRUE(view.open_for_reading("C:\\M0.MAP").file);
  std::vector<std::string> sizes;
  view.for_each_listed_file("MAP",
                            [&sizes](std::string_view name, std::int64_t size, std::int64_t) {
                              sizes.push_back(std::string(name) + " " + std::to_string(size));
                            });
  ASSERT_EQ(sizes.size(), static_cast<std::size_t>(files));
  for (const std::string& entry : sizes) {
    const int number = std::stoi(entry.substr(1, entry.find('.') - 1));
    EXPECT_EQ(entry.substr(entry.find(' ') + 1), std::to_string(number % 97)) << entry;
  }
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace mapbrowser
