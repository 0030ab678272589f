// The browser screen: the title bar, the page of names, and the blue status rows.
#include <string>

#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "console/numbers.h"
#include "console/pc_colors.h"

namespace mapbrowser {

// Brings currentPage back into range before it indexes PageTable, then paints in layers: header,
// names, marks, status rows. The order matters, because draw_header clears the screen and the
// marks are written over names already printed.
void Browser::show_page() {
  if (compare_real(currentPage, pageCount) == Comparison::greater) currentPage = 1;
  // Paging wraps at both ends: with 5 pages, page 6 becomes 1 and page 0 becomes 5.
  if (compare_real(currentPage, 1) == Comparison::less) currentPage = pageCount;
  draw_header();
  screen_.print_line(PageTable[round_to_int16(currentPage)]);
  draw_marks();
  screen_.set_colors(pc_color::yellow, pc_color::blue);
  screen_.move_cursor(23, 1);
  screen_.print_text(texts::page_label);
  screen_.print_number(currentPage);
  screen_.print_text("/");
  screen_.print_number_line(pageCount);
  screen_.set_colors(pc_color::light_cyan, pc_color::blue);
  screen_.move_cursor(23, 32);
  screen_.print_text(texts::maps_found_label);
  screen_.print_number_line(mapCount);
  screen_.set_colors(pc_color::light_red, pc_color::blue);
  screen_.print_text(texts::help_hint);
  screen_.set_colors(pc_color::light_grey, pc_color::black);
  // Passes the number of digits in the map count, 3 for 120 maps.
  marks.draw_status(screen_, static_cast<int>(std::to_string(round_to_int16(mapCount)).size()));
}

void Browser::draw_header() {
  screen_.clear_screen();
  screen_.set_colors(pc_color::white, pc_color::green);
  for (int i = 0; i < 8; ++i) screen_.print_text(texts::ten_spaces);
  screen_.move_cursor(1, 1);
  // The title's 30 characters give column 40 - 30 / 2 = 25, which centres it.
  screen_.tab_to(round_to_int16(40 - int_to_real(text_length(texts::title_line)) / 2));
  screen_.print_line(texts::title_line);
  screen_.set_colors(pc_color::light_grey, pc_color::black);
  // The status rows become black-on-blue blanks, straight in screen memory.
  constexpr Single first = cell_offset(23, 1);
  constexpr Single last = cell_offset(24, screen_columns);
  // A cell is two bytes, the character and then its attribute, so a step of 2 visits each cell of
  // both rows, the last included.
  for (Single i = first; compare_real(i, last) != Comparison::greater; i = i + 2) {
    screen_.write_screen_byte(real_to_offset(i), 32);
    screen_.write_screen_byte(real_to_offset(i + 1),
                              pc_color::attribute(pc_color::black, pc_color::blue));
  }
}

}  // namespace mapbrowser
