// The map view as a terminal shows it: the built browser in a pseudo-terminal over map files
// made by the test, drawn from above in half blocks, flipped through across a page, launched
// from, and closed again.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/map_file.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::add_loop;
using testing::drawn_map_file;
using testing::MapDrawing;
using testing::PtyCell;
using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;
namespace fs = std::filesystem;

const std::string view_keys = "  [F3] back [F1] Help";
constexpr char32_t full_block = U'\u2588';
constexpr char32_t upper_half = U'\u2580';
constexpr char32_t lower_half = U'\u2584';

// A square room 4,096 units across, with the start at a quarter of it looking along +x and a
// sprite at three quarters: fitted to the view's 80 x 42 pixels it is 42 pixels square from
// pixel column 19, so its outline is on columns 20 and 61 and rows 2 and 22.
MapDrawing square_room() {
  MapDrawing room;
  add_loop(room.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  room.start = {1024, 1024};
  room.angle = 0;
  room.sprites = {{3072, 3072}};
  return room;
}

// Rooms side by side, joined by a two-sided wall between (4096, 0) and (4096, 4096).
MapDrawing two_rooms() {
  MapDrawing rooms;
  rooms.sectors = 2;
  add_loop(rooms.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  add_loop(rooms.walls, {{4096, 0}, {8192, 0}, {8192, 4096}, {4096, 4096}});
  rooms.walls[1].nextWall = 7;
  rooms.walls[7].nextWall = 1;
  return rooms;
}

// A loop of `corners` walls: the row-24 counts tell the maps apart.
std::string map_of(int corners) {
  MapDrawing drawing;
  std::vector<testing::DrawnPoint> points;
  for (int i = 0; i < corners; ++i) points.push_back({i * 64, (i % 2) * 512});
  add_loop(drawing.walls, points);
  return drawn_map_file(drawing);
}

std::string details_of(int walls) {
  return "1 sector  " + std::to_string(walls) + " walls  0 sprites ";
}

class MapViewTerminal : public ::testing::Test {
 protected:
  PtyOptions options() {
    PtyOptions o = testing::browser_in(folder.path());
    o.unset = {"COMSPEC"};
    return o;
  }
  static bool row_ends_with(const PtySession& s, int row, const std::string& text) {
    return s.row_text(row).ends_with(text);
  }
  static bool view_shown(const PtySession& s) { return s.row_text(24).starts_with(view_keys); }

  testing::TempFolder folder{"mapbrowser-view"};
};

TEST_F(MapViewTerminal, SquareRoomOutlineStartAndSprite) {
  folder.write("room.map", drawn_map_file(square_room()));
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.send(f3);
  ASSERT_TRUE(session.wait_until(view_shown)) << session.screen_text();
  session.wait_idle();
  EXPECT_TRUE(session.row_text(1).find("mapbrowser -- browse your maps") != std::string::npos);
  EXPECT_TRUE(session.row_text(23).find("Maps found: 1") != std::string::npos);
  EXPECT_TRUE(row_ends_with(session, 24, "1 sector  4 walls  1 sprite "));
  for (int row = 2; row <= 22; ++row) {
    SCOPED_TRACE(row);
    for (const int column : {20, 61}) {
      EXPECT_EQ(session.cell(row, column).glyph, full_block) << column;
      EXPECT_EQ(session.cell(row, column).foreground, 15) << column;
    }
    EXPECT_EQ(session.cell(row, 19).glyph, U' ');
    EXPECT_EQ(session.cell(row, 62).glyph, U' ');
  }
  for (int column = 21; column <= 60; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(session.cell(2, column).glyph, upper_half);
    EXPECT_EQ(session.cell(22, column).glyph, lower_half);
    EXPECT_EQ(session.cell(22, column).foreground, 15);
  }
  // The start at pixel (29, 10): its cross (pixels 9 to 11 down), and its line along +x to pixel
  // 33, in yellow.
  for (const int column : {29, 30, 31, 34}) {
    EXPECT_EQ(session.cell(7, column).glyph, column == 30 ? full_block : upper_half) << column;
    EXPECT_EQ(session.cell(7, column).foreground, 14) << column;
  }
  EXPECT_EQ(session.cell(7, 36).glyph, U' ');
  EXPECT_EQ(session.cell(6, 30).glyph, lower_half);
  // The sprite at pixel (50, 31), dim.
  EXPECT_EQ(session.cell(17, 51).glyph, lower_half);
  EXPECT_EQ(session.cell(17, 51).foreground, 8);
  EXPECT_EQ(session.cell(15, 45).glyph, U' ');

  // Esc closes the view and leaves the page as it was; only then does it quit.
  session.send(esc);
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(2).starts_with("ROOM.MAP"); }));
  EXPECT_EQ(session.cell(2, 1).background, 4);
  EXPECT_TRUE(session.row_text(24).starts_with("  Press [F1] for Help"));
  EXPECT_FALSE(session.exited());
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// Under a locale without UTF-8 the same drawing comes in ASCII stand-ins: a wall cell as '#'.
TEST_F(MapViewTerminal, AsciiStandIns) {
  folder.write("room.map", drawn_map_file(square_room()));
  PtyOptions o = options();
  o.environment = {{"LC_ALL", "C"}};
  PtySession session(o);
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.send("v");
  ASSERT_TRUE(session.wait_until(view_shown)) << session.screen_text();
  session.wait_idle();
  EXPECT_EQ(session.row_text(12).substr(19, 42), "#" + std::string(40, ' ') + "#");
  EXPECT_EQ(session.row_text(22).substr(19, 42), "#" + std::string(40, '_') + "#");
  EXPECT_EQ(session.row_text(2).substr(20, 3), "\"\"\"");
  session.send("V");
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(2).starts_with("ROOM.MAP"); }));
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

