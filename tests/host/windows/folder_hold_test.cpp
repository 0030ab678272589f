// One browser a folder on Windows: the hold is the folder's, however its path is written.
#include "host/windows/folder_hold.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/windows/wide_names.h"

namespace mapbrowser::windows {
namespace {

namespace fs = std::filesystem;
using Outcome = FolderHold::Outcome;

// Checks that one folder gives one hold at a time, by asking for it again through other spellings
// of its path while the first hold lives. The fixture's folders sit under a name with the process
// id, so test processes running side by side do not meet, and its destructor deletes them.
class FolderHoldTest : public ::testing::Test {
 protected:
  FolderHoldTest() {
    base = fs::temp_directory_path() / ("mapbrowser-hold-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(base / "Maps");
    fs::create_directories(base / "Other");
  }
  ~FolderHoldTest() override { fs::remove_all(base); }
  std::string path(const fs::path& p) { return narrow(p.wstring()); }

  fs::path base;
};

TEST_F(FolderHoldTest, ASecondHoldOnTheSameFolderIsRefusedHoweverItIsWritten) {
  std::wstring upper = (base / "Maps").wstring();
  // Upper-cased in place; Windows ignores case here, so this still names the same folder.
  CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  {
    const FolderHold first(path(base / "Maps"));
    ASSERT_EQ(first.outcome(), Outcome::held);
    EXPECT_EQ(FolderHold(narrow(upper)).outcome(), Outcome::held_elsewhere);
    EXPECT_EQ(FolderHold(path(base / "Other" / ".." / "Maps")).outcome(), Outcome::held_elsewhere);
    // A different folder is free although its sibling is held.
    EXPECT_EQ(FolderHold(path(base / "Other")).outcome(), Outcome::held);
  }
  // The hold ends with its holder.
  EXPECT_EQ(FolderHold(path(base / "Maps")).outcome(), Outcome::held);
}

TEST_F(FolderHoldTest, AFolderThatCannotBeOpenedGoesOnWithoutAHold) {
  EXPECT_EQ(FolderHold(path(base / "missing")).outcome(), Outcome::unavailable);
}

}  // namespace
}  // namespace mapbrowser::windows
