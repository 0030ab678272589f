// The map details on row 24 in a whole browser run: real names behind aliases and other case,
// the counts from real map files, the note for files that are no maps, and the rows that stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/browser_session.h"
#include "support/map_file.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::map_file;
using testing::screen_attribute;
using testing::screen_row_text;
namespace keys = testing::keys;

class MapDetailsScreen : public ::testing::Test {
 protected:
  BrowserSession session;
};

const std::string hint = "  Press [F1] for Help";

// The details field: blanks in the status rows' black on blue around one stretch of light grey
// on blue from the first character to the last.
void expect_colours(const std::string& screen) {
  const std::string row = screen_row_text(screen, 24);
  const std::size_t first = row.find_first_not_of(' ', hint.size());
  const std::size_t last = row.find_last_not_of(' ');
  for (std::size_t column = hint.size() + 1; column <= 80; ++column) {
    const bool inText = first != std::string::npos && column > first && column <= last + 1;
    ASSERT_EQ(screen_attribute(screen, 24, static_cast<int>(column)), inText ? 23u : 16u) << column;
  }
}

// Case twins need a file system that tells case apart, which Windows' does not.
#ifdef _WIN32
constexpr bool case_twins = false;
#else
constexpr bool case_twins = true;
#endif

TEST_F(MapDetailsScreen, NamesAndCountsOfTheHighlightedMap) {
  session.write_file("castle_of_doom_final.map", map_file({7, 214, 1380, 402}));
  session.write_file("E1L1.MAP", map_file({8, 3, 12, 1}));
  session.write_file("e1l2.map", map_file({7, 3, 12, 1}).substr(0, 100));
  std::vector<std::string> rows = {
      // an alias, cut to leave room for the counts
      "  castle_of_doom...  214 sectors  1,380 walls  402 sprites ",
      // its own 8.3 name: no name
      "                             3 sectors  12 walls  1 sprite ",
      // in other case, and cut short in its walls
      "  e1l2.map                     not a map of version 7 or 8 ",
  };
  if (case_twins) {
    session.write_file("TWIN.MAP", map_file({7, 1, 4, 0}));
    session.write_file("twin.map", "a text file\n");
    // the first keeps its own name, the second has an alias
    rows.push_back("                              1 sector  4 walls  0 sprites ");
    rows.push_back("  twin.map                     not a map of version 7 or 8 ");
  }
  // an empty slot: as the row always was
  rows.push_back("                                                           ");
  std::vector<std::string> script(rows.size() - 1, keys::right);
  script.insert(script.end(), {keys::f1, "x", keys::left, keys::esc});
  session.keys(script);
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), rows.size() + 3);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(screen_row_text(session.screens[i], 24), hint + rows[i]);
    expect_colours(session.screens[i]);
  }
  // The help panel has row 24 to itself.
  const std::string& help = session.screens[rows.size()];
  EXPECT_EQ(screen_row_text(help, 24), "  Press any key to continue..." + std::string(50, ' '));
  for (int column = 31; column <= 80; ++column) ASSERT_EQ(screen_attribute(help, 24, column), 16u);
  // Back on the page the details come again with the highlight.
  EXPECT_EQ(screen_row_text(session.screens[rows.size() + 2], 24), hint + rows[rows.size() - 2]);
}

// A map whose text names its title shows the title in place of the name; without a text, or
// with one that names none, the row is as ever.
TEST_F(MapDetailsScreen, TheTitleAndAuthorOfTheMapsText) {
  session.write_file("castle_of_doom_final.map", map_file({7, 214, 1380, 402}));
  session.write_file("Castle_Of_Doom_Final.TXT", "Title: Doom Keep\r\nBy: Jo\r\n");
  session.write_file("E1L1.MAP", map_file({7, 3, 12, 1}));
  session.write_file("e1l1.txt", "A level without a title line.\n");
  session.write_file("harbour.map", map_file({7, 3, 12, 1}));
  session.write_file("harbour.txt", "Map name : Harbour at Night, the long way\n");
  const std::vector<std::string> rows = {
      "  Doom Keep by Jo    214 sectors  1,380 walls  402 sprites ",
      "                             3 sectors  12 walls  1 sprite ",
      "  Harbour at Night, the long way       3 sectors  12 walls ",
  };
  session.keys({keys::right, keys::right, keys::esc});
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), rows.size());
  std::vector<std::string> shown;
  for (const std::string& screen : session.screens) {
    shown.push_back(screen_row_text(screen, 24).substr(hint.size()));
    expect_colours(screen);
  }
  std::sort(shown.begin(), shown.end());
  std::vector<std::string> wanted = rows;
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(shown, wanted);
}

// A real name's characters that the PC set has are drawn as its bytes (é is 130, ♥ is 3), on
// either system; "?" stands only for the others (the euro sign).
TEST_F(MapDetailsScreen, RealNamesInThePcCharacterSet) {
  session.write_file("caf\xc3\xa9_\xc3\x85ngstr\xc3\xb6m.map", map_file({7, 2, 8, 3}));
  session.write_file("\xe2\x99\xa5_\xe2\x82\xac_\xc2\xbd.map", map_file({7, 2, 8, 3}));
  session.keys({keys::right, keys::esc});
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 2u);
  std::vector<std::string> shown;
  for (const std::string& screen : session.screens) {
    const std::string row = screen_row_text(screen, 24);
    shown.push_back(row.substr(hint.size() + 2, row.find("  ", hint.size() + 2) - hint.size() - 2));
  }
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"\x03_?_\xab.map", "caf\x82_\x8fngstr\x94m.map"}));
}

}  // namespace
}  // namespace mapbrowser
