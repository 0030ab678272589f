// The DOS-style drive over a real temporary folder: listings, lookup by name and by alias,
// reading, and the errors of names that lead nowhere.
#include "host/common/dos_folder_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/error_codes.h"
#include "support/listed_short_name.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;
using testing::listed_short_name;

// Puts the DosFolderView that open_folder_view returns through listing, opening, refusal and name
// handling on a real directory. A test writes its files through root_, opens the view and talks to
// it in DOS paths, while listed_short_name finds the alias that belongs to a host file. Names from
// a listing are fed back into read_all, so a listing that promised a name the view could not open
// would fail here.
class DosFolderViewTest : public ::testing::Test {
 protected:
  std::vector<DosEntry> list(DosFolderView& folder, const char* directory = "C:\\") {
    std::vector<DosEntry> entries;
    EXPECT_EQ(folder.list(directory, entries, true), 0);
    return entries;
  }
  // A failed open is reported with its path and error number and then yields an empty string, so
  // the missing file is never dereferenced. The bytes are gathered in pieces of up to 64 until a
  // read returns 0 or less.
  std::string read_all(DosFolderView& folder, const std::string& path) {
    OpenOutcome opened = folder.open_for_reading(path);
    EXPECT_TRUE(opened.file) << path << " error " << opened.error;
    if (!opened.file) return "";
    std::string content;
    char buffer[64];
    int error = 0;
    long got = 0;
    while ((got = opened.file->read(buffer, sizeof buffer, error)) > 0) {
      content.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(opened.file->close(), 0);
    return content;
  }

  // Googletest builds a new fixture object for each test, so files written by one test are not
  // seen by another. The views are locals of the tests and are gone before this member is
  // destroyed.
  testing::TempFolder root_{"dosfolder"};
};

TEST_F(DosFolderViewTest, ListsEveryVisibleEntryUnderItsShortNameInNameOrder) {
  root_.write("e1l1.map", "abc");
  root_.write("my_big_remake_v2.map");
  root_.write(".hidden.map");
  fs::create_directory(root_ / "sub");
  const auto folder = open_folder_view(root_.string());
  const std::vector<DosEntry> entries = list(*folder);
  // The dot file is the fourth entry on disk and must not be counted.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].shortName, "E1L1.MAP");
  EXPECT_EQ(entries[0].hostName, "e1l1.map");
  EXPECT_EQ(entries[0].size, 3);
  EXPECT_FALSE(entries[0].isDirectory);
  // The part after the tilde is left open, as the test relies on an alias being given and not on
  // its exact letters.
  EXPECT_TRUE(entries[1].shortName.starts_with("MY_B~"));
  EXPECT_EQ(entries[2].shortName, "SUB");
  EXPECT_TRUE(entries[2].isDirectory);
}

TEST_F(DosFolderViewTest, AliasesStayWhenFilesAreAdded) {
  root_.write("my_big_remake_v2.map");
  root_.write("MY_BIG_REMAKE_V2.MAP");
  const auto folder = open_folder_view(root_.string());
  // The two host names differ only in case and are both too long for a DOS name, so each needs an
  // alias. They are noted before the folder grows and compared after it.
  const std::string first = listed_short_name(*folder, "my_big_remake_v2.map", true);
  const std::string second = listed_short_name(*folder, "MY_BIG_REMAKE_V2.MAP", true);
  for (const char* name : {"my_big_remake_v1.map", "my_big_remake_v3.map", "aaa very long.map"}) {
    root_.write(name);
  }
  EXPECT_EQ(listed_short_name(*folder, "my_big_remake_v2.map", true), first);
  EXPECT_EQ(listed_short_name(*folder, "MY_BIG_REMAKE_V2.MAP", true), second);
}

TEST_F(DosFolderViewTest, OpensByShortNameOrAliasWhateverTheCase) {
  root_.write("e1l1.map", "lower");
  root_.write("E1L1.MAP", "upper");
  root_.write("my_big_remake_v2.map", "long");
  fs::create_directory(root_ / "Maps");
  root_.write("Maps/Deep.Map", "deep");
  const auto folder = open_folder_view(root_.string());
  // In byte order E (0x45) comes before e (0x65), so the upper-case twin holds the plain name. The
  // differing contents show which of the two files was really opened.
  EXPECT_EQ(read_all(*folder, "C:\\E1L1.MAP"), "upper");
  EXPECT_EQ(read_all(*folder, "C:\\" + listed_short_name(*folder, "e1l1.map", true)), "lower");
  EXPECT_EQ(read_all(*folder, "C:\\" + listed_short_name(*folder, "my_big_remake_v2.map", true)),
            "long");
  // The host names here are in mixed case, so neither spelling of the path matches them byte for
  // byte; both the folder and the file have to be found without regard to case.
  EXPECT_EQ(read_all(*folder, "C:\\maps\\deep.map"), "deep");
  EXPECT_EQ(read_all(*folder, "C:\\MAPS\\DEEP.MAP"), "deep");

  OpenOutcome opened = folder->open_for_reading("C:\\E1L1.MAP");
  ASSERT_TRUE(opened.file);
  // The five bytes of "upper" again show that the upper-case twin was opened.
  EXPECT_EQ(opened.file->length(), 5);
}

TEST_F(DosFolderViewTest, RefusesNamesThatLeadNowhere) {
  root_.write("e1l1.map");
  root_.write(".secret");
  root_.write("fifo.map");
  // The name must be free before the FIFO is made, as mkfifo does not replace an existing entry.
  fs::remove(root_ / "fifo.map");
  // Not a file, so no part of the view: it is not there.
  ASSERT_EQ(::mkfifo((root_ / "fifo.map").c_str(), 0600), 0);
  fs::create_directory(root_ / "sub");
  const auto folder = open_folder_view(root_.string());
  struct Case {
    const char* path;
    int error;
  };
  // E1L1.MAP\X fails as a path because a file stands where a folder is needed. SUB does exist, so
  // it is refused access instead of being reported missing, and drive D fails as a device.
  const Case cases[] = {
      {"C:\\MISSING.MAP", error::file_not_found}, {"C:\\NODIR\\E1L1.MAP", error::path_not_found},
      {"C:\\E1L1.MAP\\X", error::path_not_found}, {"C:\\SUB", error::path_file_access_error},
      {"C:\\FIFO.MAP", error::file_not_found},    {"D:\\E1L1.MAP", error::device_unavailable},
      {"C:\\.SECRET", error::file_not_found},
  };
  for (const Case& c : cases) {
    const OpenOutcome opened = folder->open_for_reading(c.path);
    EXPECT_FALSE(opened.file) << c.path;
    EXPECT_EQ(opened.error, c.error) << c.path;
  }
  std::string directory;
  EXPECT_TRUE(folder->current_directory('C', directory));
  EXPECT_EQ(directory, "\\");
  // The view has a current directory for its own drive alone; another letter gives false.
  EXPECT_FALSE(folder->current_directory('D', directory));
  EXPECT_EQ(folder->current_drive(), 'C');
}

TEST_F(DosFolderViewTest, AnUnreadableFileIsRefusedAccess) {
  // Permission bits do not hold root back, so the open below would succeed and the expectation
  // would fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  root_.write("locked.map");
  fs::permissions(root_ / "locked.map", fs::perms::none);
  const auto folder = open_folder_view(root_.string());
  EXPECT_EQ(folder->open_for_reading("C:\\LOCKED.MAP").error, error::path_file_access_error);
}

TEST_F(DosFolderViewTest, NamesAreNormalisedWithinTheDrive) {
  root_.write("e1l1.map", "x");
  const auto folder = open_folder_view(root_.string());
  EXPECT_EQ(folder->normalise("e1l1.map    ").path, "C:\\E1L1.MAP");
  // From the root there is nothing above to go to, so a leading .. makes the name bad instead of
  // being dropped.
  EXPECT_EQ(folder->normalise("..\\e1l1.map").error, error::bad_file_name);
  // The .. is allowed here because it takes back the sub before it. That folder was never made, so
  // the name is worked out from its text.
  EXPECT_EQ(read_all(*folder, folder->normalise("sub\\..\\E1L1.map").path), "x");
}

}  // namespace
}  // namespace mapbrowser
