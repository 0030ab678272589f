// The text beside a map in a real folder: found in the listing that the map's open keeps, never
// by a read of its own, and no text where the name leads to anything but a plain file inside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "support/counting_tree.h"
#include "support/listed_short_name.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

class TextBesideFolderTest : public ::testing::Test {
 protected:
  // The view once the map is opened by its 8.3 name, as the highlight opens it.
  DosFolderView& opened(const std::string& mapHostName) {
    view_ = std::make_unique<DosFolderView>(
        std::make_unique<testing::CountingTree>(root_.string(), reads_));
    const std::string shortName = testing::listed_short_name(*view_, mapHostName, false);
    EXPECT_TRUE(view_->open_for_reading("C:\\" + shortName).file) << shortName;
    reads_ = 0;
    return *view_;
  }
  std::string text_of(DosFolderView& view, const std::string& mapHostName) {
    OpenOutcome text = view.open_text_beside(mapHostName);
    if (!text.file) return "none";
    char buffer[64];
    int error = 0;
    const long got = text.file->read(buffer, sizeof buffer, error);
    text.file->close();
    return text.hostName + ": " + std::string(buffer, got < 0 ? 0 : static_cast<std::size_t>(got));
  }

  testing::TempFolder root_{"textbeside"};
  int reads_ = 0;
  std::unique_ptr<DosFolderView> view_;
};

TEST_F(TextBesideFolderTest, OpensTheTextOfTheRealNameBehindAnAlias) {
  root_.write("Castle_of_Doom.Map", "map");
  root_.write("CASTLE_OF_DOOM.TXT", "upper");
  root_.write("castle_of_doom.txt", "lower");
  DosFolderView& view = opened("Castle_of_Doom.Map");
  EXPECT_EQ(text_of(view, "Castle_of_Doom.Map"), "CASTLE_OF_DOOM.TXT: upper");
  root_.write("Castle_of_Doom.Txt", "spelled like the map");
  DosFolderView& again = opened("Castle_of_Doom.Map");
  EXPECT_EQ(text_of(again, "Castle_of_Doom.Map"), "Castle_of_Doom.Txt: spelled like the map");
  EXPECT_EQ(reads_, 0);
}

TEST_F(TextBesideFolderTest, NoTextWhereTheNameLeadsToNoPlainFileInside) {
  root_.write("fifo.map");
  root_.write("fifo.txt", "was a file when listed");
  root_.write("dir.map");
  fs::create_directory(root_ / "dir.txt");
  root_.write("out.map");
  const testing::TempFolder outside{"textbeside-outside"};
  outside.write("secret.txt", "outside");
  fs::create_symlink(outside / "secret.txt", root_ / "out.txt");
  root_.write("gone.map");
  root_.write("gone.txt", "removed after the listing");
  DosFolderView& view = opened("fifo.map");
  // Changed after the listing that the lookup takes it from: the open itself must not hang.
  fs::remove(root_ / "fifo.txt");
  ASSERT_EQ(::mkfifo((root_ / "fifo.txt").c_str(), 0600), 0);
  fs::remove(root_ / "gone.txt");
  for (const char* map : {"fifo.map", "dir.map", "out.map", "gone.map", "none.map", "no-ext"}) {
    EXPECT_EQ(text_of(view, map), "none") << map;
  }
}

// What the find line takes at its first opening: each listed map's text, by its 8.3 name.
TEST_F(TextBesideFolderTest, EveryListedMapsTextAtOnce) {
  root_.write("Castle_of_Doom.Map");
  root_.write("CASTLE_OF_DOOM.TXT", "upper");
  root_.write("castle_of_doom.txt", "lower");
  root_.write("e1l1.map");
  root_.write("E1L1.TXT", "e1l1");
  root_.write("e1l2.map");
  fs::create_directory(root_ / "e1l2.txt");
  root_.write("readme.txt", "no map");
  DosFolderView& view = opened("e1l1.map");
  const std::string alias = testing::listed_short_name(view, "Castle_of_Doom.Map");
  std::vector<std::string> found;
  view.for_each_text_beside("MAP", [&found](std::string_view shortName, OpenFile& text) {
    char buffer[16];
    int error = 0;
    const long got = text.read(buffer, sizeof buffer, error);
    found.push_back(std::string(shortName) + " " +
                    std::string(buffer, got < 0 ? 0 : static_cast<std::size_t>(got)));
  });
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{alias + " upper", "E1L1.MAP e1l1"}));
}

TEST_F(TextBesideFolderTest, AnUnreadableTextIsNone) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  root_.write("locked.map");
  root_.write("locked.txt", "x");
  fs::permissions(root_ / "locked.txt", fs::perms::none);
  EXPECT_EQ(text_of(opened("locked.map"), "locked.map"), "none");
}

}  // namespace
}  // namespace mapbrowser
