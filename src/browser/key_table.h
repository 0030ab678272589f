// The one shape of every mode's keys: a table of rows, each the keys it is and what they do,
// tried in their order. A new key is a row and an action.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

namespace mapbrowser {

// What the browser's main loop does next.
enum class Next { show_page, show_help, quit, play_map, play_without_monsters, edit_map };

// A byte_key is one byte as it is (Enter, Esc, '/'), a letter either case of it.
enum class KeyKind { extended_key, byte_key, letter, letter_on_a_name };
enum class KeyAction {
  turn_page,
  first_page,
  last_page,
  cursor_row,
  cursor_column,
  redraw,
  open_view,
  close_view,
  open_find,
  keep_found,
  restore_start,
  take_back,
  next_match,
  open_text,
  scroll_text,
  close_text,
  zoom_view,
  pan_across,
  pan_down,
  toggle_favourite,
  next_order,
  next_filter,
  random_map,
  next
};
struct KeyEffect {
  KeyKind kind;
  int code;
  KeyAction effect;
  // Pages, slots, maps or rows, for turn_page, the cursor's moves, next_match and scroll_text;
  // for zoom_view +1 closer, -1 farther and 0 the whole map; quarters of the view for the pans.
  int step = 0;
  Next next = Next::show_page;  // where the loop goes on, for next and the page keys
};

// The first row, table by table, that the key read (a keyString) matches; a letter_on_a_name
// only when the highlight is on a name. Null when none matches.
const KeyEffect* find_key(std::string_view key,
                          std::initializer_list<std::span<const KeyEffect>> tables, bool onAName);

}  // namespace mapbrowser
