// The map view's cells, from the canvas pixels two by two.
#include "browser/map_view_cells.h"

#include "console/pc_colors.h"

namespace mapbrowser {
namespace {

constexpr std::uint8_t full_block = 0xDB;
constexpr std::uint8_t lower_half = 0xDC;
constexpr std::uint8_t upper_half = 0xDF;

// An attribute's background holds the eight dark colours only.
constexpr bool can_be_background(int colour) {
  return colour < 8;
}

std::uint8_t cell_attribute(int foreground, int background) {
  return static_cast<std::uint8_t>(pc_color::attribute(foreground, background));
}

int colour_of(CanvasPixel pixel) {
  return pixel.ink != Ink::none ? ink_colour(pixel.ink) : floor_pc_colour(pixel.floor);
}

bool covers(CanvasPixel a, CanvasPixel b) {
  return a.ink != b.ink ? a.ink > b.ink : a.floor > b.floor;
}

}  // namespace

ViewCell view_cell(CanvasPixel upper, CanvasPixel lower) {
  const int top = colour_of(upper);
  const int bottom = colour_of(lower);
  if (top == bottom) {
    if (top == pc_color::black) return {' ', cell_attribute(pc_color::light_grey, pc_color::black)};
    return {full_block, cell_attribute(top, pc_color::black)};
  }
  // A pixel on black is its own half block, so that an ASCII stand-in still shows it.
  if (bottom == pc_color::black) return {upper_half, cell_attribute(top, pc_color::black)};
  if (top == pc_color::black) return {lower_half, cell_attribute(bottom, pc_color::black)};
  if (can_be_background(bottom)) return {upper_half, cell_attribute(top, bottom)};
  if (can_be_background(top)) return {lower_half, cell_attribute(bottom, top)};
  return {full_block, cell_attribute(covers(upper, lower) ? top : bottom, pc_color::black)};
}

void draw_view_cells(const PixelCanvas& canvas, TextScreen& screen) {
  for (int row = view_first_row; row <= view_last_row; ++row) {
    const int y = 2 * (row - view_first_row);
    for (int column = 1; column <= screen_columns; ++column) {
      const ViewCell cell = view_cell(canvas.pixel(column - 1, y), canvas.pixel(column - 1, y + 1));
      const auto offset = static_cast<std::uint16_t>(cell_offset(row, column));
      screen.write_screen_byte(offset, cell.character);
      screen.write_screen_byte(offset + 1, cell.attribute);
    }
  }
}

}  // namespace mapbrowser
