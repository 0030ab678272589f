// The changes mapshell makes to the folder, on the Win32 file API: new files that never
// replace one, redirections into existing files, removals, and renames that never overwrite.
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/common/dos_folder_view.h"
#include "host/windows/wide_names.h"
#include "support/windows/temporary_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Runs a folder view against real files in a temporary folder, checking both what each call
// returns and what the disk then holds. The constructor gives every test the same start: a
// subfolder and two files with different contents, so that a file's text tells whether it was
// kept, replaced or moved. Files come back from the view as C runtime descriptors, which are
// closed before the content is read back.
class WindowsFolderChangesTest : public ::testing::Test {
 protected:
  WindowsFolderChangesTest() {
    fs::create_directories(root_ / L"sub");
    std::ofstream(root_ / L"e1l1.map", std::ios::binary) << "old";
    std::ofstream(root_ / L"other.map", std::ios::binary) << "other";
    view_ = open_folder_view(narrow(root_.wstring()));
  }
  std::string content(const wchar_t* name) const {
    return testing_support::file_text(root_ / name);
  }
  // Writes through the stream and closes it; false when there was none.
  static bool write_and_close(int stream, const std::string& text) {
    // A refused open gives -1, which must not reach _write, since the C runtime treats a bad
    // descriptor as an invalid parameter.
    if (stream < 0) return false;
    const bool written = ::_write(stream, text.data(), static_cast<unsigned>(text.size())) ==
                         static_cast<int>(text.size());
    // The close stands first in the condition so that it happens even after a short write; the
    // other way round, a failed write would leave the file open.
    return ::_close(stream) == 0 && written;
  }

  // Declared first because root_ takes its path from it, and so that view_ is destroyed before it.
  testing_support::TemporaryFolder temporary_{L"changes"};
  fs::path root_ = temporary_.path();
  std::unique_ptr<DosFolderView> view_;
};

TEST_F(WindowsFolderChangesTest, NewFilesNeverReplaceOne) {
  EXPECT_TRUE(write_and_close(view_->create_file("sub/", "new.txt"), "new"));
  EXPECT_EQ(content(L"sub\\new.txt"), "new");
  EXPECT_EQ(view_->create_file("", "e1l1.map"), -1);
  // A folder takes the name just as a file does.
  EXPECT_EQ(view_->create_file("", "sub"), -1);
  EXPECT_EQ(content(L"e1l1.map"), "old");
}

TEST_F(WindowsFolderChangesTest, RedirectionsIntoExistingFiles) {
  // The last argument chooses between appending and cutting: with true "old" becomes "old+more",
  // with false the next write leaves just "cut".
  EXPECT_TRUE(write_and_close(view_->open_existing_file("e1l1.map", true, true), "+more"));
  EXPECT_EQ(content(L"e1l1.map"), "old+more");
  EXPECT_TRUE(write_and_close(view_->open_existing_file("e1l1.map", true, false), "cut"));
  EXPECT_EQ(content(L"e1l1.map"), "cut");
  const int input = view_->open_existing_file("e1l1.map", false, false);
  ASSERT_GE(input, 0);
  char bytes[8] = {};
  // Eight bytes are asked for, but the file holds the three of "cut".
  EXPECT_EQ(::_read(input, bytes, sizeof bytes), 3);
  ::_close(input);
  EXPECT_EQ(view_->open_existing_file("sub", true, false), -1);
  EXPECT_EQ(view_->open_existing_file("missing.map", false, false), -1);
}

// A file with another name (a hard link) is never written into: cut to nothing it is replaced
// by a new file of its own, appended to it is refused; the other name keeps its contents.
TEST_F(WindowsFolderChangesTest, RedirectionsNeverWriteIntoAFileThatHasOtherNames) {
  ASSERT_TRUE(
      ::CreateHardLinkW((root_ / L"dirlist.qzv").c_str(), (root_ / L"other.map").c_str(), nullptr));
  EXPECT_EQ(view_->open_existing_file("dirlist.qzv", true, true), -1);
  EXPECT_TRUE(write_and_close(view_->open_existing_file("dirlist.qzv", true, false), "list"));
  EXPECT_EQ(content(L"dirlist.qzv"), "list");
  EXPECT_EQ(content(L"other.map"), "other");
  EXPECT_TRUE(write_and_close(view_->open_existing_file("other.map", true, true), "+more"));
  EXPECT_EQ(content(L"dirlist.qzv"), "list");
}

TEST_F(WindowsFolderChangesTest, RenamesNeverOverwriteAndRemovalsSayWhatHappened) {
  EXPECT_EQ(view_->rename_entry("", "e1l1.map", "other.map", false), FolderChange::name_taken);
  EXPECT_EQ(content(L"other.map"), "other");
  EXPECT_EQ(view_->rename_entry("", "e1l1.map", "e1l1.qzv", false), FolderChange::done);
  EXPECT_EQ(content(L"e1l1.qzv"), "old");
  // A missing source is told apart from a taken target, which gives name_taken above.
  EXPECT_EQ(view_->rename_entry("", "missing.map", "x.map", false), FolderChange::refused);
  // The view sees each change at once.
  EXPECT_EQ(view_->locate("C:\\E1L1.QZV").error, 0);
  EXPECT_EQ(view_->remove_file("", "e1l1.qzv"), FolderChange::done);
  EXPECT_NE(view_->locate("C:\\E1L1.QZV").error, 0);
  EXPECT_EQ(view_->remove_file("", "e1l1.qzv"), FolderChange::refused);
  EXPECT_TRUE(view_->is_program_file("other.map", false));
  EXPECT_FALSE(view_->is_program_file("sub", false));
  EXPECT_FALSE(view_->is_program_file("missing.exe", false));
}

}  // namespace
}  // namespace mapbrowser
