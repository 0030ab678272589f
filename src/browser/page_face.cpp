// The page as the browser's parts see it: the highlight counted over every page, moved as a
// cursor move moves it, and the names the pages list.
#include <cstdint>

#include "browser/browser.h"
#include "browser/page_grid.h"
#include "browser/page_layout.h"
#include "console/numbers.h"

namespace mapbrowser {

std::size_t Browser::highlighted_map() const {
  return page::map_at(
      {round_to_int16(currentPage), {round_to_int16(cursorRow), round_to_int16(cursorColumn)}});
}

void Browser::highlight_map(std::size_t map) {
  const page::Place place = page::place_of(map);
  cursorRow = int_to_real(static_cast<std::int16_t>(place.slot.row));
  cursorColumn = int_to_real(static_cast<std::int16_t>(place.slot.column));
  // Another page is drawn as a cursor move across pages draws it.
  if (place.page != round_to_int16(currentPage)) {
    currentPage = int_to_real(static_cast<std::int16_t>(place.page));
    show_page();
  }
  update_cursor();
}

std::string Browser::highlighted_name() const {
  if (!detailsRow.real_name().empty()) return detailsRow.real_name();
  const std::string_view listed = selectedName.view();
  return std::string(listed.substr(0, listed.find_last_not_of(' ') + 1));
}

bool Browser::on_a_name() const {
  return compare_real(cursorAttribute, page::on_a_name) == Comparison::equal;
}

std::size_t Browser::map_count() const {
  if (marks.arranged()) return marks.shown_count();
  return static_cast<std::size_t>(round_to_int16(mapCount));
}

std::string_view Browser::listed_name(std::size_t map) const {
  const std::string_view text = PageTable[page::page_of(map)].view();
  const std::string_view listed = text.substr(page::text_offset(map), page::slot_cells);
  return listed.substr(0, listed.find_last_not_of(' ') + 1);
}

}  // namespace mapbrowser