TEST_F(MapViewTerminal, TwoRoomsAndTheRedWallBetween) {
  folder.write("rooms.map", drawn_map_file(two_rooms()));
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.send(f3);
  ASSERT_TRUE(session.wait_until(view_shown)) << session.screen_text();
  session.wait_idle();
  for (int row = 4; row <= 20; ++row) {
    SCOPED_TRACE(row);
    int red = 0;
    for (int column = 1; column <= 80; ++column) {
      const PtyCell cell = session.cell(row, column);
      if (cell.glyph != full_block) continue;
      if (column == 1 || column == 80) {
        EXPECT_EQ(cell.foreground, 15);
      } else {
        EXPECT_EQ(cell.foreground, 4) << column;
        EXPECT_TRUE(column == 40 || column == 41) << column;
        ++red;
      }
    }
    EXPECT_EQ(red, 1);
  }
  session.send(enter);
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(2).starts_with("ROOMS.MAP"); }));
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// Three rooms in a row at three floor heights, the start in the middle one: each room's cells
// filled in its floor's colour (the highest light grey, the lowest blue, the start's room green),
// the walls white over them.
TEST_F(MapViewTerminal, RoomsFilledByTheirFloors) {
  MapDrawing rooms;
  for (const std::int32_t left : {0, 4096, 8192}) {
    add_loop(rooms.walls, {{left, 0}, {left + 4096, 0}, {left + 4096, 4096}, {left, 4096}});
  }
  rooms.sectorRecords = {{0, 4, -4096}, {4, 4, 0}, {8, 4, 4096}};
  rooms.start = {6144, 3072};
  rooms.startSector = 1;
  folder.write("rooms.map", drawn_map_file(rooms));
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.send(f3);
  ASSERT_TRUE(session.wait_until(view_shown)) << session.screen_text();
  session.wait_idle();
  // Fitted across the view's 80 pixel columns, the rooms' insides are about columns 2 to 26,
  // 28 to 53 and 55 to 79, between walls on 1, 27, 54 and 80.
  struct Filled {
    int firstColumn;
    int lastColumn;
    int colour;
  };
  for (const Filled& room : {Filled{3, 25, 7}, Filled{29, 52, 2}, Filled{56, 78, 1}}) {
    for (int column = room.firstColumn; column <= room.lastColumn; ++column) {
      SCOPED_TRACE(column);
      EXPECT_EQ(session.cell(12, column).glyph, full_block);
      EXPECT_EQ(session.cell(12, column).foreground, room.colour);
    }
  }
  for (const int column : {1, 80}) {
    EXPECT_EQ(session.cell(12, column).glyph, full_block);
    EXPECT_EQ(session.cell(12, column).foreground, 15);
  }
  session.send(esc);
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(2).starts_with("ROOMS.MAP"); }));
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// Files that are no map, or maps that lie: the note on row 24 or what is valid of the drawing,
// and the browser goes on.
TEST_F(MapViewTerminal, DamagedMapsGiveTheNote) {
  constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
  MapDrawing hostile;
  hostile.walls = {{low, low, 1}, {high, high, 0}, {5, 5, 2}, {6, 6, 900}, {7, 7, -1, 30000}};
  hostile.start = {high, low};
  folder.write("a_cut.map", drawn_map_file(square_room()).substr(0, 100));
  folder.write("b_other.map", [] {
    MapDrawing other = square_room();
    other.version = 9;
    return drawn_map_file(other);
  }());
  folder.write("c_lies.map", drawn_map_file(hostile));
  folder.write("d_room.map", drawn_map_file(square_room()));
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 4")) << session.screen_text();
  session.send(f3);
  const std::string note = "not a map of version 7 or 8 ";
  for (const char* name : {"a_cut", "b_other"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
      return view_shown(s) && row_ends_with(s, 24, note) &&
             s.row_text(24).find(name) != std::string::npos;
    })) << session.screen_text();
    for (int row = 2; row <= 22; ++row) EXPECT_EQ(session.row_text(row), std::string(80, ' '));
    session.send(right);
  }
  // The diagonal from corner to corner, and nothing of the walls that point nowhere.
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return row_ends_with(s, 24, "1 sector  5 walls  0 sprites ") &&
           s.row_text(12) != std::string(80, ' ');
  })) << session.screen_text();
  EXPECT_EQ(session.cell(2, 20).foreground, 15);
  EXPECT_EQ(session.cell(2, 61).foreground, 14);  // the start, at the far corner
  session.send(right);
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return row_ends_with(s, 24, "1 sector  4 walls  1 sprite "); }));
  EXPECT_EQ(session.cell(12, 20).glyph, full_block);
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// The arrows and page keys move the highlight as on the page, across rows and pages, and the
// view shows the newly highlighted map; Page Down keeps the cursor's slot.
TEST_F(MapViewTerminal, FlipAcrossAPageBoundary) {
  // 106 maps: page 1 holds m000 to m104, page 2 m105 alone; map k has k + 3 walls. The view
  // opens on m000.
  for (int k = 0; k < 106; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "m%03d.map", k);
    folder.write(name, map_of(k + 3));
  }
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 106")) << session.screen_text();
  session.send(f3);
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return view_shown(s) && row_ends_with(s, 24, details_of(3));
  })) << session.screen_text();
  struct Move {
    const char* what;
    const std::string& key;
    const char* page;
    int walls;  // 0: an empty slot, nothing drawn
  };
  const Move moves[] = {
      {"right to m001", right, "1 / 2", 4},
      {"down a row to m006", down, "1 / 2", 9},
      {"page down keeps the slot, empty on page 2", page_down, "2 / 2", 0},
      {"page up to m006 again", page_up, "1 / 2", 9},
      {"up to m001", up, "1 / 2", 4},
      {"up again to the last row of the last page", up, "2 / 2", 0},
      {"down again to m001", down, "1 / 2", 4},
      {"left to m000", left, "1 / 2", 3},
      {"page down to m105", page_down, "2 / 2", 108},
      {"left to the last slot of page 1, m104", left, "1 / 2", 107},
      {"right to m105 again", right, "2 / 2", 108},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    session.send(move.key);
    ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
      const bool page = s.row_text(23).find(std::string("Page: ") + move.page) != std::string::npos;
      const bool details = move.walls == 0 ? s.row_text(24).substr(22) == std::string(58, ' ')
                                           : row_ends_with(s, 24, details_of(move.walls));
      return view_shown(s) && page && details;
    })) << session.screen_text();
    session.wait_idle();
    bool drawn = false;
    for (int row = 2; row <= 22; ++row)
      drawn = drawn || session.row_text(row) != std::string(80, ' ');
    EXPECT_EQ(drawn, move.walls != 0);
  }
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// + takes the drawing closer about its middle, so that the square room's walls leave the view;
// 0, and - as well, bring the fitted drawing back cell for cell.
TEST_F(MapViewTerminal, ZoomInAndFitAgain) {
  folder.write("room.map", drawn_map_file(square_room()));
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.send(f3);
  ASSERT_TRUE(session.wait_until(view_shown)) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
  const auto drawing = [](const PtySession& s) {
    std::string rows;
    for (int row = 3; row <= 22; ++row) rows += s.row_text(row) + "\n";
    return rows;
  };
  const std::string fitted = drawing(session);
  EXPECT_EQ(session.cell(12, 20).glyph, full_block);
  EXPECT_TRUE(session.row_text(24).starts_with(view_keys + " [+-0 IJKL]")) << session.row_text(24);
  EXPECT_TRUE(session.row_text(2).starts_with(" room.map ")) << session.row_text(2);
  for (const std::string& back : {std::string("0"), std::string("-")}) {
    SCOPED_TRACE(back);
    session.send("+");
    ASSERT_TRUE(session.wait_until([&](const PtySession& s) { return drawing(s) != fitted; }))
        << session.screen_text();
    ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
    // Twice as close about the middle: the walls 42 pixels apart would be 84, past the edges.
    EXPECT_EQ(session.cell(12, 20).glyph, U' ');
    EXPECT_EQ(session.cell(12, 61).glyph, U' ');
    EXPECT_EQ(session.row_text(12).find_first_not_of(' '), std::string::npos);
    session.send(back);
    ASSERT_TRUE(session.wait_until([&](const PtySession& s) { return drawing(s) == fitted; }))
        << session.screen_text();
  }
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// P from the view plays the map shown, and the view of that map is back after the game.
TEST_F(MapViewTerminal, PlayFromTheView) {
  folder.write("a.map", map_of(3));
  folder.write("b.map", map_of(5));
  folder.program("sw", "echo \"$(basename \"$0\") $*\" >> calls.log\n");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 2")) << session.screen_text();
  session.send(f3);
  session.send(right);
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return view_shown(s) && row_ends_with(s, 24, details_of(5));
  })) << session.screen_text();
  session.send("P");
  ASSERT_TRUE(
      session.wait_until([&](const PtySession&) { return fs::exists(folder / "calls.log"); }));
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return view_shown(s) && row_ends_with(s, 24, details_of(5)) &&
           s.row_text(1).find("mapbrowser --") != std::string::npos;
  })) << session.screen_text();
  EXPECT_EQ(folder.read("calls.log"), "sw -map b.map\n");
  // F1 in the view: the help, and the view again after it.
  session.send(f1);
  ASSERT_TRUE(session.wait_for_text("any key to continue..."));
  EXPECT_TRUE(session.row_text(24).starts_with("  Press any key to continue..."));
  EXPECT_TRUE(session.row_text(14).starts_with("        [F3/V] = "));
  session.send("x");
  ASSERT_TRUE(session.wait_until(view_shown));
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

}  // namespace
}  // namespace mapbrowser
