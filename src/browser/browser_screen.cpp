// The browser screen: the title bar, the page of names, and the blue status rows.
#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "console/numbers.h"

namespace mapbrowser {

void Browser::show_page() {
  if (compare_real(currentPage, pageCount) == Comparison::greater) currentPage = 1;
  if (compare_real(currentPage, 1) == Comparison::less) currentPage = pageCount;
  draw_header();
  screen_.print_line(PageTable[round_to_int16(currentPage)]);
  screen_.set_colors(14, 1);
  screen_.move_cursor(23, 1);
  screen_.print_text(texts::page_label);
  screen_.print_number(currentPage);
  screen_.print_text("/");
  screen_.print_number_line(pageCount);
  screen_.set_colors(11, 1);
  screen_.move_cursor(23, 32);
  screen_.print_text(texts::maps_found_label);
  screen_.print_number_line(mapCount);
  screen_.set_colors(12, 1);
  screen_.print_text(texts::help_hint);
  screen_.set_colors(7, 0);
}

void Browser::draw_header() {
  screen_.clear_screen();
  screen_.set_colors(15, 2);
  for (int i = 0; i < 8; ++i) screen_.print_text(texts::ten_spaces);
  screen_.move_cursor(1, 1);
  screen_.tab_to(round_to_int16(40 - int_to_real(text_length(texts::title_line)) / 2));
  screen_.print_line(texts::title_line);
  screen_.set_colors(7, 0);
  // The status rows become black-on-blue blanks, straight in screen memory.
  for (float i = 3520; compare_real(i, 3838) != Comparison::greater; i = i + 2) {
    screen_.write_screen_byte(real_to_offset(i), 32);
    screen_.write_screen_byte(real_to_offset(i + 1), 16);
  }
}

}  // namespace mapbrowser
