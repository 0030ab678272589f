// The highlighted map's text as the browser keeps it, from files no author meant: bounded,
// never a hang or a stop, and nothing written to the folder.
#include "browser/map_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/common/dos_folder_view.h"
#include "support/listed_short_name.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder and a view over it; files are written straight to the host folder,
// and read() then goes through the view.
class MapTextTest : public ::testing::Test {
 protected:
  // The map's text, read as the highlight reads it: after the map's own open.
  MapText read(const std::string& mapHostName) {
    const std::string shortName = testing::listed_short_name(*view_, mapHostName);
    // A failed open is recorded but the read still goes on: the fatal ASSERT_TRUE cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(view_->open_for_reading("C:\\" + shortName).file) << mapHostName;
    MapText text;
    text.read(*view_, mapHostName);
    return text;
  }

  // Each entry's name, size and time of change: the huge file's bytes are not read for it.
  std::string folder_stamps() const {
    std::string stamps;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_.path())) {
      stamps += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + " " +
                std::to_string(entry.last_write_time().time_since_epoch().count()) + "\n";
    }
    return stamps;
  }

  // Declared before view_, which is built from its path; members are destroyed in reverse, so the
  // view goes before the folder.
  testing::TempFolder root_{"maptext"};
  std::unique_ptr<DosFolderView> view_ = open_folder_view(root_.string());
};

TEST_F(MapTextTest, KeepsTheFirstBytesAndTheirTitle) {
  root_.write("castle.map");
  root_.write("other.map");
  // The text's name differs from castle.map in case, so the match must ignore case and file_name()
  // must give the spelling on disk.
  root_.write("CASTLE.TXT", "Title: The Castle\r\nBy: Jo\r\n\r\nA keep.\r\n");
  const MapText text = read("castle.map");
  EXPECT_TRUE(text.present());
  EXPECT_EQ(text.file_name(), "CASTLE.TXT");
  EXPECT_EQ(text.author().title, "The Castle");
  EXPECT_EQ(text.author().author, "Jo");
  EXPECT_EQ(text.cells(), "Title: The Castle\nBy: Jo\n\nA keep.\n");
  EXPECT_FALSE(read("other.map").present());
}

TEST_F(MapTextTest, BadTextsAreBoundedAndLeaveTheFolderAsItWas) {
  root_.write("huge.map");
  root_.write("huge.txt", "Title: Sparse\n");
  // Grows the 14-byte text to 2 GiB; the added bytes read as zeros, and the title stays at the
  // front, within the read limit.
  fs::resize_file(root_ / "huge.txt", std::uintmax_t{2} << 30);
  root_.write("line.map");
  // The first line alone is 1 MiB, longer than the read limit, so the title after it must not be
  // found.
  root_.write("line.txt", std::string(1 << 20, 'x') + "\nTitle: Too far\n");
  root_.write("binary.map");
  std::string binary;
  // 37 is odd, so i * 37 % 256 takes every byte value once in 256 steps: 4096 steps give each
  // value 16 times, carriage returns and zeros included.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37 % 256);
  root_.write("binary.txt", binary);
  const std::string before = folder_stamps();

  const MapText huge = read("huge.map");
  EXPECT_EQ(huge.bytes().size(), MapText::read_limit);
  EXPECT_EQ(huge.author().title, "Sparse");
  const MapText line = read("line.map");
  EXPECT_EQ(line.bytes(), std::string(MapText::read_limit, 'x'));
  EXPECT_EQ(line.author().title, "");
  const MapText odd = read("binary.map");
  EXPECT_TRUE(odd.present());
  EXPECT_LE(odd.cells().size(), odd.bytes().size());
  for (const char cell : odd.cells()) EXPECT_NE(cell, '\r');
  EXPECT_EQ(folder_stamps(), before);
}

TEST_F(MapTextTest, ATextReplacedWhileShownIsTheOneReadUntilTheNextRead) {
  root_.write("keep.map");
  root_.write("keep.txt", "Title: First\n");
  const MapText shown = read("keep.map");
  root_.write("keep.txt.new", "Title: Second, longer\n");
  // The rename puts a different file under the name instead of rewriting the old one; the text
  // already read must keep its own contents.
  fs::rename(root_ / "keep.txt.new", root_ / "keep.txt");
  EXPECT_EQ(shown.author().title, "First");
  EXPECT_EQ(shown.bytes(), "Title: First\n");
  EXPECT_EQ(read("keep.map").author().title, "Second, longer");
}

}  // namespace
}  // namespace mapbrowser
