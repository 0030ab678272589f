// The sixteen colours of the PC's text screen, by the numbers that an attribute byte holds.
#pragma once

#include <cstdint>

namespace mapbrowser::pc_color {

// In the order of their numbers, 0 to 15: the eight dark ones, then their bright forms.
enum : int {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  light_grey,
  dark_grey,
  light_blue,
  light_green,
  light_cyan,
  light_red,
  light_magenta,
  yellow,
  white
};

// The attribute byte of a foreground colour on a background colour, not blinking.
constexpr int attribute(int foreground, int background) {
  return background * 16 + foreground;
}

// The PC's own shade of each colour, as 0xRRGGBB.
constexpr std::uint32_t shade(int colour) {
  constexpr std::uint32_t shades[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return shades[colour & 15];
}

}  // namespace mapbrowser::pc_color
