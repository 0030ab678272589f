// Where the browser's page stands in screen memory: 21 rows of 5 slots from the screen's second
// row, each slot 16 cells, of which a name fills the first 12; and the attributes that the
// highlight gives a slot.
#pragma once

#include "console/numbers.h"
#include "console/pc_colors.h"
#include "console/screen_memory.h"

namespace mapbrowser::page {

inline constexpr int slot_bytes = 32;
inline constexpr int name_cells = 12;

// The offset of a slot's first character byte. Row and column count from 0 and are reals, as
// the cursor's are.
constexpr Single slot_offset(Single row, Single column) {
  return static_cast<Single>(cell_offset(2, 1)) + bytes_per_row * row + slot_bytes * column;
}

// The highlight on a slot that holds a name, on one that is empty, and no highlight.
inline constexpr Single on_a_name = pc_color::attribute(pc_color::white, pc_color::red);
inline constexpr Single on_an_empty_slot = pc_color::attribute(pc_color::black, pc_color::magenta);
inline constexpr int plain = pc_color::attribute(pc_color::light_grey, pc_color::black);

}  // namespace mapbrowser::page
