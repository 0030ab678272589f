// The key loop and the launches: paging keys turn pages, arrows move the cursor, F1 opens the
// help, Esc quits, Ctrl-L draws the screen again, and P, M and E start the game or the editor on
// the selected map.
#include <optional>
#include <string_view>

#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "browser/page_layout.h"
#include "console/key_codes.h"
#include "console/key_poll.h"
#include "console/numbers.h"
#include "system/commands.h"
#include "system/files.h"

namespace mapbrowser {
namespace {

// The keyString of an extended key, made as the browser makes every text: from its characters.
TextValue extended_key_text(int scanCode) {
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

bool Browser::on_a_name() const {
  return compare_real(cursorAttribute, page::on_a_name) == Comparison::equal;
}

Browser::Next Browser::key_loop() {
  // What each key does, in the order the keys are tried. A key that does not end the loop
  // leaves the cursor to update_cursor.
  enum class Kind { extended_key, control_key, letter_on_a_name };
  enum class Effect { turn_page, first_page, last_page, cursor_row, cursor_column, redraw, next };
  struct KeyEffect {
    Kind kind;
    int code;
    Effect effect;
    int step = 0;                 // pages or slots, for turn_page and the cursor's moves
    Next next = Next::show_page;  // where the loop goes on, for next and the page keys
  };
  static constexpr KeyEffect effects[] = {
      {Kind::extended_key, scan::page_up, Effect::turn_page, -1},
      {Kind::extended_key, scan::page_down, Effect::turn_page, +1},
      {Kind::extended_key, scan::home, Effect::first_page},
      {Kind::extended_key, scan::end, Effect::last_page},
      {Kind::extended_key, scan::f1, Effect::next, 0, Next::show_help},
      {Kind::extended_key, scan::down, Effect::cursor_row, +1},
      {Kind::extended_key, scan::up, Effect::cursor_row, -1},
      {Kind::extended_key, scan::left, Effect::cursor_column, -1},
      {Kind::extended_key, scan::right, Effect::cursor_column, +1},
      {Kind::control_key, 27, Effect::next, 0, Next::quit},  // Esc
      // Ctrl-L: the screen as it stands, drawn again over whatever spoilt the terminal.
      {Kind::control_key, 12, Effect::redraw},
      {Kind::letter_on_a_name, 'p', Effect::next, 0, Next::play_map},
      {Kind::letter_on_a_name, 'm', Effect::next, 0, Next::play_without_monsters},
      {Kind::letter_on_a_name, 'e', Effect::next, 0, Next::edit_map},
  };
  const auto matches = [this](const KeyEffect& candidate) {
    switch (candidate.kind) {
      case Kind::extended_key:
        return text_equal(keyString, extended_key_text(candidate.code));
      case Kind::control_key:
        return text_equal(keyString, char_from_code(candidate.code));
      case Kind::letter_on_a_name:
        break;
    }
    const char letter = static_cast<char>(candidate.code);
    return text_equal(to_lower(keyString), std::string_view(&letter, 1)) && on_a_name();
  };
  // The next step when the key ends the loop.
  const auto apply = [this](const KeyEffect& key) -> std::optional<Next> {
    switch (key.effect) {
      case Effect::turn_page:
        currentPage = currentPage + static_cast<float>(key.step);
        return key.next;
      case Effect::first_page:
        currentPage = 1;
        return key.next;
      case Effect::last_page:
        currentPage = pageCount;
        return key.next;
      case Effect::cursor_row:
        cursorRow = cursorRow + static_cast<float>(key.step);
        return std::nullopt;
      case Effect::cursor_column:
        cursorColumn = cursorColumn + static_cast<float>(key.step);
        return std::nullopt;
      case Effect::redraw:
        screen_.redraw();
        return std::nullopt;
      case Effect::next:
        return key.next;
    }
    return std::nullopt;
  };
  for (;;) {
    wait_for_key();
    for (const KeyEffect& candidate : effects) {
      if (!matches(candidate)) continue;
      if (const std::optional<Next> next = apply(candidate)) return *next;
      break;
    }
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
