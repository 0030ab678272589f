// The whole browser run in the test process: a real map folder, the real mapshell, stand-in
// programs, scripted keys, and the screen read back from the memory display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/key_codes.h"
#include "console/text_store.h"
#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::screen_attribute;
using testing::screen_row_text;
namespace keys = testing::keys;

// Four digits keep name order and number order the same, so a test can work out which map stands
// in which slot. The short stem fits 8.3 and needs no alias.
std::string map_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "m%04d.map", number);
  return name;
}

void add_maps(BrowserSession& session, int count) {
  for (int number = 0; number < count; ++number) session.write_file(map_name(number));
}

// Columns 62 to 79 of the status row. The trailing blanks belong to the field, so a shorter size
// that left old digits behind would fail the comparison.
std::string size_field(const std::string& screen) {
  return screen_row_text(screen, 23).substr(61, 18);
}

// The first cell of a slot: slot column c lies at screen column 16c + 1, slot row r on row r + 2.
unsigned slot_attribute(const std::string& screen, int column, int row) {
  // Slot (4, 20), the last one of a page, gives row 22 and column 65.
  return screen_attribute(screen, row + 2, 16 * column + 1);
}

// Each test gets a fresh session from the fixture; tests that go through several cases build a
// session of their own for each, so that no files or screens carry over.
class BrowserTest : public ::testing::Test {
 protected:
  BrowserSession session;
};

// A page holds 5 columns of 21 rows, 105 names, and the count is maps / 105 + 1 in whole numbers.
// So 105 maps give 2 pages and 210 give 3, the last one empty.
TEST_F(BrowserTest, PagesAndCountsForTheNumberOfMaps) {
  struct Case {
    int maps;
    std::string status;
  };
  for (const Case& c : {Case{0, "  Page: 1 / 1 "}, Case{105, "  Page: 1 / 2 "},
                        Case{106, "  Page: 1 / 2 "}, Case{210, "  Page: 1 / 3 "}}) {
    SCOPED_TRACE(c.maps);
    BrowserSession one;
    add_maps(one, c.maps);
    // screens[i] is the screen after i keys, with screens[0] the one before the first key. Esc
    // ends the run and adds none, so two keys leave two screens.
    one.keys({keys::end, keys::esc});
    EXPECT_EQ(one.run(), 0);
    ASSERT_EQ(one.screens.size(), 2u);
    const std::string& first = one.screens[0];
    EXPECT_EQ(screen_row_text(first, 23).substr(0, c.status.size()), c.status);
    // The length covers the 12 characters of the label, the digits and one blank: 16 for 105 maps.
    // The blank shows that no further digit follows.
    EXPECT_EQ(screen_row_text(first, 23).substr(31, 12 + std::to_string(c.maps).size() + 1),
              "Maps found: " + std::to_string(c.maps) + " ");
    // The last page holds what is left over after the full pages.
    const int onLastPage = c.maps % 105;
    const std::string& last = one.screens[1];
    const std::string lastRow2 = screen_row_text(last, 2);
    // The first cell of row 2 is the first slot of the page. It is filled for 106 maps (one left
    // over) and blank for 0, 105 and 210.
    EXPECT_EQ(lastRow2[0] != ' ', onLastPage > 0);
  }
}

