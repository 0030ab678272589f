// The key loop and the launches: paging keys turn pages, arrows move the cursor, F1 opens the
// help, Esc quits, Ctrl-L draws the screen again, and P, M and E start the game or the editor on
// the selected map.
#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "console/key_codes.h"
#include "console/key_poll.h"
#include "console/numbers.h"
#include "system/commands.h"
#include "system/files.h"

namespace mapbrowser {
namespace {

TextValue extended(int scanCode) {
  return concat_text(char_from_code(0), char_from_code(scanCode));
}

// The interpreter looks the name up again in the folder as it is now. Opened once more just
// before, through the folder view, a name that has come to stand for another file since the
// listing stops the run with "File not found" instead of starting the other file.
void check_still_listed(const TextValue& name) {
  constexpr int map_channel = 2;
  open_input(name.view(), map_channel);
  close_channel(map_channel);
}

}  // namespace

void Browser::wait_for_key() {
  for (;;) {
    assign_text(keyString, poll_key(screen_, keyboard_));
    if (!keyString.empty()) return;
    keyboard_.wait();
  }
}

Browser::Next Browser::key_loop() {
  for (;;) {
    wait_for_key();
    if (text_equal(keyString, extended(scan::page_up))) {
      currentPage = currentPage - 1;
      return Next::show_page;
    }
    if (text_equal(keyString, extended(scan::page_down))) {
      currentPage = currentPage + 1;
      return Next::show_page;
    }
    if (text_equal(keyString, extended(scan::home))) {
      currentPage = 1;
      return Next::show_page;
    }
    if (text_equal(keyString, extended(scan::end))) {
      currentPage = pageCount;
      return Next::show_page;
    }
    if (text_equal(keyString, extended(scan::f1))) return Next::show_help;
    if (text_equal(keyString, extended(scan::down))) cursorRow = cursorRow + 1;
    if (text_equal(keyString, extended(scan::up))) cursorRow = cursorRow - 1;
    if (text_equal(keyString, extended(scan::left))) cursorColumn = cursorColumn - 1;
    if (text_equal(keyString, extended(scan::right))) cursorColumn = cursorColumn + 1;
    if (text_equal(keyString, char_from_code(27))) return Next::quit;
    // Ctrl-L: the screen as it stands, drawn again over whatever spoilt the terminal.
    if (text_equal(keyString, char_from_code(12))) screen_.redraw();
    const bool onAName = compare_real(cursorAttribute, 79) == Comparison::equal;
    if (text_equal(to_lower(keyString), "p") && onAName) return Next::play_map;
    if (text_equal(to_lower(keyString), "m") && onAName) return Next::play_without_monsters;
    if (text_equal(to_lower(keyString), "e") && onAName) return Next::edit_map;
    if (update_cursor() == CursorMove::left_page) return Next::show_page;
  }
}

void Browser::play_map() {
  check_still_listed(selectedName);
  screen_.clear_screen();
  run_launch(concat_text(texts::play_head, selectedName));
}

void Browser::play_without_monsters() {
  check_still_listed(selectedName);
  screen_.clear_screen();
  run_launch(concat_text(texts::play_without_monsters_head, selectedName));
}

void Browser::edit_map() {
  run_command(texts::check_before_edit);
  check_still_listed(selectedName);  // the batch file may have changed the folder
  screen_.clear_screen();
  run_launch(concat_text(texts::edit_head, selectedName));
}

}  // namespace mapbrowser
