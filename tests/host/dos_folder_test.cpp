// The DOS-style drive over a real temporary folder: listings, lookup by name and by alias,
// reading, and the errors of names that lead nowhere.
#include "host/posix/dos_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "console/error_codes.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Exercises DosFolder against real files in a fresh temporary directory. The fixture makes the
// directory before a test and deletes it afterwards; a test fills it, opens a DosFolder on root_
// and checks what comes back through paths on drive C. Full aliases are not written into the
// tests: short_name_of takes them from a listing and read_all opens them, so listing and opening
// have to agree on the names.
class DosFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in the buffer it is given, so the pattern has to be a
    // writable string that ends in them.
    std::string pattern = (fs::temp_directory_path() / "dosfolder-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { fs::remove_all(root_); }

  // The temporary stream closes at the end of the statement, so the content is in the file before
  // the next line of a test looks for it. A parent directory in the name must already exist.
  void make_file(const std::string& name, const std::string& content = "") {
    std::ofstream(root_ / name, std::ios::binary) << content;
  }
  std::vector<DosEntry> list(DosFolder& folder, const char* directory = "C:\\") {
    std::vector<DosEntry> entries;
    EXPECT_EQ(folder.list(directory, entries, true), 0);
    return entries;
  }
  // The comparison is exact, so host names that differ only in case stay apart. It searches the
  // root directory alone and gives an empty string for a host name that is not listed.
  std::string short_name_of(DosFolder& folder, const std::string& host) {
    for (const DosEntry& entry : list(folder)) {
      if (entry.hostName == host) return entry.shortName;
    }
    return "";
  }
  std::string read_all(DosFolder& folder, const std::string& path) {
    OpenOutcome opened = folder.open_for_reading(path);
    EXPECT_TRUE(opened.file) << path << " error " << opened.error;
    if (!opened.file) return "";
    std::string content;
    char buffer[64];
    int error = 0;
    long got = 0;
    // A round takes at most 64 bytes, so longer files need several; a count of 0 or below ends the
    // loop.
    while ((got = opened.file->read(buffer, sizeof buffer, error)) > 0) {
      content.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(opened.file->close(), 0);
    return content;
  }

  fs::path root_;
};

// Four entries are made and three expected, because the dot file is left out. The base
// my_big_remake_v2 is longer than the eight characters of a DOS name, so an alias stands in for
// it, and the test pins down just its start.
TEST_F(DosFolderTest, ListsEveryVisibleEntryUnderItsShortNameInNameOrder) {
  make_file("e1l1.map", "abc");
  make_file("my_big_remake_v2.map");
  make_file(".hidden.map");
  fs::create_directory(root_ / "sub");
  DosFolder folder(root_.string());
  const std::vector<DosEntry> entries = list(folder);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].shortName, "E1L1.MAP");
  EXPECT_EQ(entries[0].hostName, "e1l1.map");
  EXPECT_EQ(entries[0].size, 3);
  EXPECT_FALSE(entries[0].isDirectory);
  EXPECT_TRUE(entries[1].shortName.starts_with("MY_B~"));
  EXPECT_EQ(entries[2].shortName, "SUB");
  EXPECT_TRUE(entries[2].isDirectory);
}

TEST_F(DosFolderTest, AliasesStayWhenFilesAreAdded) {
  make_file("my_big_remake_v2.map");
  make_file("MY_BIG_REMAKE_V2.MAP");
  DosFolder folder(root_.string());
  const std::string first = short_name_of(folder, "my_big_remake_v2.map");
  const std::string second = short_name_of(folder, "MY_BIG_REMAKE_V2.MAP");
  // The third name sorts before the lower-case file already there, and v1 and v3 fall on either
  // side of it. An alias that depended on the position in the listing would shift here.
  for (const char* name : {"my_big_remake_v1.map", "my_big_remake_v3.map", "aaa very long.map"}) {
    make_file(name);
  }
  EXPECT_EQ(short_name_of(folder, "my_big_remake_v2.map"), first);
  EXPECT_EQ(short_name_of(folder, "MY_BIG_REMAKE_V2.MAP"), second);
}

