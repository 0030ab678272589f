// The selection cursor: the highlight painted into screen memory, the selected name read back
// from the screen's character bytes, and the size and details of that map.
#include <cstdint>
#include <span>

#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "browser/page_grid.h"
#include "browser/page_layout.h"
#include "console/numbers.h"
#include "console/pc_colors.h"
#include "system/files.h"

namespace mapbrowser {
namespace {

constexpr int map_channel = 2;

bool above(Single value, Single other) {
  return compare_real(value, other) == Comparison::greater;
}
bool below(Single value, Single other) {
  return compare_real(value, other) == Comparison::less;
}

}  // namespace

Browser::CursorMove Browser::update_cursor() {
  if (paint_cursor() == CursorMove::left_page) return CursorMove::left_page;
  read_selected_name();
  show_size();
  return CursorMove::stayed;
}

Browser::CursorMove Browser::paint_cursor() {
  cursorAttribute = page::on_an_empty_slot;
  // The cell read is the first one of the slot where the cursor ends up after the wrap below.
  if (screen_.read_screen_byte(real_to_offset(page::slot_offset(cursorRow, cursorColumn))) != 32) {
    cursorAttribute = page::on_a_name;
  }
  for (Single i = 1; !above(i, page::last_attribute_byte); i = i + 2) {
    screen_.write_screen_byte(real_to_offset(i + page::slot_offset(previousRow, previousColumn)),
                              page::plain);
  }
  if (above(cursorColumn, page::last_column)) {
    cursorColumn = 0;
    cursorRow = cursorRow + 1;
  }
  if (below(cursorColumn, 0)) {
    cursorColumn = page::last_column;
    cursorRow = cursorRow - 1;
  }
  if (above(cursorRow, page::last_row)) {
    cursorRow = 0;
    currentPage = currentPage + 1;
    return CursorMove::left_page;
  }
  if (below(cursorRow, 0)) {
    cursorRow = page::last_row;
    currentPage = currentPage - 1;
    return CursorMove::left_page;
  }
  const auto attribute = static_cast<std::uint8_t>(round_to_int16(cursorAttribute));
  for (Single i = 1; !above(i, page::last_attribute_byte); i = i + 2) {
    screen_.write_screen_byte(real_to_offset(i + page::slot_offset(cursorRow, cursorColumn)),
                              attribute);
  }
  previousColumn = cursorColumn;
  previousRow = cursorRow;
  return CursorMove::stayed;
}

// The name is what the screen shows in the slot, not what the list said.
void Browser::read_selected_name() {
  assign_text(slotName, "");
  for (Single i = 0; !above(i, page::last_name_byte); i = i + 2) {
    assign_text(slotName,
                concat_text(slotName, char_from_code(screen_.read_screen_byte(real_to_offset(
                                          i + page::slot_offset(cursorRow, cursorColumn))))));
  }
  if (code_of_first(slotName) != 32) {
    open_input(run_, slotName, map_channel);
    // The length is 32 bits without a sign, as a file's length on the disk is: from 2 GB on the
    // signed number wraps to a negative one, and a size just under 4 GB would come out as a few
    // kilobytes or fewer than none. Taken as it is, every size of 32 MB and more overflows the
    // status row's 16-bit number.
    const auto length = static_cast<std::uint32_t>(file_length(run_, map_channel));
    fileSize = static_cast<Single>(length);
    read_map_details(map_channel, length);
    close_channel(run_, map_channel);
  } else {
    mapText.clear();
    mapView.leave_map();
  }
  assign_text(selectedName, slotName.view());
  assign_text(slotName, "");
}

void Browser::read_map_details(int channel, std::uint32_t length) {
  const ReadBytesAt read_at = [this, channel](std::uint64_t offset, std::span<char> bytes) {
    return read_bytes_at(run_, channel, static_cast<std::int64_t>(offset), bytes);
  };
  const std::string realName = real_file_name(run_, channel);
  detailsRow.read(slotName.view(), realName, length, read_at);
  mapText.read(*run_.folder, realName);
  detailsRow.show_author(mapText.author());
  mapView.read(realName, length, detailsRow.counts(), read_at);
}

void Browser::show_size() {
  screen_.move_cursor(23, 62);
  screen_.set_colors(pc_color::light_grey, pc_color::blue);
  screen_.print_line(texts::size_dashes);
  screen_.move_cursor(23, 62);
  screen_.set_colors(pc_color::light_grey, pc_color::blue);
  if (on_a_name()) {
    screen_.print_text(texts::size_label);
    screen_.print_number(round_to_int16(fileSize / 1024));
    screen_.print_line(texts::kilobytes);
  }
  detailsRow.set_played(on_a_name() ? marks.played_text(highlighted_map()) : std::string());
  draw_details();
  marks.draw_row_24(screen_, mapView.shows_drawing(on_a_name()) ? MapView::details_first_column
                                                                : details_first_column);
  screen_.set_colors(pc_color::light_grey, pc_color::black);
}

void Browser::draw_details() {
  // Over a map the view's keys are longer, and the details make room.
  detailsRow.draw(
      screen_, on_a_name(),
      mapView.shows_drawing(on_a_name()) ? MapView::details_first_column : details_first_column);
}

}  // namespace mapbrowser
