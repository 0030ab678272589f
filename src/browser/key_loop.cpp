// The key loop and the launches: every key goes to the mode on top, the page's own keys among
// them. On the page the paging keys turn pages, arrows move the cursor, F1 opens the help, F3
// and V the map view, / the find line, T the text panel, Esc quits, Ctrl-L draws the screen again,
// and P, M and E start the game or the editor on the selected map.
#include <optional>
#include <span>

#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "console/key_codes.h"
#include "console/key_poll.h"
#include "console/numbers.h"
#include "system/commands.h"
#include "system/files.h"

namespace mapbrowser {
namespace {

// The keys that turn the pages, move the highlight and ask for help, alike on the page and over
// the map view; tried before the keys of each.
constexpr KeyEffect moving_keys[] = {
    {KeyKind::extended_key, scan::page_up, KeyAction::turn_page, -1},
    {KeyKind::extended_key, scan::page_down, KeyAction::turn_page, +1},
    {KeyKind::extended_key, scan::home, KeyAction::first_page},
    {KeyKind::extended_key, scan::end, KeyAction::last_page},
    {KeyKind::extended_key, scan::f1, KeyAction::next, 0, Next::show_help},
    {KeyKind::extended_key, scan::down, KeyAction::cursor_row, +1},
    {KeyKind::extended_key, scan::up, KeyAction::cursor_row, -1},
    {KeyKind::extended_key, scan::left, KeyAction::cursor_column, -1},
    {KeyKind::extended_key, scan::right, KeyAction::cursor_column, +1},
};

// What each other key does on the page, in the order the keys are tried.
constexpr KeyEffect page_keys[] = {
    {KeyKind::byte_key, 27, KeyAction::next, 0, Next::quit},  // Esc
    // Ctrl-L: the screen as it stands, drawn again over whatever spoilt the terminal.
    {KeyKind::byte_key, 12, KeyAction::redraw},
    {KeyKind::letter_on_a_name, 'p', KeyAction::next, 0, Next::play_map},
    {KeyKind::letter_on_a_name, 'm', KeyAction::next, 0, Next::play_without_monsters},
    {KeyKind::letter_on_a_name, 'e', KeyAction::next, 0, Next::edit_map},
    {KeyKind::extended_key, scan::f3, KeyAction::open_view},
    {KeyKind::letter, 'v', KeyAction::open_view},
    {KeyKind::byte_key, '/', KeyAction::open_find},
    {KeyKind::letter_on_a_name, 't', KeyAction::open_text},
    {KeyKind::letter_on_a_name, 'f', KeyAction::toggle_favourite},
    {KeyKind::letter, 's', KeyAction::next_order},
    {KeyKind::letter, 'h', KeyAction::next_filter},
    {KeyKind::letter, 'r', KeyAction::random_map},
};

// The interpreter looks the name up again in the folder as it is now. Opened once more just
// before, through the folder view, a name that has come to stand for another file since the
// listing stops the run with "File not found" instead of starting the other file.
void check_still_listed(Run& run, const TextValue& name) {
  constexpr int map_channel = 2;
  open_input(run, name.view(), map_channel);
  close_channel(run, map_channel);
}

}  // namespace

void Browser::wait_for_key() {
  for (;;) {
    assign_text(keyString, poll_key(screen_, keyboard_));
    if (!keyString.empty()) return;
    // The screen is shown by now: what changed of the notes is written before the wait, and a
    // failure said at the next poll.
    if (marks.has_changes()) {
      keep_marks();
      continue;
    }
    keyboard_.wait();
  }
}

void Browser::wait_for_any_key() {
  while (!poll_any_key(screen_, keyboard_)) keyboard_.wait();
}

const Browser::KeyMode Browser::page_mode{page_keys, true, nullptr, nullptr,
                                          &Browser::page_after_key};

Next Browser::key_loop() {
  if (const auto enter = top_mode().enter) (this->*enter)();
  for (;;) {
    wait_for_key();
    const KeyMode& mode = top_mode();
    const std::span<const KeyEffect> moving = mode.takesMovingKeys
                                                  ? std::span<const KeyEffect>(moving_keys)
                                                  : std::span<const KeyEffect>();
    const KeyEffect* const key = find_key(keyString.view(), {moving, mode.keys}, on_a_name());
    if (key != nullptr) {
      if (const std::optional<Next> next = apply_key(*key)) return *next;
    } else if (mode.other_key != nullptr) {
      (this->*mode.other_key)();
    }
    if (const auto after = top_mode().after_key) {
      if (const std::optional<Next> next = (this->*after)(key)) return *next;
    }
  }
}

std::optional<Next> Browser::page_after_key(const KeyEffect* key) {
  if (update_cursor() == CursorMove::left_page) return Next::show_page;
  note_no_text(key);
  return std::nullopt;
}

std::optional<Next> Browser::apply_key(const KeyEffect& key) {
  switch (key.effect) {
    case KeyAction::turn_page:
      currentPage = currentPage + static_cast<Single>(key.step);
      return key.next;
    case KeyAction::first_page:
      currentPage = 1;
      return key.next;
    case KeyAction::last_page:
      currentPage = pageCount;
      return key.next;
    case KeyAction::cursor_row:
      cursorRow = cursorRow + static_cast<Single>(key.step);
      return std::nullopt;
    case KeyAction::cursor_column:
      cursorColumn = cursorColumn + static_cast<Single>(key.step);
      return std::nullopt;
    case KeyAction::redraw:
      screen_.redraw();
      return std::nullopt;
    case KeyAction::open_find:
      findLine.open(run_, *this);
      // Over the map view: the page comes back with the line on its row 24.
      if (mapView.is_open()) {
        mapView.set_open(false);
        return Next::show_page;
      }
      return std::nullopt;
    case KeyAction::keep_found:
    case KeyAction::restore_start:
      findLine.close(*this, screen_, key.effect == KeyAction::restore_start);
      return std::nullopt;
    case KeyAction::take_back:
      findLine.take_back(*this);
      return std::nullopt;
    case KeyAction::next_match:
      findLine.next_match(*this, key.step);
      return std::nullopt;
    case KeyAction::open_view:
    case KeyAction::close_view:
      // The page is drawn again either way: the view over it, or the page alone.
      mapView.set_open(key.effect == KeyAction::open_view);
      return key.next;
    case KeyAction::open_text:
      open_text_panel();
      return std::nullopt;
    case KeyAction::scroll_text:
      textPanel.scroll(key.step);
      return std::nullopt;
    case KeyAction::close_text:
      // The page is drawn again, and the map view over it when the panel was over the view.
      textPanel.close();
      return key.next;
    case KeyAction::zoom_view:
      mapView.zoom(key.step);
      draw_map_view();
      return std::nullopt;
    case KeyAction::pan_across:
    case KeyAction::pan_down:
      mapView.pan(key.effect == KeyAction::pan_across ? key.step : 0,
                  key.effect == KeyAction::pan_down ? key.step : 0);
      draw_map_view();
      return std::nullopt;
    case KeyAction::toggle_favourite:
    case KeyAction::next_order:
    case KeyAction::next_filter:
    case KeyAction::random_map:
      return apply_marks_key(key.effect);
    case KeyAction::next:
      return key.next;
  }
  return std::nullopt;
}

bool Browser::play_map() {
  check_still_listed(run_, selectedName);
  screen_.clear_screen();
  return run_launch(run_, concat_text(texts::play_head, selectedName));
}

bool Browser::play_without_monsters() {
  check_still_listed(run_, selectedName);
  screen_.clear_screen();
  return run_launch(run_, concat_text(texts::play_without_monsters_head, selectedName));
}

bool Browser::edit_map() {
  run_command(run_, texts::check_before_edit);
  check_still_listed(run_, selectedName);  // the batch file may have changed the folder
  screen_.clear_screen();
  return run_launch(run_, concat_text(texts::edit_head, selectedName));
}

}  // namespace mapbrowser
