// The page grid: a page of the map list is 105 slots, 21 rows of 5 from the screen's second
// row, each slot 16 cells of which the first 12 hold the name. The one place of these numbers,
// and of the ways between a map's index over all pages, its page and slot, and a screen cell.
#pragma once

#include <cstddef>
#include <optional>

#include "console/numbers.h"
#include "console/screen_memory.h"

namespace mapbrowser::page {

inline constexpr int rows = 21;
inline constexpr int columns = 5;
inline constexpr int slots = rows * columns;
inline constexpr int slot_cells = 16;
inline constexpr int name_cells = 12;
// The screen row of slot row 0; the page's text is printed from its first column.
inline constexpr int first_row = 2;

// Slot rows, slot columns and slots count from 0: the last of each, where the cursor and the
// scan go on to the next row or page.
inline constexpr int last_row = rows - 1;
inline constexpr int last_column = columns - 1;
inline constexpr int last_slot = slots - 1;

// A slot in screen memory, counted from its first character byte: its last attribute byte, and
// the character byte of the name's last cell.
inline constexpr int slot_bytes = 2 * slot_cells;
inline constexpr int last_attribute_byte = slot_bytes - 1;
inline constexpr int last_name_byte = 2 * (name_cells - 1);

// A row of slots is a row of the screen, so that a full page string printed from the row's
// start falls into the grid, and a slot one past a row's end is the next row's first.
static_assert(columns * slot_cells == screen_columns);

// A slot on a page: row 0 to 20, column 0 to 4.
struct Slot {
  int row = 0;
  int column = 0;
  bool operator==(const Slot&) const = default;
};

// A map's place: its page, counted from 1 as the page table is, and its slot there.
struct Place {
  int page = 1;
  Slot slot;
  bool operator==(const Place&) const = default;
};

// The map's index counted from 0 over every page, in listing order; an empty slot has one too.
constexpr std::size_t map_at(const Place& place) {
  return static_cast<std::size_t>((place.page - 1) * slots + place.slot.row * columns +
                                  place.slot.column);
}

// The index of the map's page in the page table.
constexpr std::size_t page_of(std::size_t map) {
  return map / slots + 1;
}

constexpr Place place_of(std::size_t map) {
  const auto slot = static_cast<int>(map % slots);
  return {static_cast<int>(page_of(map)), {slot / columns, slot % columns}};
}

// Where the map's slot text starts in its page string.
constexpr std::size_t text_offset(std::size_t map) {
  return map % slots * slot_cells;
}

// The screen cell, row and column from 1, of the slot's first cell.
struct Cell {
  int row = 1;
  int column = 1;
  bool operator==(const Cell&) const = default;
};

constexpr Cell first_cell(const Slot& slot) {
  return {first_row + slot.row, 1 + slot.column * slot_cells};
}

// The slot that a screen cell lies in: all 16 of its cells, the blanks after the name too, as
// the highlight covers them; none on the rows above and below the page.
constexpr std::optional<Slot> slot_at(const Cell& cell) {
  if (cell.row < first_row || cell.row > first_row + last_row || cell.column < 1 ||
      cell.column > screen_columns) {
    return std::nullopt;
  }
  return Slot{cell.row - first_row, (cell.column - 1) / slot_cells};
}

// The offset of a slot's first character byte in screen memory. Row and column are reals, as
// the cursor's are, and may lie one past the grid's edge: column 5 of a row is column 0 of the
// next.
constexpr Single slot_offset(Single row, Single column) {
  return static_cast<Single>(cell_offset(first_row, 1)) + bytes_per_row * row + slot_bytes * column;
}

}  // namespace mapbrowser::page