TEST_F(BrowserTest, TheFirstScreen) {
  add_maps(session, 3);
  // 12 * 1024 bytes make exactly 12 KB, so rounding plays no part here. The name comes before
  // m0000.map in the listing and so takes the highlighted first slot.
  session.write_sized_file("big.map", 12 * 1024);
  session.keys({keys::esc});
  EXPECT_EQ(session.run(), 0);
  const std::string& screen = session.screens.at(0);
  EXPECT_EQ(screen_row_text(screen, 1),
            std::string(24, ' ') + "mapbrowser -- browse your maps" + std::string(26, ' '));
  // ASSERT rather than EXPECT, so that a wrong title colour is reported once and not for 80 cells.
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(screen_attribute(screen, 1, column), 47u);
  EXPECT_EQ(screen_row_text(screen, 2),
            "BIG.MAP         M0000.MAP       M0001.MAP       M0002.MAP                       ");
  EXPECT_EQ(screen_row_text(screen, 23),
            "  Page: 1 / 1                  Maps found: 4                 Size: 12 KB        ");
  // The highlighted map's real name and, as it holds no map header, a note instead of counts.
  EXPECT_EQ(screen_row_text(screen, 24), "  Press [F1] for Help  big.map" + std::string(22, ' ') +
                                             "not a map of version 7 or 8 ");
  // An attribute is background * 16 + foreground. On blue (1) the page field is yellow, 16 + 14 =
  // 30, the map count light cyan, 27, the size light grey, 23, and the gaps between them 16.
  EXPECT_EQ(screen_attribute(screen, 23, 3), 30u);
  EXPECT_EQ(screen_attribute(screen, 23, 32), 27u);
  EXPECT_EQ(screen_attribute(screen, 23, 62), 23u);
  EXPECT_EQ(screen_attribute(screen, 23, 20), 16u);
  EXPECT_EQ(screen_attribute(screen, 24, 3), 28u);
  EXPECT_EQ(screen_attribute(screen, 24, 22), 16u);
  EXPECT_EQ(screen_attribute(screen, 24, 24), 23u);
  EXPECT_EQ(screen_attribute(screen, 24, 40), 23u);
  EXPECT_EQ(screen_attribute(screen, 24, 80), 16u);
  EXPECT_EQ(screen_row_text(screen, 25), std::string(80, ' '));
  EXPECT_EQ(screen_attribute(screen, 25, 1), 7u);
  // The highlight: the first slot white on red, the others light grey on black.
  EXPECT_EQ(slot_attribute(screen, 0, 0), 79u);
  // The highlight fills all 16 cells of the slot, not just the 7 of the name; column 17 already
  // belongs to the next slot.
  EXPECT_EQ(screen_attribute(screen, 2, 16), 79u);
  EXPECT_EQ(screen_attribute(screen, 2, 17), 7u);
  EXPECT_EQ(slot_attribute(screen, 4, 0), 7u);
}

TEST_F(BrowserTest, PagingKeysAndTheirWrap) {
  add_maps(session, 210);  // three pages, the last one empty
  session.keys({keys::page_down, keys::page_down, keys::page_down, keys::page_up, keys::home,
                keys::end, keys::end, keys::home, keys::esc});
  EXPECT_EQ(session.run(), 0);
  // The page after 0, 1, 2 ... keys. The third Page Down wraps from 3 to 1 and the Page Up after
  // it from 1 to 3, while a second End stays on 3.
  const char* const pages[] = {"1", "2", "3", "1", "3", "1", "3", "3", "1"};
  ASSERT_EQ(session.screens.size(), std::size(pages));
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    EXPECT_EQ(screen_row_text(session.screens[i], 23).substr(0, 14),
              std::string("  Page: ") + pages[i] + " / 3 ")
        << "after " << i << " keys";
  }
  // Page 1 holds maps 0 to 104, so page 2 begins with number 105.
  EXPECT_EQ(screen_row_text(session.screens[1], 2).substr(0, 9), "M0105.MAP");
}