TEST_F(DosFolderTest, OpensByShortNameOrAliasWhateverTheCase) {
  make_file("e1l1.map", "lower");
  make_file("E1L1.MAP", "upper");
  make_file("my_big_remake_v2.map", "long");
  fs::create_directory(root_ / "Maps");
  make_file("Maps/Deep.Map", "deep");
  DosFolder folder(root_.string());
  // Both twins would be E1L1.MAP in capitals. The upper-case file gets that name, and the
  // lower-case one is reached through the alias the listing gives it.
  EXPECT_EQ(read_all(folder, "C:\\E1L1.MAP"), "upper");
  EXPECT_EQ(read_all(folder, "C:\\" + short_name_of(folder, "e1l1.map")), "lower");
  EXPECT_EQ(read_all(folder, "C:\\" + short_name_of(folder, "my_big_remake_v2.map")), "long");
  EXPECT_EQ(read_all(folder, "C:\\maps\\deep.map"), "deep");
  EXPECT_EQ(read_all(folder, "C:\\MAPS\\DEEP.MAP"), "deep");

  OpenOutcome opened = folder.open_for_reading("C:\\E1L1.MAP");
  ASSERT_TRUE(opened.file);
  EXPECT_EQ(opened.file->length(), 5);
}

TEST_F(DosFolderTest, RefusesNamesThatLeadNowhere) {
  make_file("e1l1.map");
  make_file(".secret");
  make_file("fifo.map");
  // mkfifo fails with EEXIST while the name is taken, so the regular file has to go first.
  fs::remove(root_ / "fifo.map");
  // Not a file, so no part of the view: it is not there.
  ASSERT_EQ(::mkfifo((root_ / "fifo.map").c_str(), 0600), 0);
  fs::create_directory(root_ / "sub");
  DosFolder folder(root_.string());
  struct Case {
    const char* path;
    int error;
  };
  // The error depends on which part of the path fails: a missing last name is file_not_found, a
  // missing directory or a file used as one is path_not_found, and a folder opened as a file is an
  // access error.
  const Case cases[] = {
      {"C:\\MISSING.MAP", error::file_not_found}, {"C:\\NODIR\\E1L1.MAP", error::path_not_found},
      {"C:\\E1L1.MAP\\X", error::path_not_found}, {"C:\\SUB", error::path_file_access_error},
      {"C:\\FIFO.MAP", error::file_not_found},    {"D:\\E1L1.MAP", error::device_unavailable},
      {"C:\\.SECRET", error::file_not_found},
  };
  for (const Case& c : cases) {
    const OpenOutcome opened = folder.open_for_reading(c.path);
    EXPECT_FALSE(opened.file) << c.path;
    EXPECT_EQ(opened.error, c.error) << c.path;
  }
  std::string directory;
  EXPECT_TRUE(folder.current_directory('C', directory));
  EXPECT_EQ(directory, "\\");
  EXPECT_FALSE(folder.current_directory('D', directory));
  EXPECT_EQ(folder.current_drive(), 'C');
}

TEST_F(DosFolderTest, AnUnreadableFileIsRefusedAccess) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  make_file("locked.map");
  // TearDown can still delete the file, since removing a name depends on the permissions of its
  // directory.
  fs::permissions(root_ / "locked.map", fs::perms::none);
  DosFolder folder(root_.string());
  EXPECT_EQ(folder.open_for_reading("C:\\LOCKED.MAP").error, error::path_file_access_error);
}

TEST_F(DosFolderTest, NamesAreNormalisedWithinTheDrive) {
  make_file("e1l1.map", "x");
  DosFolder folder(root_.string());
  // Trailing blanks go, and the relative name is placed in the current directory, here the root.
  EXPECT_EQ(folder.normalise("e1l1.map    ").path, "C:\\E1L1.MAP");
  EXPECT_EQ(folder.normalise("..\\e1l1.map").error, error::bad_file_name);
  // No folder sub exists in this test: the pair sub\.. is cancelled in the text of the name,
  // without a lookup on disk.
  EXPECT_EQ(read_all(folder, folder.normalise("sub\\..\\E1L1.map").path), "x");
}

}  // namespace
}  // namespace mapbrowser
