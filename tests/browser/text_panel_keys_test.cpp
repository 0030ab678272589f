// The text panel as a mode of the whole browser run in the test process: T over the page and
// over the map view, its scroll keys, the keys that close it and what comes back, Esc that does
// not quit, a map without a text file, and a text replaced on the disk while it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_codes.h"
#include "support/browser_session.h"
#include "support/map_file.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::map_file;
using testing::screen_row_text;
namespace keys = testing::keys;

const std::string f3 = scan::extended_key(scan::f3);

std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// "line 1" to "line n", CR LF at their ends, as DOS wrote them.
std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

std::string panel_keys_and_name(const std::string& screen) {
  return screen_row_text(screen, 24).substr(0, 40);
}

class TextPanelKeys : public ::testing::Test {
 protected:
  TextPanelKeys() {
    session.write_file("castle.map", map_file({7, 2, 8, 1}));
    session.write_file("castle.txt", numbered_lines(50));
  }
  BrowserSession session;
};

TEST_F(TextPanelKeys, ScrollKeysOverThePageAndEveryKeyThatCloses) {
  session.keys({"t", keys::down, keys::page_down, keys::end, keys::down, keys::up, keys::page_up,
                keys::home, keys::up, keys::f1, "p", keys::esc, "T", keys::enter, "t", "t",
                keys::esc});
  session.add_stand_in("sw");
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 17u);
  const std::string& page = session.screens[0];
  // What the panel's first row shows after each key, F1 and P doing nothing there.
  const char* const tops[] = {"line 1", "line 2", "line 23", "line 30", "line 30", "line 29",
                              "line 8", "line 1", "line 1",  "line 1",  "line 1"};
  for (std::size_t i = 0; i < std::size(tops); ++i) {
    SCOPED_TRACE(i);
    const std::string& screen = session.screens[i + 1];
    EXPECT_EQ(screen_row_text(screen, 2), padded(tops[i]));
    EXPECT_EQ(panel_keys_and_name(screen), "  [T/ESC/ENTER] close  castle.txt       ");
    // The title and the page's status row stay.
    EXPECT_EQ(screen_row_text(screen, 1), screen_row_text(page, 1));
    EXPECT_EQ(screen_row_text(screen, 23), screen_row_text(page, 23));
  }
  EXPECT_EQ(screen_row_text(session.screens[4], 22), padded("line 50"));
  EXPECT_EQ(screen_row_text(session.screens[4], 24).substr(60), "   rows 30-50 of 50 ");
  // Esc, Enter and T in either case close it, and the page is as before; Esc did not quit.
  for (const std::size_t closed : {12u, 14u, 16u}) {
    EXPECT_EQ(session.screens[closed], page) << closed;
  }
  EXPECT_EQ(screen_row_text(session.screens[13], 2), padded("line 1"));
  EXPECT_TRUE(session.calls().empty());
}

TEST_F(TextPanelKeys, OverTheMapViewAndBackToIt) {
  session.keys({f3, "t", keys::page_down, keys::esc, "v", keys::esc});
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 6u);
  const std::string& view = session.screens[1];
  ASSERT_TRUE(screen_row_text(view, 24).starts_with("  [F3] back"));
  EXPECT_EQ(screen_row_text(session.screens[2], 2), padded("line 1"));
  EXPECT_EQ(screen_row_text(session.screens[3], 2), padded("line 22"));
  // Esc closes the panel, not the view, which is drawn again as it was.
  EXPECT_EQ(session.screens[4], view);
  EXPECT_EQ(session.screens[5], session.screens[0]);
}

// T on a map without a text file: the screen as it was, and the note on row 24 until the next
// key, on the page and in the view.
TEST(TextPanelNote, AMapWithoutATextFile) {
  BrowserSession session;
  // A map with something to draw: in the view the note stands right of the zoom keys.
  testing::MapDrawing room;
  testing::add_loop(room.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  session.write_file("plain.map", testing::drawn_map_file(room));
  session.keys({"t", "x", f3, "t", "x", keys::esc, keys::esc});
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 7u);
  struct Noted {
    std::size_t screen;
    std::string keys;  // row 24's keys that the note leaves, and two blanks after them
  };
  for (const Noted& noted :
       {Noted{1, "  Press [F1] for Help  "}, Noted{4, "  [F3] back [F1] Help [+-0 IJKL]  "}}) {
    SCOPED_TRACE(noted.screen);
    const std::string& before = session.screens[noted.screen - 1];
    const std::string& screen = session.screens[noted.screen];
    for (int row = 1; row <= 23; ++row) {
      EXPECT_EQ(screen_row_text(screen, row), screen_row_text(before, row)) << row;
    }
    EXPECT_EQ(screen_row_text(screen, 24), padded(noted.keys + "No text file for this map"));
    EXPECT_EQ(session.screens[noted.screen + 1], before);
  }
}

TEST_F(TextPanelKeys, ATextReplacedWhileShownShowsAsItWasReadUntilTheNextT) {
  session.keys({"t", keys::down, "t", "t", keys::esc, keys::esc});
  int polls = 0;
  session.atEachKey = [&] {
    if (++polls == 2) session.write_file("castle.txt", "replaced\n");
  };
  EXPECT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 6u);
  EXPECT_EQ(screen_row_text(session.screens[2], 2), padded("line 2"));
  EXPECT_EQ(screen_row_text(session.screens[4], 2), padded("replaced"));
  EXPECT_EQ(screen_row_text(session.screens[4], 3), padded(""));
}

}  // namespace
}  // namespace mapbrowser