TEST_F(BrowserTest, CursorMovesAndWrapsAcrossRowsAndPages) {
  add_maps(session, 110);                 // page 2 holds five names and then empty slots
  session.keys({keys::right, keys::left,  // (1,0) and back
                keys::left,               // before the first slot: page 2, last slot
                keys::right,              // after the last slot: page 1, first slot
                keys::up,                 // above row 0: page 2, row 20
                keys::down,               // below row 20: page 1, row 0
                keys::right, keys::right, keys::right, keys::right, keys::right,  // next row
                keys::esc});
  EXPECT_EQ(session.run(), 0);
  const auto& s = session.screens;
  // Twelve keys, Esc included, give twelve screens; s[11] is the one after the last of the five
  // Rights.
  ASSERT_EQ(s.size(), 12u);
  EXPECT_EQ(slot_attribute(s[1], 1, 0), 79u);
  // The slot that the highlight left must be painted back to the plain colour.
  EXPECT_EQ(slot_attribute(s[1], 0, 0), 7u);
  EXPECT_EQ(slot_attribute(s[2], 0, 0), 79u);
  // Page 2, last slot (column 4, row 20): empty, black on magenta, no size.
  EXPECT_EQ(screen_row_text(s[3], 23).substr(0, 14), "  Page: 2 / 2 ");
  EXPECT_EQ(slot_attribute(s[3], 4, 20), 80u);
  // An empty slot has no file to measure, so dashes stand in place of a number.
  EXPECT_EQ(size_field(s[3]), "Size: -----       ");
  EXPECT_EQ(screen_row_text(s[4], 23).substr(0, 14), "  Page: 1 / 2 ");
  EXPECT_EQ(slot_attribute(s[4], 0, 0), 79u);
  EXPECT_EQ(screen_row_text(s[5], 23).substr(0, 14), "  Page: 2 / 2 ");
  // Up from row 0 keeps the column and lands on the bottom row of the page before, here an empty
  // slot again.
  EXPECT_EQ(slot_attribute(s[5], 0, 20), 80u);
  EXPECT_EQ(screen_row_text(s[6], 23).substr(0, 14), "  Page: 1 / 2 ");
  EXPECT_EQ(slot_attribute(s[6], 0, 0), 79u);
  // Five times Right from column 0: column 0 of the next row.
  EXPECT_EQ(slot_attribute(s[11], 0, 1), 79u);
  // The first slot is plain again, so the highlight moved on to the next row and was not drawn
  // twice.
  EXPECT_EQ(slot_attribute(s[11], 0, 0), 7u);
  EXPECT_EQ(screen_row_text(s[11], 23).substr(0, 14), "  Page: 1 / 2 ");
}

TEST_F(BrowserTest, SizeFieldInKilobytesRoundsHalvesToEven) {
  // Halves go to the even neighbour: 1536 bytes are 1.5 KB and show 2, 2560 are 2.5 and show 2 as
  // well, 3584 are 3.5 and show 4. The last size is 32767.498 KB, just under the half that would
  // round up past 32767.
  const std::pair<std::int64_t, std::string> sizes[] = {
      {0, "Size: 0 KB        "},        {512, "Size: 0 KB        "},  {513, "Size: 1 KB        "},
      {1536, "Size: 2 KB        "},     {2560, "Size: 2 KB        "}, {3584, "Size: 4 KB        "},
      {33553918, "Size: 32767 KB    "},
  };
  std::vector<std::string> moves;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    // The names s0 to s6 are listed in the order of the table, so screen i shows the size of entry
    // i.
    session.write_sized_file("s" + std::to_string(i) + ".map", sizes[i].first);
    moves.push_back(keys::right);
  }
  // The last map needs no move after it. Six Rights and Esc give seven screens, one for each size.
  moves.back() = keys::esc;
  session.keys(moves);
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), std::size(sizes));
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    EXPECT_EQ(size_field(session.screens[i]), sizes[i].second) << sizes[i].first;
  }
}

// Every size from the first that rounds past 32767 KB up to 4 GB - 1, the last that 32 bits hold:
// from 2 GB on a signed length would have wrapped to one that fits (4 GB - 1 MB to -1024 KB,
// 4 GB - 1 to 0 KB). Sparse files: they cost no disk.
TEST_F(BrowserTest, SizeOverflowStopsTheRun) {
  for (const std::int64_t size :
       {33553919LL, 33553920LL, (1LL << 31) + 1, (4LL << 30) - (1LL << 20), (4LL << 30) - 1}) {
    BrowserSession one;
    one.write_sized_file("huge.map", size);
    one.write_file("newboard.map", "mine");
    one.keys({keys::esc});
    EXPECT_EQ(one.run(), 6) << size;
    EXPECT_NE(one.report.find("Overflow"), std::string::npos);
    EXPECT_EQ(one.row_text(23).substr(61, 5), "Size:");
    // The clean-up after the error stop.
    EXPECT_EQ(one.read_file("newboard.map"), "mine");
    EXPECT_FALSE(one.exists("newboard.qzv"));
    EXPECT_FALSE(one.exists("dirlist.qzv"));
  }
}

