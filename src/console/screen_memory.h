// The screen's cells as the bytes that hold them: 25 rows of 80 cells, each a character byte
// (a code page 437 glyph) followed by its attribute byte.
#pragma once

#include <array>
#include <cstdint>

namespace mapbrowser {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int bytes_per_row = 2 * screen_columns;
inline constexpr int screen_memory_size = screen_rows * bytes_per_row;

using ScreenMemory = std::array<std::uint8_t, screen_memory_size>;

// Offset of the character byte of a cell; rows and columns count from 1.
constexpr int cell_offset(int row, int column) {
  return bytes_per_row * (row - 1) + 2 * (column - 1);
}

// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
constexpr int attribute_foreground(std::uint8_t attribute) {
  return attribute & 0x0F;
}
constexpr int attribute_background(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}

// The display's cursor mark: where it stands, whether it shows, and its shape
// (0 is the display's normal shape).
struct DisplayCursor {
  int row = 1;
  int column = 1;
  bool visible = true;
  int shape = 0;
  bool operator==(const DisplayCursor&) const = default;
};

struct CursorPosition {
  int row = 1;
  int column = 1;
  bool operator==(const CursorPosition&) const = default;
};

}  // namespace mapbrowser
