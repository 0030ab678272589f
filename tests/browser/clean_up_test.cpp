// What the end of a run says and where it leaves the cursor: the clean-up after an end the
// user did not ask for says nothing when it has nothing to give back, while the normal quit
// keeps the interpreter's message; an end that may come in the middle of a page leaves the
// cursor at the start of the line below the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

constexpr std::string_view rename_message = "Duplicate file name or file not found";

int occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

TEST(CleanUp, SaysNothingWithNothingToGiveBackAndLeavesTheCursorWhereTheEndCame) {
  struct Case {
    const char* name;
    bool newBoard;
    bool listedMapIsGone;  // the first name listed is missing: the first page stops with 53
    std::vector<std::string> keys;
    int status;
    bool renameMessage;  // the end's own rename says it had nothing to rename
    CursorAtEnd cursor;
  };
  const Case cases[] = {
      {"error stop without newboard.map", false, true, {}, 53, false, CursorAtEnd::at_output},
      {"error stop with newboard.map", true, true, {}, 53, false, CursorAtEnd::at_output},
      {"end of keys without newboard.map",
       false,
       false,
       {keys::right},
       0,
       false,
       CursorAtEnd::below_screen},
      {"Esc without newboard.map", false, false, {keys::esc}, 0, true, CursorAtEnd::at_output},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowserSession session;
    session.write_file("a.map");
    if (c.newBoard) session.write_file("newboard.map", "board");
    if (c.listedMapIsGone) session.use_listing("GONE.MAP\r\nA.MAP\r\n");
    session.keyboard.end_input_when_done(true);
    session.keys(c.keys);
    EXPECT_EQ(session.run(), c.status) << session.report;
    // The scan's own rename says it once when there is no newboard.map to hide.
    EXPECT_EQ(occurrences(session.commandOutput, rename_message),
              (c.newBoard ? 0 : 1) + (c.renameMessage ? 1 : 0))
        << session.commandOutput;
    EXPECT_EQ(session.display.cursor_at_end(), c.cursor);
    if (c.cursor == CursorAtEnd::below_screen) {
      EXPECT_EQ(session.display.shown_cursor().row, 25);
      EXPECT_EQ(session.display.shown_cursor().column, 1);
    }
    EXPECT_EQ(session.exists("newboard.map"), c.newBoard);
    EXPECT_FALSE(session.exists("newboard.qzv"));
    EXPECT_FALSE(session.exists("dirlist.qzv"));
  }
}

}  // namespace
}  // namespace mapbrowser
