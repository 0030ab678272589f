// Cells written straight into screen memory, and the colours of the status rows (23 and 24) that
// every part of the browser paints there: blanks black on blue as the page's header leaves them,
// texts light grey on blue as the size field, keys light red on blue as the help hint.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/pc_colors.h"
#include "console/screen_memory.h"
#include "console/text_screen.h"

namespace mapbrowser::status_cells {

inline constexpr auto blank =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::black, pc_color::blue));
inline constexpr auto text =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_grey, pc_color::blue));
inline constexpr auto keys =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_red, pc_color::blue));

// The cells from `column` of `row` on, in one attribute, without moving the screen's cursor.
inline void put(TextScreen& screen, int row, int column, std::string_view cells,
                std::uint8_t attribute) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto offset = static_cast<std::uint16_t>(cell_offset(row, column + static_cast<int>(i)));
    screen.write_screen_byte(offset, static_cast<std::uint8_t>(cells[i]));
    screen.write_screen_byte(offset + 1, attribute);
  }
}

}  // namespace mapbrowser::status_cells
