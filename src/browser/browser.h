// The map browser: the scan of the map list into pages, the browser screen, the selection
// cursor, the key loop with its launches, and the help and exit screens. It owns the parts that
// the page has gained (row 24's details, the map's text, the find line, the map view, the text
// panel), which see the page only through PageFace; all of the state lives here for the whole
// run, and its flow is one main loop in run().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "browser/details_row.h"
#include "browser/find_line.h"
#include "browser/key_table.h"
#include "browser/map_text.h"
#include "browser/map_view.h"
#include "browser/marks_and_order.h"
#include "browser/page_face.h"
#include "browser/text_panel.h"
#include "console/keyboard.h"
#include "console/numbers.h"
#include "console/text_screen.h"
#include "console/text_value.h"
#include "system/run.h"

namespace mapbrowser {

class Browser final : private PageFace {
 public:
  // The run's screen and keyboard must be set.
  explicit Browser(Run& run);

  // Scans the maps, then shows pages until the user quits; the run ends inside, through
  // end_program or report_error.
  [[noreturn]] void run();

  // Whether update_cursor left the highlight on the page or moved to another page.
  enum class CursorMove { stayed, left_page };

 private:
  void scan_maps();
  void show_page();
  void draw_header();
  // Paints the highlight and, where it stayed on the page, reads the selected name back from
  // the screen and shows its size and details.
  CursorMove update_cursor();
  CursorMove paint_cursor();
  void read_selected_name();
  void show_size();
  // Row 24's details, right of the keys of the mode on top.
  void draw_details();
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
  static const KeyMode text_mode;
  const KeyMode& top_mode() const;

  // The one key loop: every key goes to the mode on top, until one ends the loop.
  Next key_loop();
  // The next step when the key ends the loop.
  std::optional<Next> apply_key(const KeyEffect& key);
  // On the page, the highlight follows every key.
  std::optional<Next> page_after_key(const KeyEffect* key);
  // The map view over the page: drawn when the loop starts under it, and the page drawn again
  // under it after a move of the highlight.
  void draw_map_view();
  std::optional<Next> view_after_key(const KeyEffect* key);
  void wait_for_key();
  // For a prompt that any key answers, one without a keyString too.
  void wait_for_any_key();
  // Each launch says whether its program ran and came back.
  bool play_map();
  bool play_without_monsters();
  bool edit_map();
  void show_help();
  // The find line over row 24: what it makes of a key that no row matches, and its drawing.
  void type_find_character();
  // Also when the loop starts under it: the page drawn again after it opened over the view.
  void draw_find_line();
  std::optional<Next> find_after_key(const KeyEffect* key);
  // The text panel over the page or the map view: opened on the highlighted map's text, its
  // picture taken away first; drawn after each key. T on a map without a text file leaves a
  // note on row 24 instead, after the mode's own drawing of the key.
  void open_text_panel();
  void note_no_text(const KeyEffect* key);
  void draw_text_panel();
  std::optional<Next> text_after_key(const KeyEffect* key);

  // The player's marks and order: the notes read after the scan, and the pages arranged and
  // the highlight placed as they were left; F, S, H and R; and the notes written when changed.
  void start_marks();
  std::optional<Next> apply_marks_key(KeyAction action);
  // The pages made again from the names the scan read, in the order and choice shown, each
  // page's room given back before it is taken again, so the text store never holds more than
  // the scan's pages did.
  void arrange_pages();
  // The highlight on the map for the next page drawn, without drawing.
  void place_highlight(std::size_t map);
  void draw_marks();
  void keep_marks();

  // The page as the parts see it.
  std::size_t highlighted_map() const override;
  void highlight_map(std::size_t map) override;
  std::string highlighted_name() const override;
  bool on_a_name() const override;
  std::size_t map_count() const override;
  std::string_view listed_name(std::size_t map) const override;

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

  TextValue keyString;

  // The parts that the page has gained, each of which sees the page through PageFace.
  DetailsRow detailsRow;
  // The text beside the highlighted map, read with its details.
  MapText mapText;
  MapView mapView;
  FindLine findLine;
  TextPanel textPanel;
  MarksAndOrder marks;
};

}  // namespace mapbrowser
