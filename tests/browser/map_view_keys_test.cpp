// The map view's zoom and pan keys in a whole run in the test process: what each does to the
// drawing, read back from the screens shown before each key, the title over the drawing's first
// row, and row 24's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_codes.h"
#include "support/browser_session.h"
#include "support/map_file.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::screen_row_text;
namespace keys = testing::keys;

const std::string f3 = scan::extended_key(scan::f3);

// A room with a pillar in it and the start, off its middle, so that a move of any kind shows.
std::string room_map() {
  testing::MapDrawing room;
  testing::add_loop(room.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  testing::add_loop(room.walls, {{2600, 1200}, {3000, 1200}, {3000, 1600}, {2600, 1600}});
  room.start = {1024, 3072};
  return testing::drawn_map_file(room);
}

std::string other_map() {
  testing::MapDrawing other;
  testing::add_loop(other.walls, {{0, 0}, {8192, 0}, {0, 2048}});
  return testing::drawn_map_file(other);
}

// The drawing's rows below the title, characters and attributes.
std::string drawing_of(const std::string& screen) {
  constexpr std::size_t row_bytes = 160;
  return screen.substr(2 * row_bytes, 20 * row_bytes);
}

TEST(MapViewKeys, ZoomPanAndFitOverTheDrawing) {
  BrowserSession session;
  session.write_file("room.map", room_map());
  session.write_file("stair.map", other_map());
  session.write_file("room.txt", "A room with a pillar\r\nTitle: The Pillar Room\r\n");
  // The screen before each key: [1] is the view fitted, [k + 1] the screen after key k.
  const std::vector<std::string> presses = {f3,  "+", "-", "=",       "0",         "l",        "j",
                                            "k", "i", "+", "+",       keys::right, keys::left, "J",
                                            "L", "I", "K", keys::esc, keys::esc};
  session.keys(presses);
  EXPECT_EQ(session.run(), 0);
  const std::vector<std::string>& s = session.screens;
  ASSERT_EQ(s.size(), presses.size());
  const std::string fitted = drawing_of(s[1]);
  struct Case {
    const char* what;
    std::size_t after;  // the screen after this key
    int sameAs;         // the key after which the drawing was the same; -1: the fit
    bool same;
  };
  const Case cases[] = {
      {"+ zooms in", 1, -1, false},
      {"- zooms out again", 2, -1, true},
      {"= zooms in as +", 3, 1, true},
      {"0 fits the whole map", 4, -1, true},
      {"L moves right", 5, -1, false},
      {"J moves back", 6, -1, true},
      {"K moves down", 7, -1, false},
      {"I moves back", 8, -1, true},
      {"+ + is four times closer", 10, 3, false},
      {"another map is fitted, and this one again", 12, -1, true},
      {"capitals move as the small letters do", 16, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& expected = c.sameAs < 0 ? fitted : drawing_of(s[c.sameAs + 1]);
    EXPECT_EQ(drawing_of(s[c.after + 1]) == expected, c.same);
  }
  EXPECT_NE(drawing_of(s[11]), fitted);  // the other map
  // Fitted, the room's left wall is on column 20 (its 42 pixels from column 19); twice as
  // close, it is out of view, and the pillar's left side has moved from column 46 to 52.
  const auto glyph = [](const std::string& screen, int row, int column) {
    return screen_row_text(screen, row)[static_cast<std::size_t>(column - 1)];
  };
  EXPECT_NE(glyph(s[1], 12, 20), ' ');
  EXPECT_EQ(glyph(s[2], 12, 20), ' ');
  EXPECT_NE(glyph(s[1], 8, 46), ' ');
  EXPECT_NE(glyph(s[2], 5, 52), ' ');
  // The title over the drawing's first row (the one the map's text names, else the map's name),
  // and the keys on row 24, while a map is drawn.
  EXPECT_TRUE(screen_row_text(s[1], 2).starts_with(" The Pillar Room "))
      << screen_row_text(s[1], 2);
  EXPECT_TRUE(screen_row_text(s[12], 2).starts_with(" stair.map ")) << screen_row_text(s[12], 2);
  // Row 24: the view's keys, the details right of them.
  EXPECT_TRUE(
      screen_row_text(s[1], 24).starts_with("  [F3] back [F1] Help [+-0 IJKL] The Pillar Room "))
      << screen_row_text(s[1], 24);
  EXPECT_TRUE(screen_row_text(s[1], 24).ends_with(" 1 sector  8 walls  0 sprites "));
}

// The keys that draw the page again under the view keep the map shown, and with it the zoom and
// the place: F, S, H and the help and back. A map left for an empty slot and the view closed
// and opened again are shown whole.
TEST(MapViewKeys, TheSameMapDrawnAgainKeepsItsZoom) {
  BrowserSession session;
  session.write_file("room.map", room_map());
  const std::string f1 = scan::extended_key(scan::f1);
  const std::vector<std::string> presses = {
      f3,  "+", "l", "f", "s", "h", f1,          " ",        "s",       "s",
      "s", "h", "h", f3,  f3,  "+", keys::right, keys::left, keys::esc, keys::esc};
  session.keys(presses);
  EXPECT_EQ(session.run(), 0);
  const std::vector<std::string>& s = session.screens;
  ASSERT_EQ(s.size(), presses.size());
  const std::string fitted = drawing_of(s[1]);
  const std::string moved = drawing_of(s[3]);
  ASSERT_NE(moved, fitted);
  struct Case {
    const char* what;
    std::size_t after;  // the screen after this key
    bool zoomed;
  };
  const Case cases[] = {
      {"F", 3, true},
      {"S", 4, true},
      {"H", 5, true},
      {"F1 and a key", 7, true},
      {"S round the orders", 10, true},
      {"H back to all", 12, true},
      {"F3 and F3 again", 14, false},
      {"an empty slot and back", 17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(drawing_of(s[c.after + 1]), c.zoomed ? moved : fitted);
  }
}

// Over an empty slot there is nothing to zoom: the keys change nothing, and row 24 keeps its
// blanks right of the view's first keys.
TEST(MapViewKeys, AnEmptySlotHasNoDrawingToMove) {
  BrowserSession session;
  session.write_file("room.map", room_map());
  session.keys({f3, keys::right, "+", "l", "0", keys::esc, keys::esc});
  EXPECT_EQ(session.run(), 0);
  const std::vector<std::string>& s = session.screens;
  ASSERT_EQ(s.size(), 7u);
  for (std::size_t i = 3; i <= 5; ++i) EXPECT_EQ(s[i], s[2]) << i;
  EXPECT_EQ(screen_row_text(s[2], 24), "  [F3] back [F1] Help" + std::string(59, ' '));
  EXPECT_EQ(screen_row_text(s[2], 2), std::string(80, ' '));
}

}  // namespace
}  // namespace mapbrowser
