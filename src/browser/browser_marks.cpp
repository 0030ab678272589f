// The browser's side of the player's marks and order: the notes read after the scan, the pages
// made again in the order and choice shown, the keys F, S, H and R, and the notes written when
// they changed, after the screen is shown and at every end of the run.
#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "browser/page_grid.h"
#include "console/numbers.h"

namespace mapbrowser {

void Browser::start_marks() {
  if (!marks.start(run_, *this)) return;
  if (marks.arranged()) arrange_pages();
  place_highlight(marks.place_of_last_highlighted().value_or(0));
}

void Browser::arrange_pages() {
  // Every page's room back first: the pages made again never hold more names than the scan's.
  for (TextValue& pageText : PageTable) assign_text(pageText, "");
  const std::size_t shown = marks.shown_count();
  std::string pageText;
  for (std::size_t first = 0; first < shown; first += page::slots) {
    pageText.clear();
    for (std::size_t place = first; place < shown && place < first + page::slots; ++place) {
      const std::string_view name = marks.shown_name(place);
      pageText += name;
      pageText.append(page::slot_cells - name.size(), ' ');
    }
    assign_text(PageTable[page::page_of(first)], pageText);
  }
  // As the scan counts them: a full last page is followed by an empty one.
  pageCount = static_cast<Single>(shown / page::slots + 1);
  findLine.forget_names();
}

void Browser::place_highlight(std::size_t map) {
  const page::Place place = page::place_of(map);
  currentPage = int_to_real(static_cast<std::int16_t>(place.page));
  cursorRow = int_to_real(static_cast<std::int16_t>(place.slot.row));
  cursorColumn = int_to_real(static_cast<std::int16_t>(place.slot.column));
  previousRow = cursorRow;
  previousColumn = cursorColumn;
}

std::optional<Next> Browser::apply_marks_key(KeyAction action) {
  const std::size_t highlighted = highlighted_map();
  switch (action) {
    case KeyAction::toggle_favourite:
      marks.toggle_favourite(run_, *this, highlighted);
      break;
    case KeyAction::next_order:
      place_highlight(marks.next_order(run_, *this, highlighted));
      arrange_pages();
      break;
    case KeyAction::next_filter:
      place_highlight(marks.next_filter(run_, *this, highlighted));
      arrange_pages();
      break;
    case KeyAction::random_map:
      place_highlight(marks.random_place(run_, *this, highlighted).value_or(highlighted));
      break;
    default:
      return std::nullopt;
  }
  // The page drawn again with its marks, under the map view when that is open.
  return Next::show_page;
}

void Browser::draw_marks() {
  const int page = round_to_int16(currentPage);
  const std::size_t first = page::map_at({page, {0, 0}});
  for (int slot = 0; slot < page::slots; ++slot) {
    const std::uint8_t mark = marks.mark_at(first + static_cast<std::size_t>(slot));
    if (mark == ' ') continue;
    const page::Cell cell = page::first_cell({slot / page::columns, slot % page::columns});
    screen_.write_screen_byte(
        static_cast<std::uint16_t>(cell_offset(cell.row, cell.column + page::name_cells)), mark);
  }
}

void Browser::keep_marks() {
  marks.keep(run_);
  // A failed write is said on row 24 at once, unless the find line holds the row.
  if (!findLine.is_open()) {
    marks.draw_row_24(screen_, mapView.shows_drawing(on_a_name()) ? MapView::details_first_column
                                                                  : details_first_column);
  }
}

}  // namespace mapbrowser
