// The error report and the end of the run: what is written where, the key prompt, the
// clean-up, the display given back and the exit status.
#include "system/program_end.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/error_codes.h"
#include "console/failure.h"
#include "console/key_poll.h"
#include "console/memory_display.h"
#include "console/stop_request.h"
#include "console/text_store.h"
#include "support/program_stop.h"
#include "support/scripted_keyboard.h"
#include "system/error_messages.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

using testing::stop_status;

// Runs the code that ends the program against an in-memory display and a scripted keyboard, with
// standard output gathered in a string. Neither terminal setting is turned on here, so a test that
// expects a key prompt sets both itself.
class ProgramEndTest : public ::testing::Test {
 protected:
  // The screen is opened before the run is pointed at it, so each test starts with the display
  // already taken over. A zero prompt pause keeps the prompt tests from spending real time.
  ProgramEndTest() : screen(display) {
    screen.open_screen();
    run.screen = &screen;
    run.keyboard = &keyboard;
    run.standardOutput = [this](std::string_view bytes) { output += bytes; };
    run.promptPause = std::chrono::milliseconds(0);
  }
  // A noted stop request lives outside the fixture. Left set, it would end a later test at its
  // first poll.
  ~ProgramEndTest() override { clear_stop_request(); }

  // Rows and columns count from 1. The text comes from the screen's own memory, so it shows what
  // was drawn even where the display has not been flushed.
  std::string row_text(int row) const {
    std::string text;
    for (int column = 1; column <= screen_columns; ++column) {
      text += static_cast<char>(screen.screenMemory()[cell_offset(row, column)]);
    }
    return text;
  }

  // The order of these members matters: the screen is built on the display, and the run, declared
  // last, is destroyed first, while the screen and keyboard it points to still exist.
  MemoryDisplay display;
  TextScreen screen;
  testing::ScriptedKeyboard keyboard;
  std::string output;
  mapbrowser::Run run;
};

// Every number the program stops with has a message of its own; any other is unprintable.
TEST(ErrorMessages, EveryNumberTheProgramStopsWithHasAMessageOfItsOwn) {
  const int stopsWith[] = {
      error::illegal_function_call,
      error::overflow,
      error::out_of_memory,
      error::out_of_string_space,
      error::string_formula_too_complex,
      error::bad_file_name_or_number,
      error::file_not_found,
      error::file_already_open,
      error::device_io_error,
      error::input_past_end_of_file,
      error::bad_file_name,
      error::device_unavailable,
      error::permission_denied,
      error::disk_not_ready,
      error::disk_media_error,
      error::path_file_access_error,
      error::path_not_found,
  };
  // Inserting a message that is already in the set gives false in second, which is how two numbers
  // sharing a text are caught.
  std::set<std::string_view> messages;
  for (const int code : stopsWith) {
    EXPECT_NE(error_message(code), "Unprintable error") << code;
    EXPECT_TRUE(messages.insert(error_message(code)).second) << code << " shares its message";
  }
  for (const int code : {0, 1, 15, 54, 77, 255}) {
    EXPECT_EQ(error_message(code), "Unprintable error") << code;
  }
  EXPECT_EQ(error_message(error::path_file_access_error), "Path/File access error");
}

TEST_F(ProgramEndTest, ReportToRedirectedOutputEndsAtOnceWithTheErrorNumber) {
  const int status = stop_status([this] { report_error(run, 53); });
  EXPECT_EQ(status, 53);
  ASSERT_EQ(output.rfind("\r\nFile not found in module MAPBROWS at address ", 0), 0u) << output;
  // Nine characters of address and the closing CR LF are all that may follow the fixed text, so a
  // prompt written after the report would fail here.
  EXPECT_EQ(output.size(),
            std::string("\r\nFile not found in module MAPBROWS at address ").size() + 9 + 2);
  EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
  // The last 11 characters are the address and CR LF. The address is four hexadecimal digits, a
  // colon at index 4 and four more digits, with letters in upper case only.
  const std::string location = output.substr(output.size() - 11, 9);
  EXPECT_EQ(location[4], ':');
  for (const char digit : location.substr(0, 4) + location.substr(5)) {
    EXPECT_TRUE(std::isdigit(digit) || (digit >= 'A' && digit <= 'F')) << location;
  }
  // With output redirected the report must end the run without looking at the keyboard even once.
  EXPECT_EQ(keyboard.polls(), 0);
  EXPECT_TRUE(display.restored());
}

TEST_F(ProgramEndTest, ReportOnTheScreenIsStandardOutputAndWaitsForAKeyTypedAfterThePrompt) {
  mapbrowser::Run& context = run;
  context.settings.stdinIsTerminal = true;
  context.settings.stdoutIsScreen = true;
  std::vector<bool> lent;
  // Each write also records whether the display was released at that moment, so the test can tell
  // that the text went out while the terminal was lent.
  context.standardOutput = [&](std::string_view bytes) {
    output += bytes;
    lent.push_back(display.released());
  };
  screen.set_colors(7, 0);
  screen.clear_screen();
  screen.move_cursor(24, 1);
  screen.print_text("  Press [F1] for Help");
  // A copy taken before the error. Comparing it afterwards shows that the report was not drawn
  // into the screen's memory.
  const ScreenMemory drawn = screen.screenMemory();
  keyboard.add("x");
  const int status = stop_status([this] { raise_error(error::overflow); });
  EXPECT_EQ(status, 6);
  // Written where the terminal's cursor is, with the display lent as to a command: the screen
  // is not drawn again over what a command left on the terminal.
  EXPECT_EQ(output.substr(0, 30), "\r\nOverflow in module MAPBROWS ");
  // The prompt is 31 characters, with two line ends before it and one after: 4 + 31 + 2 = 37.
  EXPECT_EQ(output.substr(output.size() - 37), "\r\n\r\nHit any key to return to system\r\n");
  // Two writes are expected, the report and then the prompt, both with the display released.
  EXPECT_EQ(lent, (std::vector<bool>{true, true}));
  EXPECT_TRUE(screen.screenMemory() == drawn);
  // Pending keys are discarded once, so that a key typed before the prompt cannot answer it.
  EXPECT_EQ(keyboard.discards(), 1);
  EXPECT_EQ(keyboard.remaining(), 0u);
  EXPECT_TRUE(display.shown_cursor().visible);
}

