// The map details on row 24: read through the open that the size field is taken from, and
// drawn straight into screen memory right of the help hint.
#include <cstdint>
#include <span>

#include "browser/browser.h"
#include "browser/map_details.h"
#include "browser/map_picture_reader.h"
#include "console/pc_colors.h"
#include "console/screen_memory.h"
#include "system/files.h"

namespace mapbrowser {
namespace {

// Black on blue, as draw_header paints; light grey on blue, as the size field.
constexpr auto status_blank =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::black, pc_color::blue));
constexpr auto details_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_grey, pc_color::blue));

}  // namespace

void Browser::read_map_details(int channel, std::uint32_t length) {
  realName = name_worth_showing(slotName.view(), real_file_name(run_, channel));
  const ReadBytesAt read_at = [this, channel](std::uint64_t offset, std::span<char> bytes) {
    return read_bytes_at(run_, channel, static_cast<std::int64_t>(offset), bytes);
  };
  mapCounts = read_map_counts(length, read_at);
  // The drawing only while the view shows it: the page's cursor reads the counts alone.
  mapPicture = {};
  if (mapViewOpen && mapCounts) mapPicture = read_map_picture(length, *mapCounts, read_at);
}

void Browser::show_map_details(bool onAName) {
  if (!onAName) {
    clear_map_details();
    return;
  }
  const std::string line = details_line(realName, mapCounts);
  // From the first character to the last, blanks between included, the text has one colour,
  // so that a move redraws only the characters that changed; the blanks around it stay as
  // draw_header left them.
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t last = line.find_last_not_of(' ');
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto offset =
        static_cast<std::uint16_t>(cell_offset(24, details_first_column + static_cast<int>(i)));
    screen_.write_screen_byte(offset, static_cast<std::uint8_t>(line[i]));
    screen_.write_screen_byte(offset + 1,
                              i >= first && i <= last ? details_attribute : status_blank);
  }
}

void Browser::clear_map_details() {
  for (int column = details_first_column; column <= screen_columns; ++column) {
    const auto offset = static_cast<std::uint16_t>(cell_offset(24, column));
    screen_.write_screen_byte(offset, ' ');
    screen_.write_screen_byte(offset + 1, status_blank);
  }
}

}  // namespace mapbrowser
