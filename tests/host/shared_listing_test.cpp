// The DOS view on Linux lists the folder that every platform's view must list alike.
#include "support/shared_listing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "host/posix/dos_folder.h"

namespace mapbrowser {
namespace {

TEST(SharedListing, TheLinuxViewListsTheFolderAsEveryPlatformDoes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "shared-XXXXXX").string();
  const std::filesystem::path root = ::mkdtemp(pattern.data());
  testing_support::make_shared_folder(root);
  DosFolder folder(root.string());
  testing_support::expect_shared_listing(folder);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace mapbrowser
