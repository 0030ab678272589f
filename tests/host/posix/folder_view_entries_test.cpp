// Which host entries make up the DOS view: regular files and folders, links to them that stay
// inside the folder; never FIFOs, sockets, dangling links, link loops or links that lead out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/error_codes.h"
#include "host/common/dos_folder_view.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Checks the membership rules of the view that open_folder_view gives: what a listing shows and
// what a path may open. base_ contains the root directory maps and, next to it, a directory
// outside with a real file. The test plants one entry for each way of being in or out of the view,
// expects the same set of names with and without details, and then tries to open entries by path.
class FolderViewEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_.folder("outside");
    base_.write("outside/secret.map", "outside");
  }

  // Folders come back with a trailing backslash, so an entry listed as the wrong kind fails the
  // comparison as surely as a missing one. The order is lost in the set.
  std::set<std::string> listed(DosFolderView& folder, const char* directory, bool withDetails) {
    std::vector<DosEntry> entries;
    EXPECT_EQ(folder.list(directory, entries, withDetails), 0) << directory;
    std::set<std::string> names;
    for (const DosEntry& entry : entries)
      names.insert(entry.shortName + (entry.isDirectory ? "\\" : ""));
    return names;
  }

  testing::TempFolder base_{"viewentries"};
  // Initialised from base_, so it has to be declared after it. Both are ready before SetUp runs.
  fs::path root_ = base_.folder("maps");
};

TEST_F(FolderViewEntriesTest, OnlyFilesAndFoldersBeneathTheRootAreInTheView) {
  testing::write_file(root_ / "plain.map", "plain");
  fs::create_directory(root_ / "sub");
  testing::write_file(root_ / "sub" / "deep.map", "deep");
  ASSERT_EQ(::mkfifo((root_ / "fifo.map").c_str(), 0600), 0);
  // A fatal assertion inside a helper ends only the helper; the wrapper makes it end the test too,
  // so the test does not go on without its socket.
  ASSERT_NO_FATAL_FAILURE(testing::make_socket(root_ / "sock.map"));
  fs::create_symlink("nowhere.map", root_ / "dangle.map");
  fs::create_symlink("loop2.map", root_ / "loop1.map");
  fs::create_symlink("loop1.map", root_ / "loop2.map");
  // The same outside file is linked once by absolute and once by relative path, as both forms must
  // be kept out.
  fs::create_symlink(base_ / "outside" / "secret.map", root_ / "outabs.map");
  fs::create_symlink("../outside/secret.map", root_ / "outrel.map");
  fs::create_directory_symlink(base_ / "outside", root_ / "outdir");
  // These three links are relative and end inside the root, so they appear under their own names,
  // with the kind of what they lead to.
  fs::create_symlink("plain.map", root_ / "alias.map");
  fs::create_symlink("sub/deep.map", root_ / "deeplink.map");
  fs::create_directory_symlink("sub", root_ / "sublink");
  fs::create_symlink(root_ / "plain.map", root_ / "absin.map");  // absolute, yet it leads out

  const auto folder = open_folder_view(root_.string());
  const std::set<std::string> expected{"ALIAS.MAP", "DEEPLINK.MAP", "PLAIN.MAP", "SUB\\",
                                       "SUBLINK\\"};
  for (const bool withDetails : {false, true}) {
    EXPECT_EQ(listed(*folder, "C:\\", withDetails), expected) << withDetails;
  }
  // Listing through a link to a folder shows what the target folder holds.
  EXPECT_EQ(listed(*folder, "C:\\SUBLINK", true), std::set<std::string>{"DEEP.MAP"});
  std::vector<DosEntry> entries;
  EXPECT_EQ(folder->list("C:\\OUTDIR", entries), error::path_not_found);

  struct Case {
    const char* path;
    int error;
  };
  // Entries left out of the listing must also fail when named directly. The failing rows give 53,
  // except the one whose directory is refused, which gives 76.
  const Case cases[] = {
      {"C:\\ALIAS.MAP", 0},           {"C:\\SUBLINK\\DEEP.MAP", 0}, {"C:\\DEEPLINK.MAP", 0},
      {"C:\\FIFO.MAP", 53},           {"C:\\SOCK.MAP", 53},         {"C:\\DANGLE.MAP", 53},
      {"C:\\LOOP1.MAP", 53},          {"C:\\OUTABS.MAP", 53},       {"C:\\OUTREL.MAP", 53},
      {"C:\\OUTDIR\\SECRET.MAP", 76}, {"C:\\ABSIN.MAP", 53},
  };
  for (const Case& c : cases) {
    const OpenOutcome opened = folder->open_for_reading(c.path);
    EXPECT_EQ(opened.error, c.error) << c.path;
    EXPECT_EQ(opened.file != nullptr, c.error == 0) << c.path;
  }
}

}  // namespace
}  // namespace mapbrowser
