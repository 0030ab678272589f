// The map view's cells: which half block and colours show two pixels, and where the canvas
// lands on the screen.
#include "browser/map_view_cells.h"

#include <gtest/gtest.h>

#include "console/memory_display.h"
#include "console/pc_colors.h"

namespace mapbrowser {
namespace {

using namespace pc_color;

TEST(MapViewCells, TwoPixelsACell) {
  struct Case {
    CanvasPixel upper;
    CanvasPixel lower;
    ViewCell cell;
  };
  constexpr FloorShade lowest = 1;
  constexpr FloorShade middle = (1 + floor_top) / 2;
  constexpr FloorShade highest = floor_top;
  const Case cases[] = {
      {Ink::none, Ink::none, {' ', attribute(light_grey, black)}},
      {Ink::solid_wall, Ink::solid_wall, {0xDB, attribute(white, black)}},
      {Ink::solid_wall, Ink::none, {0xDF, attribute(white, black)}},
      {Ink::none, Ink::start, {0xDC, attribute(yellow, black)}},
      {Ink::none, Ink::two_sided_wall, {0xDC, attribute(red, black)}},
      // Red can be a background: the upper half stays the upper pixel.
      {Ink::solid_wall, Ink::two_sided_wall, {0xDF, attribute(white, red)}},
      {Ink::two_sided_wall, Ink::solid_wall, {0xDC, attribute(white, red)}},
      // Two bright colours: the one that covers the other fills the cell.
      {Ink::sprite, Ink::solid_wall, {0xDB, attribute(white, black)}},
      {Ink::start, Ink::sprite, {0xDB, attribute(yellow, black)}},
      // Floors from dark to bright in colours a background can hold: a wall over one shows both.
      {{Ink::none, lowest}, {Ink::none, lowest}, {0xDB, attribute(blue, black)}},
      {{Ink::none, lowest}, Ink::none, {0xDF, attribute(blue, black)}},
      {Ink::two_sided_wall, {Ink::none, middle}, {0xDF, attribute(red, cyan)}},
      {{Ink::none, highest}, Ink::solid_wall, {0xDC, attribute(white, light_grey)}},
      {{Ink::none, lowest}, {Ink::none, highest}, {0xDF, attribute(blue, light_grey)}},
      {Ink::sprite, {Ink::none, middle}, {0xDF, attribute(dark_grey, cyan)}},
      // The start's room is green at any height; the start drawn over it.
      {{Ink::none, start_room + highest}, Ink::start, {0xDC, attribute(yellow, green)}},
      {{Ink::none, start_room + lowest}, {Ink::none, lowest}, {0xDF, attribute(green, blue)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << static_cast<int>(c.upper.ink) << "/" << int{c.upper.floor} << " over "
                 << static_cast<int>(c.lower.ink) << "/" << int{c.lower.floor});
    EXPECT_EQ(view_cell(c.upper, c.lower), c.cell);
  }
}

TEST(MapViewCells, CanvasCoversRowsTwoToTwentyTwo) {
  MemoryDisplay display;
  TextScreen screen(display);
  for (std::uint16_t offset = 0; offset < screen_memory_size; ++offset) {
    screen.write_screen_byte(offset, 'x');
  }
  PixelCanvas canvas(view_pixel_width, view_pixel_height);
  canvas.put(0, 0, Ink::solid_wall);
  canvas.put(79, 41, Ink::two_sided_wall);
  draw_view_cells(canvas, screen);
  EXPECT_EQ(screen.read_screen_byte(cell_offset(1, 1)), 'x');
  EXPECT_EQ(screen.read_screen_byte(cell_offset(23, 1)), 'x');
  EXPECT_EQ(screen.read_screen_byte(cell_offset(2, 1)), 0xDF);
  EXPECT_EQ(screen.read_screen_byte(cell_offset(22, 80)), 0xDC);
  EXPECT_EQ(screen.read_screen_byte(cell_offset(22, 80) + 1), attribute(red, black));
  EXPECT_EQ(screen.read_screen_byte(cell_offset(12, 40)), ' ');
}

}  // namespace
}  // namespace mapbrowser
