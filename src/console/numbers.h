// The browser's numbers are single-precision reals holding whole numbers; these turn them into
// the 16-bit integers and screen memory offsets that index tables and address cells.
#pragma once

#include <cstdint>

namespace mapbrowser {

// A number of the browser's: a single-precision real holding a whole number, whose rounding is
// part of what the browser shows and where it draws.
using Single = float;

// Nearest whole number, halves to the even one; error 6 outside -32,768 to 32,767.
std::int16_t round_to_int16(Single x);

// Rounded as round_to_int16; -32,768 to -1 wrap to 32,768 to 65,535; error 6 outside
// -32,768 to 65,535.
std::uint16_t real_to_offset(Single x);

Single int_to_real(std::int16_t i);

// Nearest real, ties to even.
Single long_to_real(std::int32_t i);

enum class Comparison { less, equal, greater };

// The exact order of a and b, no tolerance.
Comparison compare_real(Single a, Single b);

}  // namespace mapbrowser
