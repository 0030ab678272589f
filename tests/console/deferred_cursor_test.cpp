// The question of where a command left the cursor, asked only when the output needs the answer:
// a clear screen or a cursor move makes it needless, a print or a launch asks it once, and the
// answer then lands the output exactly where an answer at once would have.
#include <gtest/gtest.h>

#include <string>

#include "console/memory_display.h"
#include "console/text_screen.h"

namespace mapbrowser {
namespace {

// A display that, like a terminal, must ask where the cursor is; it counts the questions.
class AskingDisplay : public MemoryDisplay {
 public:
  std::optional<CursorPosition> reclaim_without_asking() override {
    reclaim();
    return std::nullopt;
  }
  CursorPosition command_cursor() override {
    ++questions;
    return answer;
  }

  CursorPosition answer{14, 1};
  int questions = 0;
};

class DeferredCursorTest : public ::testing::Test {
 protected:
  DeferredCursorTest() : screen(display) { screen.open_screen(); }

  void run_command(Borrower borrower = Borrower::folder_work) {
    screen.release_screen(borrower);
    screen.reclaim_screen();
  }
  std::string row_text(const TextScreen& shown, int row) const {
    std::string text;
    for (int column = 1; column <= screen_columns; ++column) {
      text += static_cast<char>(
          shown.read_screen_byte(static_cast<std::uint16_t>(cell_offset(row, column))));
    }
    return text;
  }

  AskingDisplay display;
  TextScreen screen;
};

TEST_F(DeferredCursorTest, AClearOrAMoveAfterCommandsNeedsNoAnswer) {
  screen.clear_screen();
  screen.print_line("Searching");
  run_command();
  run_command();
  screen.clear_screen();
  screen.print_text("page");
  run_command();
  screen.move_cursor(23, 1);
  screen.print_text("status");
  screen.flush();
  EXPECT_EQ(display.questions, 0);
  EXPECT_EQ(display.commands(), 3);
}

TEST_F(DeferredCursorTest, OutputAfterACommandAsksOnceAndLandsWhereTheCommandEnded) {
  struct Case {
    const char* what;
    void (*output)(TextScreen&);
    int questions;  // for two of these outputs in a row
  };
  const Case cases[] = {
      {"print_text", [](TextScreen& s) { s.print_text("after"); }, 1},
      {"print_line", [](TextScreen& s) { s.print_line("after"); }, 1},
      {"tab_to", [](TextScreen& s) { s.tab_to(5); }, 1},
      {"a prompt's cursor", [](TextScreen& s) { s.show_cursor(); }, 1},
      // Each launch starts where the output stands, and each ends somewhere unknown.
      {"a launch",
       [](TextScreen& s) {
         s.release_screen(Borrower::user_program);
         s.reclaim_screen();
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen.clear_screen();
    display.questions = 0;
    run_command();
    c.output(screen);
    c.output(screen);
    EXPECT_EQ(display.questions, c.questions);
  }
  screen.clear_screen();
  run_command();
  screen.print_text("after");
  EXPECT_EQ(row_text(screen, 14).substr(0, 5), "after");
}

// The line end that a command ending on row 25 gets comes with the late answer as it did with
// an early one: the text window scrolls, and the next output starts on row 24.
TEST_F(DeferredCursorTest, ALateAnswerOnTheLastRowGivesTheLineEnd) {
  screen.clear_screen();
  screen.print_text("top");
  display.answer = {25, 30};
  run_command();
  screen.print_text("next");
  EXPECT_EQ(display.questions, 1);
  EXPECT_EQ(row_text(screen, 24).substr(0, 4), "next");
  EXPECT_EQ(row_text(screen, 1).substr(0, 3), "   ");
}

// A cell written straight into screen memory is drawn, with the cursor placed after it.
TEST_F(DeferredCursorTest, AWrittenScreenByteAsks) {
  screen.clear_screen();
  run_command();
  screen.write_screen_byte(161, 79);
  EXPECT_EQ(display.questions, 1);
}

}  // namespace
}  // namespace mapbrowser