// 8 GB is a length whose low 32 bits are all 0. The files are sparse, but under wine a length
// beyond the disk's free room is refused ("File too large", seen with 40 GB on a disk with 40 GB
// free), so the sizes stay well within what a build machine has.
TEST_F(BrowserTest, AMapLongerThan32BitsIsAnOverflow) {
  for (const std::int64_t size : {(std::int64_t{4} << 30) + 2048, std::int64_t{8} << 30}) {
    SCOPED_TRACE(size);
    BrowserSession one;
    one.write_sized_file("huge.map", size);  // sparse: costs no disk
    one.write_file("newboard.map", "board");
    one.keys({keys::esc});
    EXPECT_EQ(one.run(), 6);
    EXPECT_NE(one.report.find("Overflow"), std::string::npos) << one.report;
    EXPECT_EQ(one.read_file("newboard.map"), "board");
    EXPECT_FALSE(one.exists("newboard.qzv"));
    EXPECT_FALSE(one.exists("dirlist.qzv"));
  }
}

// A folder named like a map is listed as the listing shows it, and is no file to open: its
// highlight stops the run with 75, and the folder is put back.
TEST_F(BrowserTest, AFolderNamedLikeAMapStopsTheRunWhenHighlighted) {
  session.write_file("a.map");
  session.write_file("newboard.map", "board");
  std::filesystem::create_directory(session.folder() / "x.map");
  session.keys({keys::right, keys::esc});
  EXPECT_EQ(session.run(), 75);
  EXPECT_NE(session.report.find("Path/File access error"), std::string::npos) << session.report;
  ASSERT_EQ(session.screens.size(), 1u);
  EXPECT_EQ(screen_row_text(session.screens[0], 2).substr(0, 32),
            "A.MAP           X.MAP           ");
  EXPECT_TRUE(std::filesystem::is_directory(session.folder() / "x.map"));
  EXPECT_EQ(session.read_file("newboard.map"), "board");
  EXPECT_FALSE(session.exists("dirlist.qzv"));
}

TEST_F(BrowserTest, LaunchCommandLinesKeepTheNameWithItsSpaces) {
  session.write_file("e1l1.map");
  // The stem has 16 characters, so this map can be listed only under an alias.
  session.write_file("my_big_remake_v2.map");
  session.add_stand_in("sw");
  session.add_stand_in("BUILD");
  session.write_file("swcheck.bat", "@echo checking %1\r\n");
  session.record_command_lines();
  // Both cases of each letter are pressed on the first map, then Right moves to the long name for
  // a single launch.
  session.keys({"p", "P", "m", "M", "e", "E", keys::right, "p", keys::esc});
  EXPECT_EQ(session.run(), 0);
  // The long name's alias is the listing's, as the page shows it in the second slot.
  const std::string alias = screen_row_text(session.screens.at(0), 2).substr(16, 12);
  // Without a tilde the slot would not hold an alias, and the last launch below would prove
  // nothing.
  EXPECT_NE(alias.find('~'), std::string::npos) << alias;
  // The order matters: newboard.map is renamed before the listing is made, so that it is not
  // counted, and the last two commands undo both steps. Names go out as the slot holds them,
  // padded to 12 characters, so E1L1.MAP is followed by four blanks. Each BUILD has its call of
  // swcheck.bat before it.
  const std::vector<std::string> expected = {
      "[/C][REN newboard.map newboard.qzv]",
      "[/C][dir /b *.map>dirlist.qzv]",
      "[/C][ SW -map E1L1.MAP    ]",
      "[/C][ SW -map E1L1.MAP    ]",
      "[/C][ SW -monst -map E1L1.MAP    ]",
      "[/C][ SW -monst -map E1L1.MAP    ]",
      "[/C][call swcheck.bat]",
      "[/C][ BUILD E1L1.MAP    ]",
      "[/C][call swcheck.bat]",
      "[/C][ BUILD E1L1.MAP    ]",
      "[/C][ SW -map " + alias + "]",
      "[/C][del dirlist.qzv]",
      "[/C][REN newboard.qzv newboard.map]",
  };
  EXPECT_EQ(session.command_lines(), expected);
  const std::vector<std::string> calls = session.calls();
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0], "[sw][-map][e1l1.map]");
  EXPECT_EQ(calls[2], "[sw][-monst][-map][e1l1.map]");
  EXPECT_EQ(calls[4], "[BUILD][e1l1.map]");
  // The program gets the real long name, although the command line carried the alias.
  EXPECT_EQ(calls[6], "[sw][-map][my_big_remake_v2.map]");
}

