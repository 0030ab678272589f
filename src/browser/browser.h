// The map browser: the scan of the map list into pages, the browser screen, the selection
// cursor, the key loop with its launches, the map view, and the help and exit screens. All of its
// state lives here for the whole run; its flow is one main loop in run().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "browser/details_row.h"
#include "browser/findable_names.h"
#include "console/keyboard.h"
#include "console/map_picture.h"
#include "console/numbers.h"
#include "console/text_screen.h"
#include "console/text_value.h"
#include "system/run.h"

namespace mapbrowser {

class Browser {
 public:
  // The run's screen and keyboard must be set.
  explicit Browser(Run& run);

  // Scans the maps, then shows pages until the user quits; the run ends inside, through
  // end_program or report_error.
  [[noreturn]] void run();

  // What the main loop does next.
  enum class Next { show_page, show_help, quit, play_map, play_without_monsters, edit_map };
  // Whether update_cursor left the highlight on the page or moved to another page.
  enum class CursorMove { stayed, left_page };
  // What a key does, in the file-scope tables of key_loop.cpp, map_view.cpp and find_line.cpp:
  // which keys it is, and its effect.
  // A typed_key is one byte as it is, a letter either case of it.
  enum class KeyKind { extended_key, control_key, typed_key, letter, letter_on_a_name };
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
    next
  };
  struct KeyEffect {
    KeyKind kind;
    int code;
    KeyAction effect;
    // Pages, slots or maps, for turn_page, the cursor's moves and next_match.
    int step = 0;
    Next next = Next::show_page;  // where the loop goes on, for next and the page keys
  };

 private:
  // The key read as the tables match it: code is -1 for a keyString that is neither an
  // extended key nor one byte.
  struct KeyPress {
    bool extended = false;
    int code = -1;
  };

  void scan_maps();
  void show_page();
  void draw_header();
  // Paints the highlight and, where it stayed on the page, reads the selected name back from
  // the screen and shows its size and details.
  CursorMove update_cursor();
  CursorMove paint_cursor();
  void read_selected_name();
  void show_size();
  bool on_a_name() const;
  // The selected map's details and, while the view is open, its picture, from the open map
  // file of `length` bytes.
  void read_map_details(int channel, std::uint32_t length);
  // A mode of the key loop: the page, the map view over it, or the find line on row 24. Its
  // keys are tried in their order, after the keys that move when the mode takes them; a key that
  // matches none goes to other_key. After each key that does not end the loop, the mode on top
  // by then does its after_key. Null members do nothing.
  struct KeyMode {
    std::span<const KeyEffect> keys;
    bool takesMovingKeys = false;
    // When the loop starts with the mode on top.
    void (Browser::*enter)() = nullptr;
    void (Browser::*other_key)() = nullptr;
    // The next step, when the key ends the loop; key is the row matched, or null.
    std::optional<Next> (Browser::*after_key)(const KeyEffect* key) = nullptr;
  };
  static const KeyMode page_mode;
  static const KeyMode view_mode;
  static const KeyMode find_mode;
  const KeyMode& top_mode() const;

  // The one key loop: every key goes to the mode on top, until one ends the loop.
  Next key_loop();
  // The row of the mode's keys that the key read matches; null when it matches none.
  const KeyEffect* find_key(const KeyMode& mode) const;
  bool key_matches(const KeyEffect& candidate, const KeyPress& press) const;
  // The next step when the key ends the loop.
  std::optional<Next> apply_key(const KeyEffect& key);
  // On the page, the highlight follows every key.
  std::optional<Next> page_after_key(const KeyEffect* key);
  // The map view over the page: the highlighted map drawn from above, and its keys.
  std::optional<Next> view_after_key(const KeyEffect* key);
  void draw_map_view();
  void wait_for_key();
  // For a prompt that any key answers, one without a keyString too.
  void wait_for_any_key();
  void play_map();
  void play_without_monsters();
  void edit_map();
  void show_help();
  // The find line, open until Enter or Esc; the highlight where it ends, row 24 as before.
  void open_find_line();
  // Enter keeps the highlight where the find took it, Esc puts it back where it started.
  void close_find_line(bool backToStart);
  // A character typed; any other extended key does nothing.
  void type_find_character();
  void take_back_find_character();
  // The next or previous map that matches, when one matched.
  void find_next_match(int step);
  // From the map `from` on, the `step` way: the highlight moves only when a map matches.
  void search_names(std::size_t from, int step);
  std::optional<Next> find_after_key(const KeyEffect* key);
  void take_findable_names();
  // The map under the highlight, counted from 0 over every page (an empty slot counts too).
  std::size_t highlighted_map() const;
  // Moves the highlight onto the map, drawing its page when it is on another.
  void highlight_map(std::size_t map);
  // The highlighted map's name in the folder: the real one, or the slot's when it is that.
  std::string highlighted_name() const;
  void draw_find_line();
  void draw_status_hint();
  [[noreturn]] void quit_browser();
  // The clean-up of an end the user did not ask for: newboard.map gets its name back, and the
  // list is removed unless what holds its name was never this run's.
  void give_new_board_back();
  void put_folder_back();
  // Runs one of the commands that put the folder back; false when the folder refused the change
  // (made read-only meanwhile), not when there was nothing to change.
  bool put_back(std::string_view command);
  // The end of a clean-up: one that the folder refused ends as an error stop does.
  void stop_unless_put_back(bool putBack);

  Run& run_;
  TextScreen& screen_;
  Keyboard& keyboard_;

  // The pages of the map list; index 0 is never used.
  std::array<TextValue, 51> PageTable;
  Single currentPage = 0;
  Single pageFill = 0;
  Single mapCount = 0;
  Single pageCount = 0;
  TextValue entry;

  // The selection cursor.
  Single cursorColumn = 0;
  Single cursorRow = 0;
  Single previousColumn = 0;
  Single previousRow = 0;
  Single cursorAttribute = 0;
  Single fileSize = 0;
  TextValue slotName;
  TextValue selectedName;
  DetailsRow detailsRow;
  // The map view: open or not, and the drawing of the selected map while it is, read through
  // the same open as its counts.
  bool mapViewOpen = false;
  MapPicture mapPicture;

  TextValue keyString;

  // What the find line searches: every map's names, taken at its first opening.
  FindableNames findableNames;
  bool findableNamesTaken = false;
  // The find line while it is open: what has been typed, whether a map holds it, and the map
  // highlighted when the line opened.
  bool findLineOpen = false;
  std::u32string findTyped;
  bool findFound = true;
  std::size_t findStart = 0;
};

}  // namespace mapbrowser
