// The DOS view on Linux lists the folder that every platform's view must list alike.
#include "support/shared_listing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "host/common/dos_folder_view.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

TEST(SharedListing, TheLinuxViewListsTheFolderAsEveryPlatformDoes) {
  const testing::TempFolder root("shared");
  testing_support::make_shared_folder(root.path());
  const auto folder = open_folder_view(root.string());
  testing_support::expect_shared_listing(*folder);
}

}  // namespace
}  // namespace mapbrowser
