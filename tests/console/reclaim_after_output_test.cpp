// Taking the display back after a command and after output that is not a command's (the error
// report): only a command that ends on row 25 gets the line end that scrolls the text window,
// and none once the report is kept on the screen.
#include <gtest/gtest.h>

#include "console/memory_display.h"
#include "console/text_screen.h"

namespace mapbrowser {
namespace {

TEST(ReclaimAfterOutput, OnlyACommandOnTheLastRowScrollsTheWindow) {
  struct Case {
    bool afterCommand;
    CursorPosition left;
    CursorPosition output;
    bool scrolled;
  };
  const Case cases[] = {
      {true, {25, 10}, {24, 1}, true},
      {false, {25, 10}, {25, 10}, false},
      {true, {12, 40}, {12, 40}, false},
      {false, {12, 40}, {12, 40}, false},
  };
  for (const Case& c : cases) {
    MemoryDisplay display;
    TextScreen screen(display);
    screen.open_screen();
    screen.move_cursor(2, 1);
    screen.print_text("kept");
    const ScreenMemory drawn = screen.screenMemory();
    screen.release_screen();
    display.set_cursor_after_command(c.left);
    if (c.afterCommand) {
      screen.reclaim_screen();
    } else {
      screen.reclaim_screen_after_output();
    }
    const auto trace = ::testing::Message() << (c.afterCommand ? "command" : "output") << " at "
                                            << c.left.row << "," << c.left.column;
    EXPECT_EQ(screen.outputRow(), c.output.row) << trace;
    EXPECT_EQ(screen.outputColumn(), c.output.column) << trace;
    EXPECT_EQ(screen.screenMemory() != drawn, c.scrolled) << trace;
    EXPECT_FALSE(screen.displayCursor().visible) << trace;
  }
}

// After the error report the display is shown the screen as it stood at the report, whatever
// the clean-up's commands do; the cursor stays where the last output left it, row 25 too, and
// the end of the run shows it there.
TEST(ReclaimAfterOutput, AKeptReportIsNeverDrawnOver) {
  MemoryDisplay display;
  TextScreen screen(display);
  screen.open_screen();
  screen.move_cursor(23, 1);
  screen.print_text("the page");
  screen.release_screen();
  display.set_cursor_after_command({25, 32});
  screen.reclaim_screen_after_output();
  screen.keep_report_on_screen();
  const ScreenMemory atReport = display.shown();
  // A clean-up command that ends on the last row, as after the report's own line end.
  display.set_cursor_after_command({25, 1});
  screen.release_screen(Borrower::folder_work);
  screen.reclaim_screen();
  screen.restore_screen();
  EXPECT_EQ(display.shown(), atReport);
  EXPECT_EQ(display.shown_cursor().row, 25);
  EXPECT_EQ(display.shown_cursor().column, 1);
}

}  // namespace
}  // namespace mapbrowser