TEST_F(BrowserTest, SamePageAndSlotAfterALaunchAndAfterHelp) {
  add_maps(session, 120);
  session.add_stand_in("sw");
  // Page Down and two Rights lead to slot 2 of page 2, which is map 105 + 2 = 107, the one that
  // the call at the end must name.
  session.keys({keys::page_down, keys::right, keys::right, "p", keys::f1, "x", keys::esc});
  EXPECT_EQ(session.run(), 0);
  const auto& s = session.screens;
  ASSERT_EQ(s.size(), 7u);
  // Screen 4 follows the launch and screen 6 the key that closed the help; screen 5 is the help
  // panel itself and is left out.
  for (const std::size_t after : {4u, 6u}) {
    EXPECT_EQ(screen_row_text(s[after], 23).substr(0, 14), "  Page: 2 / 2 ") << after;
    EXPECT_EQ(slot_attribute(s[after], 2, 0), 79u) << after;
    EXPECT_EQ(size_field(s[after]), "Size: 0 KB        ");
  }
  EXPECT_EQ(session.calls(), std::vector<std::string>{"[sw][-map][m0107.map]"});
}

TEST_F(BrowserTest, LaunchKeysOnAnEmptySlotDoNothing) {
  add_maps(session, 1);
  session.add_stand_in("sw");
  session.add_stand_in("build");
  session.keys({keys::right, "p", "M", "e", keys::enter, scan::extended_key(60), keys::esc});
  EXPECT_EQ(session.run(), 0);
  EXPECT_FALSE(session.exists("calls.log"));
  for (std::size_t i = 2; i < session.screens.size(); ++i) {
    // Whole screens are compared with the one right after Right, so a moved highlight or a changed
    // status row would show as well.
    EXPECT_EQ(session.screens[i], session.screens[1]) << i;
  }
}

TEST_F(BrowserTest, HelpPanelOverTheScreenClosedByAnyKey) {
  add_maps(session, 2);
  session.add_stand_in("sw");
  // A key without a keyString (Alt-Space, Ctrl-Up) does nothing on the page and closes the
  // panel as any other key.
  const std::string withoutCode;
  session.keys({keys::f1, keys::esc, keys::f1, "p", withoutCode, keys::f1, withoutCode, keys::esc});
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 8u);
  const std::string& help = session.screens.at(1);
  EXPECT_EQ(screen_row_text(help, 1).substr(24, 30), "mapbrowser -- browse your maps");
  const char* const lines[] = {
      "",
      "",
      "  [PAGE DN/UP] = go to next/prev page",
      "    [HOME/END] = go to first/last page",
      "        [CRSR] = move around screen",
      "",
      "           [P] = play map",
      "           [M] = play without monsters",
      "           [E] = edit map",
      "",
      "         [ESC] = quit",
      "",
      "        [F3/V] = view the map from above; [F3/V], [ESC] or [ENTER] close it",
      "  [CRSR, PAGE] = in the view: go to another map; [P/M/E] play or edit it",
      "           [/] = find a map by name",
      "           [T] = the map's text file; [T], [ESC] or [ENTER] close it",
      " [+/-/0, IJKL] = in the view: zoom in/out, 0 whole map; move up/left/down/right",
      "   [F] [S] [H] = favourite on/off; next order; all/never played/favourites",
      "           [R] = a random map of those shown, one never played first",
  };
  for (int row = 2; row <= 22; ++row) {
    const std::string expected = row - 2 < static_cast<int>(std::size(lines)) ? lines[row - 2] : "";
    EXPECT_EQ(screen_row_text(help, row), expected + std::string(80 - expected.size(), ' ')) << row;
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(screen_attribute(help, row, column), 113u);
  }
  EXPECT_EQ(screen_row_text(help, 23).substr(0, 14), "  Page: 1 / 1 ");
  EXPECT_EQ(screen_row_text(help, 24).substr(0, 30), "  Press any key to continue...");
  EXPECT_EQ(screen_attribute(help, 24, 9), 28u);
  // Esc, P and the key without a keyString only closed the panel.
  EXPECT_EQ(session.screens.at(2), session.screens.at(0));
  EXPECT_EQ(session.screens.at(4), session.screens.at(0));
  EXPECT_EQ(session.screens.at(5), session.screens.at(0));
  EXPECT_EQ(session.screens.at(6), help);
  EXPECT_EQ(session.screens.at(7), session.screens.at(0));
  EXPECT_FALSE(session.exists("calls.log"));
}

