// One browser a folder on Windows: the lock is the folder's, however its path is written.
#include "host/common/folder_lock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "host/windows/wide_names.h"

namespace mapbrowser::windows {
namespace {

namespace fs = std::filesystem;
using Outcome = FolderLock::Outcome;

// Takes a lock on a folder and then tries again through an upper-case path and one with a detour
// through "..", expecting both to be refused as the same folder. Real folders are made for each
// test under the temporary directory, with the process id in the name to keep concurrent processes
// apart, and are removed afterwards.
class FolderLockTest : public ::testing::Test {
 protected:
  FolderLockTest() {
    base = fs::temp_directory_path() / ("mapbrowser-hold-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(base / "Maps");
    fs::create_directories(base / "Other");
  }
  ~FolderLockTest() override { fs::remove_all(base); }
  std::string path(const fs::path& p) { return narrow(p.wstring()); }

  fs::path base;
};

TEST_F(FolderLockTest, ASecondLockOnTheSameFolderIsRefusedHoweverItIsWritten) {
  std::wstring upper = (base / "Maps").wstring();
  CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  {
    // Named, so that it lives to the end of the block; the unnamed locks below end with their own
    // statements.
    const FolderLock first(path(base / "Maps"));
    ASSERT_EQ(first.outcome(), Outcome::held);
    EXPECT_EQ(FolderLock(narrow(upper)).outcome(), Outcome::held_elsewhere);
    EXPECT_EQ(FolderLock(path(base / "Other" / ".." / "Maps")).outcome(), Outcome::held_elsewhere);
    EXPECT_EQ(FolderLock(path(base / "Other")).outcome(), Outcome::held);
  }
  // The lock ends with its holder.
  EXPECT_EQ(FolderLock(path(base / "Maps")).outcome(), Outcome::held);
}

TEST_F(FolderLockTest, AFolderThatCannotBeOpenedGoesOnWithoutALock) {
  EXPECT_EQ(FolderLock(path(base / "missing")).outcome(), Outcome::unavailable);
}

}  // namespace
}  // namespace mapbrowser::windows
