// The text panel: the whole text beside the highlighted map over rows 2 to 22, in the help
// panel's colours, wrapped at the screen's width; the arrows scroll it a row, Page Up and Down a
// panel, Home and End to its start and end, and T, Esc or Enter close it. Row 24 names the file
// and how to close, and which rows are shown. What was read when it opened is what it shows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "browser/key_table.h"
#include "browser/map_details.h"
#include "browser/text_layout.h"
#include "console/key_codes.h"
#include "console/text_screen.h"

namespace mapbrowser {

class TextPanel {
 public:
  static constexpr int first_row = 2;
  static constexpr int rows = 21;
  // A step past either end of any text: Home and End.
  static constexpr int whole_text = 1 << 30;

  // What each key does while the panel is open, in the order the keys are tried; any other key
  // does nothing.
  static constexpr KeyEffect keys[] = {
      {KeyKind::extended_key, scan::up, KeyAction::scroll_text, -1},
      {KeyKind::extended_key, scan::down, KeyAction::scroll_text, +1},
      {KeyKind::extended_key, scan::page_up, KeyAction::scroll_text, -rows},
      {KeyKind::extended_key, scan::page_down, KeyAction::scroll_text, +rows},
      {KeyKind::extended_key, scan::home, KeyAction::scroll_text, -whole_text},
      {KeyKind::extended_key, scan::end, KeyAction::scroll_text, +whole_text},
      {KeyKind::letter, 't', KeyAction::close_text},
      {KeyKind::byte_key, 27, KeyAction::close_text},  // Esc
      {KeyKind::byte_key, 13, KeyAction::close_text},  // Enter
      {KeyKind::byte_key, 12, KeyAction::redraw},      // Ctrl-L
  };

  bool is_open() const { return open_; }
  // The text as screen cells (TAB, LF and CR its layout), and the file's name in the folder.
  void open(std::string_view cells, std::string_view fileName);
  void close();
  // By `step` rows, as far as the text goes: the last row shown is at most the text's last.
  void scroll(int step);
  void draw(TextScreen& screen) const;
  // T on a map without a text file: row 24 says so, until the next key draws it again.
  static void draw_no_text_note(TextScreen& screen, int firstColumn = details_first_column);

  // The first row of the text on the panel, from 0.
  std::size_t top() const { return top_; }

 private:
  bool open_ = false;
  TextRows text_;
  std::string fileName_;
  std::size_t top_ = 0;
};

}  // namespace mapbrowser