TEST_F(BrowserTest, ExitScreenAndTheFolderAfterwards) {
  add_maps(session, 1);
  session.write_file("newboard.map", "board");
  session.keys({keys::esc});
  EXPECT_EQ(session.run(), 0);
  // In code page 437 this character is the lower half block. Light grey on black it makes the
  // upper edge of a band around the text of row 2.
  EXPECT_EQ(session.row_text(1), std::string(80, '\xDC'));
  EXPECT_EQ(session.attribute_at(1, 1), 7u);
  EXPECT_EQ(session.row_text(2),
            "  mapbrowser  -  https://mapbrowser.example.org  -  maps@mapbrowser.example.org ");
  EXPECT_EQ(session.attribute_at(2, 80), 112u);
  EXPECT_EQ(session.row_text(3), std::string(80, '\xDC'));
  // The same half block in black on light grey leaves the upper half of the cell grey, which
  // closes the band below the text.
  EXPECT_EQ(session.attribute_at(3, 40), 112u);
  EXPECT_EQ(session.row_text(4), std::string(80, ' '));
  EXPECT_EQ(session.attribute_at(4, 1), 7u);
  EXPECT_EQ(session.display.shown_cursor(), (DisplayCursor{5, 1, true, 0}));
  EXPECT_TRUE(session.display.restored());
  EXPECT_FALSE(session.exists("dirlist.qzv"));
  EXPECT_EQ(session.read_file("newboard.map"), "board");
  EXPECT_FALSE(session.exists("newboard.qzv"));
}

TEST_F(BrowserTest, NewBoardIsHiddenWhileItRunsAndNeverListed) {
  // Upper case on purpose: the file must come back under this spelling, though the commands name
  // it in lower case.
  session.write_file("NEWBOARD.MAP", "board");
  session.write_file("e1l1.map");
  session.add_stand_in("sw");
  // The stand-in game looks at the folder while the browser runs.
  session.write_file("look.bat", "");
  // The second run over the same folder shows that the first left nothing behind that hides or
  // lists the board.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    BrowserSession& s = session;
    // The script of the first run is used up and its screens are still stored. Both are reset so
    // that screens[0] is the first screen of this run.
    s.keyboard = testing::ScriptedKeyboard();
    s.screens.clear();
    s.keys({"p", keys::esc});
    ASSERT_EQ(s.run(), 0);
    EXPECT_EQ(screen_row_text(s.screens[0], 23).substr(31, 14), "Maps found: 1 ");
    EXPECT_EQ(screen_row_text(s.screens[0], 2).substr(0, 16), "E1L1.MAP        ");
    EXPECT_TRUE(s.exists("NEWBOARD.MAP"));
    EXPECT_EQ(s.read_file("NEWBOARD.MAP"), "board");
    EXPECT_FALSE(s.exists("newboard.qzv"));
    // Both spellings are checked, since a file system that tells case apart would hold them as two
    // files.
    EXPECT_FALSE(s.exists("NEWBOARD.QZV"));
  }
}

// With no newboard.map there is nothing to rename at either end. That must not count as an error,
// nor may the file be created.
TEST_F(BrowserTest, RunWithoutNewBoardStillQuits) {
  add_maps(session, 1);
  session.keys({keys::esc});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.row_text(2).substr(2, 10), "mapbrowser");
  EXPECT_FALSE(session.exists("newboard.map"));
  EXPECT_FALSE(session.exists("dirlist.qzv"));
}

