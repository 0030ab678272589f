// The page grid: a map's index and its place on a page, a screen cell and its slot, and the
// slot's place in screen memory.
#include "browser/page_grid.h"

#include <gtest/gtest.h>

#include <optional>

#include "console/screen_memory.h"

namespace mapbrowser::page {
namespace {

TEST(PageGrid, MapIndexAndPlaceAreInverses) {
  struct Case {
    std::size_t map;
    Place place;
    std::size_t textOffset;
  };
  const Case cases[] = {
      {0, {1, {0, 0}}, 0},
      {4, {1, {0, 4}}, 64},       // the end of the first row
      {5, {1, {1, 0}}, 80},       // the next row's start
      {104, {1, {20, 4}}, 1664},  // the last slot of a page
      {105, {2, {0, 0}}, 0},      // the first of the next
      {212, {3, {0, 2}}, 32},
      {5249, {50, {20, 4}}, 1664},  // the last slot of the last page the table holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    EXPECT_EQ(place_of(c.map), c.place);
    EXPECT_EQ(map_at(c.place), c.map);
    EXPECT_EQ(text_offset(c.map), c.textOffset);
  }
}

TEST(PageGrid, ScreenCellToSlot) {
  struct Case {
    Cell cell;
    std::optional<Slot> slot;
  };
  const Case cases[] = {
      {{2, 1}, Slot{0, 0}},    {{2, 12}, Slot{0, 0}},  // the name's last cell
      {{2, 13}, Slot{0, 0}},  // the blanks between two names are the slot's own
      {{2, 16}, Slot{0, 0}},   {{2, 17}, Slot{0, 1}},   {{12, 40}, Slot{10, 2}},
      {{22, 80}, Slot{20, 4}}, {{1, 1}, std::nullopt},  // the title bar
      {{23, 1}, std::nullopt},                          // the status rows
      {{2, 0}, std::nullopt},  {{2, 81}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.row << "," << c.cell.column);
    EXPECT_EQ(slot_at(c.cell), c.slot);
  }
}

TEST(PageGrid, EverySlotsFirstCellAndOffsetAgree) {
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      SCOPED_TRACE(testing::Message() << row << "," << column);
      const Slot slot{row, column};
      const Cell cell = first_cell(slot);
      EXPECT_EQ(slot_at(cell), slot);
      EXPECT_EQ(slot_offset(static_cast<Single>(row), static_cast<Single>(column)),
                static_cast<Single>(cell_offset(cell.row, cell.column)));
    }
    // One past a row's end is the next row's first slot, and one before its start the last
    // slot of the row above: the cursor reads the slot it wraps to before it wraps.
    EXPECT_EQ(slot_offset(static_cast<Single>(row), static_cast<Single>(columns)),
              slot_offset(static_cast<Single>(row + 1), 0));
    EXPECT_EQ(slot_offset(static_cast<Single>(row), -1),
              slot_offset(static_cast<Single>(row - 1), static_cast<Single>(last_column)));
  }
  EXPECT_EQ(slot_offset(0, 0), 160);
  EXPECT_EQ(slot_offset(static_cast<Single>(last_row), static_cast<Single>(last_column)) +
                last_attribute_byte,
            cell_offset(22, 80) + 1);
}

}  // namespace
}  // namespace mapbrowser::page
