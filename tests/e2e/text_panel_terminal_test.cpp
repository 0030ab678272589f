// The text panel as a terminal shows it: the built browser in a pseudo-terminal, T on a map
// with a text file beside it: its lines wrapped, a tab expanded, a control byte drawn as its
// glyph rather than sent to the terminal; scrolled by Page Down, and closed back to the page.
#include <gtest/gtest.h>

#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/map_file.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::map_file;
using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;

std::string padded(std::string text, std::size_t cells) {
  return text + std::string(80 - cells, ' ');
}
std::string padded(const std::string& text) {
  return padded(text, text.size());
}

TEST(TextPanelTerminal, TShowsTheTextsLinesAndCloses) {
  testing::TempFolder folder{"mapbrowser-text"};
  folder.write("castle.map", map_file({7, 2, 8, 1}));
  // A word of 60 and one of 30 do not fit a row together; ESC [2J would clear a terminal that
  // got it as it is.
  std::string text = "Castle\r\n\tby Jo\r\n" + std::string(60, 'w') + " " + std::string(30, 'v') +
                     "\r\nclear \x1b[2J here\r\n";
  for (int i = 5; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  folder.write("castle.txt", text);
  PtyOptions options = testing::browser_in(folder.path());
  options.unset = {"COMSPEC"};
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  PtySession session(options);
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  const std::string page = session.screen_text();

  session.send("t");
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.row_text(24).starts_with("  [T/ESC/ENTER] close  castle.txt");
  })) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());
  EXPECT_EQ(session.row_text(2), padded("Castle"));
  EXPECT_EQ(session.row_text(3), padded("        by Jo"));
  EXPECT_EQ(session.row_text(4), padded(std::string(60, 'w')));
  EXPECT_EQ(session.row_text(5), padded(std::string(30, 'v')));
  EXPECT_EQ(session.row_text(6), padded("clear \u2190[2J here", 15));
  EXPECT_EQ(session.row_text(22), padded("line 20"));
  EXPECT_EQ(session.row_text(24).substr(60), "    rows 1-21 of 31 ");
  // Blue on light grey, the help panel's colours.
  EXPECT_EQ(session.cell(2, 1).foreground, 1);
  EXPECT_EQ(session.cell(2, 1).background, 7);
  EXPECT_EQ(session.cell(22, 80).background, 7);

  session.send(page_down);
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.row_text(2) == padded("line 10");
  })) << session.screen_text();
  // As far as the text goes: its last row at the panel's foot.
  EXPECT_EQ(session.row_text(22), padded("line 30"));
  EXPECT_EQ(session.row_text(24).substr(60), "   rows 11-31 of 31 ");

  session.send("t");
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.row_text(2).starts_with("CASTLE.MAP");
  })) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());
  EXPECT_EQ(session.screen_text(), page);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

}  // namespace
}  // namespace mapbrowser
