// The sixteen colours of the PC's text screen, by the numbers that an attribute byte holds.
#pragma once

namespace mapbrowser::pc_color {

inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int magenta = 5;
inline constexpr int brown = 6;
inline constexpr int light_grey = 7;
inline constexpr int dark_grey = 8;
inline constexpr int light_blue = 9;
inline constexpr int light_green = 10;
inline constexpr int light_cyan = 11;
inline constexpr int light_red = 12;
inline constexpr int light_magenta = 13;
inline constexpr int yellow = 14;
inline constexpr int white = 15;

// The attribute byte of a foreground colour on a background colour, not blinking.
constexpr int attribute(int foreground, int background) {
  return background * 16 + foreground;
}

}  // namespace mapbrowser::pc_color
