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

}  // namespace
}  // namespace mapbrowser