TEST_F(BrowserTest, ThousandsOfNamesLoadUntilTheTextStoreIsFull) {
  BrowserSession fits;
  add_maps(fits, 3400);
  fits.keys({keys::end, keys::esc});
  EXPECT_EQ(fits.run(), 0);
  // 3400 / 105 + 1 is 33 in whole numbers.
  EXPECT_EQ(screen_row_text(fits.screens[1], 23).substr(0, 15), "  Page: 33 / 33");
  EXPECT_EQ(screen_row_text(fits.screens[1], 23).substr(31, 17), "Maps found: 3400 ");

  BrowserSession tooMany;
  add_maps(tooMany, 3600);
  tooMany.write_file("newboard.map", "board");
  // No keys are scripted: the run ends with error 14 while the names are still being loaded.
  EXPECT_EQ(tooMany.run(), 14);
  EXPECT_NE(tooMany.report.find("Out of string space"), std::string::npos);
  EXPECT_EQ(tooMany.read_file("newboard.map"), "board");
  EXPECT_FALSE(tooMany.exists("dirlist.qzv"));
}

// The text store's limit, to the map: every page string is built as it was extended name by
// name, the old string, the joined one and the new one in the store at once.
TEST_F(BrowserTest, TheLastMapThatFitsTheTextStore) {
  BrowserSession fits;
  // 33 full pages take 3465 names and 83 are left for a 34th. The next test session adds a single
  // map, so the two together pin the limit exactly; a change in how the strings are built moves
  // it.
  add_maps(fits, 3548);
  fits.keys({keys::end, keys::esc});
  EXPECT_EQ(fits.run(), 0);
  EXPECT_EQ(screen_row_text(fits.screens[1], 23).substr(31, 17), "Maps found: 3548 ");

  BrowserSession oneMore;
  add_maps(oneMore, 3549);
  EXPECT_EQ(oneMore.run(), 14);
  EXPECT_NE(oneMore.report.find("Out of string space"), std::string::npos);
}

TEST_F(BrowserTest, ListingFaultsStopTheRun) {
  struct Case {
    std::string listing;
    int status;
  };
  // 17 characters cannot be placed in a slot; a name that is no file cannot be measured.
  for (const Case& c : {Case{"ABCDEFGHIJKLMNOPQ\r\n", 5}, Case{"GONE.MAP\r\n", 53}}) {
    BrowserSession one;
    // The given text takes the place of the real listing, so it can hold names that the folder
    // does not.
    one.use_listing(c.listing);
    one.keys({keys::esc});
    EXPECT_EQ(one.run(), c.status) << c.listing;
    // The listing is deleted after an error stop too.
    EXPECT_FALSE(one.exists("dirlist.qzv"));
  }
}

TEST_F(BrowserTest, ShortListingEntriesShiftTheSlotsAndTheReadBackFollowsTheScreen) {
  // "AB" takes 14 columns, so the third name starts at column 31 and the third slot (from
  // column 33) reads "L2.MAP": the name shown there, not the one listed.
  session.use_listing("E1L1.MAP\r\nAB\r\nE1L2.MAP\r\n");
  session.write_file("e1l1.map");
  // Moving to the second slot measures its file, so this one must exist or the run would stop
  // there with error 53.
  session.write_file("ab");
  // e1l2.map is left out on purpose: if the listed name were used in place of the one read from
  // the screen, its size could not be taken. 2048 bytes give the 2 KB expected at the end.
  session.write_file("l2.map", std::string(2048, 'x'));
  session.keys({keys::right, keys::right, keys::esc});
  EXPECT_EQ(session.run(), 0) << session.report;
  EXPECT_EQ(screen_row_text(session.screens.at(0), 2).substr(0, 40),
            "E1L1.MAP        AB            E1L2.MAP  ");
  EXPECT_EQ(size_field(session.screens.at(2)), "Size: 2 KB        ");
}

}  // namespace
}  // namespace mapbrowser
