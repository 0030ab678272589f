#include "console/numbers.h"

#include <cmath>

#include "console/failure.h"

namespace mapbrowser {
namespace {

// The whole number nearest to x, halves to even, whatever rounding mode is in force.
double nearest_even(Single x) {
  const double value = x;
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction < 0.5) return lower;
  if (fraction > 0.5) return lower + 1.0;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

std::int16_t round_to_int16(Single x) {
  const double whole = nearest_even(x);
  if (!(whole >= -32768.0 && whole <= 32767.0)) raise_error(error::overflow);
  return static_cast<std::int16_t>(whole);
}

std::uint16_t real_to_offset(Single x) {
  const double whole = nearest_even(x);
  if (!(whole >= -32768.0 && whole <= 65535.0)) raise_error(error::overflow);
  const long value = static_cast<long>(whole);
  return static_cast<std::uint16_t>(value < 0 ? value + 65536 : value);
}

Single int_to_real(std::int16_t i) {
  return static_cast<Single>(i);
}

Single long_to_real(std::int32_t i) {
  // The conversion rounds by the current mode; the program keeps the default, nearest even.
  return static_cast<Single>(i);
}

Comparison compare_real(Single a, Single b) {
  if (a < b) return Comparison::less;
  if (a > b) return Comparison::greater;
  return Comparison::equal;
}

}  // namespace mapbrowser
