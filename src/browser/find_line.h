// The find line on row 24: what is typed moves the highlight to the first map from the
// highlighted one on whose listed or real name, or title or author, holds it; Down and Up go to
// the next and the previous such map, Enter keeps the highlight, Esc puts it back where the find
// began. The names come from the page and from the folder's listing as the scan left it, and the
// titles and authors from the first 4 KB of each map's text, taken once at the first opening: no
// key after it reads the folder or opens a file but the highlighted map, as a cursor move does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "browser/findable_names.h"
#include "browser/key_table.h"
#include "browser/page_face.h"
#include "console/key_codes.h"
#include "console/text_screen.h"
#include "system/run.h"

namespace mapbrowser {

class FindLine {
 public:
  // What each key does while the line is open, in the order the keys are tried; any other
  // character is typed, one the PC set lacks too, and any other extended key (F1, the page keys,
  // Left and Right among them) does nothing.
  static constexpr KeyEffect keys[] = {
      {KeyKind::byte_key, 13, KeyAction::keep_found},     // Enter
      {KeyKind::byte_key, 27, KeyAction::restore_start},  // Esc
      {KeyKind::byte_key, 8, KeyAction::take_back},       // Backspace
      {KeyKind::extended_key, scan::down, KeyAction::next_match, +1},
      {KeyKind::extended_key, scan::up, KeyAction::next_match, -1},
      {KeyKind::byte_key, 12, KeyAction::redraw},  // Ctrl-L, as on the page
  };

  bool is_open() const { return open_; }
  // The pages list the maps in another order: the names are taken again at the next opening.
  void forget_names() {
    names_ = {};
    namesTaken_ = false;
  }
  // The names are taken at the first opening.
  void open(Run& run, const PageFace& page);
  // Enter keeps the highlight where the find took it, Esc puts it back where it started; the
  // help hint stands on row 24 again.
  void close(PageFace& page, TextScreen& screen, bool backToStart);
  // A key that no row matches: a character is typed; any other extended key does nothing.
  void type(PageFace& page, std::string_view key);
  void take_back(PageFace& page);
  // The next or previous map that matches, when one matched.
  void next_match(PageFace& page, int step);
  void draw(TextScreen& screen, const PageFace& page) const;

 private:
  void take_names(Run& run, const PageFace& page);
  // From the map `from` on, the `step` way: the highlight moves only when a map matches.
  void search(PageFace& page, std::size_t from, int step);

  // What the line searches: every map's names.
  FindableNames names_;
  bool namesTaken_ = false;
  bool open_ = false;
  std::u32string typed_;
  // Whether a map holds what was typed.
  bool found_ = true;
  // The map highlighted when the line opened.
  std::size_t start_ = 0;
};

}  // namespace mapbrowser