TEST_F(ProgramEndTest, WaitUnderPromptOnlyWhereAKeyCanBeTyped) {
  mapbrowser::Run& context = run;
  context.settings.stdoutIsScreen = true;
  keyboard.add("x");
  // Output goes to the screen but input is not a terminal, so the call returns with nothing
  // written and the scripted key left unread.
  wait_under_prompt(run, "\r\nPress any key");
  EXPECT_EQ(output, "");
  EXPECT_EQ(keyboard.remaining(), 1u);
  context.settings.stdinIsTerminal = true;
  wait_under_prompt(run, "\r\nPress any key");
  EXPECT_EQ(output, "\r\nPress any key");
  EXPECT_EQ(keyboard.remaining(), 0u);
  EXPECT_FALSE(display.restored());  // the run goes on
}

TEST_F(ProgramEndTest, NoPromptUnlessStandardInputIsATerminalToo) {
  run.settings.stdoutIsScreen = true;
  keyboard.add("x");
  // The key still in the script afterwards shows that no wait took place.
  EXPECT_EQ(stop_status([this] { report_error(run, 14); }), 14);
  EXPECT_EQ(keyboard.remaining(), 1u);
}

TEST_F(ProgramEndTest, CleanUpRunsAfterTheReportAndAFailureInItStillEndsWithTheFirstError) {
  std::vector<std::string> order;
  run.standardOutput = [&](std::string_view bytes) { order.emplace_back(bytes); };
  run.errorStopCleanup = [&] {
    order.emplace_back("cleanup");
    // The clean-up itself fails here, while the first error is still being handled. The second
    // report must be written but must neither start the clean-up again nor replace the status.
    report_error(run, 75);
  };
  EXPECT_EQ(stop_status([this] { report_error(run, 5); }), 5);
  // Report 5, clean-up, report 75: exactly three entries. A fourth would mean that the clean-up
  // had been entered twice or a prompt written.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_NE(order[0].find("Illegal function call"), std::string::npos);
  EXPECT_EQ(order[1], "cleanup");
  EXPECT_NE(order[2].find("Path/File access error"), std::string::npos);
  EXPECT_TRUE(display.restored());
}

TEST_F(ProgramEndTest, EndProgramGivesTheDisplayBackWithItsShapeAndStatusZero) {
  display.set_cursor_found({1, 1, true, 3});
  // The constructor has already opened the screen, so it is opened again to pick up the cursor set
  // just above.
  screen.open_screen();
  screen.clear_screen();
  screen.print_line("credits");
  EXPECT_EQ(stop_status([this] { end_program(run); }), 0);
  EXPECT_TRUE(display.restored());
  // print_line wrote on row 1 and left the cursor at the start of row 2. The position is the new
  // one, while the shape, 3, is the one found at opening.
  EXPECT_EQ(display.shown_cursor(), (DisplayCursor{2, 1, true, 3}));
  EXPECT_EQ(row_text(1).substr(0, 7), "credits");
}

TEST_F(ProgramEndTest, EndOfRedirectedInputEndsTheRunWithoutAReport) {
  bool cleaned = false;
  run.errorStopCleanup = [&] { cleaned = true; };
  keyboard.add("p");
  keyboard.end_input_when_done(true);
  EXPECT_EQ(poll_key(screen, keyboard).view(), "p");
  // The script is used up by the first poll, so this one meets the end of input. It ends the run
  // with status 0 but still goes through the error clean-up.
  EXPECT_EQ(stop_status([&] { poll_key(screen, keyboard); }), 0);
  EXPECT_TRUE(cleaned);
  EXPECT_TRUE(output.empty());
  EXPECT_EQ(run.text_store().intermediates(), 0);
}

TEST_F(ProgramEndTest, StopRequestedBySignalCleansUpAtTheNextPoll) {
  bool cleaned = false;
  run.errorStopCleanup = [&] { cleaned = true; };
  keyboard.add("x");
  note_stop_request(15);
  // The status is 128 plus the signal number, here 143, as shells report a process ended by a
  // signal.
  EXPECT_EQ(stop_status([&] { poll_key(screen, keyboard); }), 128 + 15);
  EXPECT_TRUE(cleaned);
  // The key is still waiting, so the request is looked at before any key is taken.
  EXPECT_EQ(keyboard.remaining(), 1u);
  EXPECT_TRUE(output.empty());
  EXPECT_TRUE(display.restored());
}

TEST_F(ProgramEndTest, PollKeyShowsTheScreenFirstAndNeverWaits) {
  screen.clear_screen();
  screen.print_text("drawn");
  // Opening the screen may already have flushed, so the count is compared with this starting
  // value, not with zero.
  const int flushes = display.flushes();
  EXPECT_TRUE(poll_key(screen, keyboard).empty());
  EXPECT_EQ(display.flushes(), flushes + 1);
  EXPECT_EQ(display.shown()[0], 'd');
  EXPECT_EQ(keyboard.waits(), 0);
}

}  // namespace
}  // namespace mapbrowser
