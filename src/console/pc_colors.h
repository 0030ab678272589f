// The sixteen colours of the PC's text screen, by the numbers that an attribute byte holds.
#pragma once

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

}  // namespace mapbrowser::pc_color
