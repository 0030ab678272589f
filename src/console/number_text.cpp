// The number text of print_number: the sign place, the digits and one trailing blank, for 16-bit
// integers and for single-precision reals. Reals are written from their exact binary value, worked
// out digit by digit with integers, so the text never depends on how the C library rounds.
#include "console/number_text.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace mapbrowser {
namespace {

constexpr int significant_digits = 7;

// A real's magnitude as a whole number of decimal digits times a power of ten.
struct Decimal {
  std::vector<std::uint8_t> digits;  // most significant first, no leading zeros
  int exponent = 0;
};

// Every finite single is m * 2^k with m below 2^24 and k from -149 to 104. For k below zero that
// is m * 5^-k * 10^k, so multiplying by 2 or by 5 gives the exact decimal value in at most 113
// digits.
Decimal exact_decimal(std::uint32_t mantissa, int binaryExponent) {
  std::vector<std::uint8_t> reversed;  // least significant first while it grows
  for (std::uint32_t rest = mantissa; rest != 0; rest /= 10) {
    reversed.push_back(static_cast<std::uint8_t>(rest % 10));
  }
  const unsigned factor = binaryExponent >= 0 ? 2 : 5;
  for (int step = 0; step < std::abs(binaryExponent); ++step) {
    unsigned carry = 0;
    for (std::uint8_t& digit : reversed) {
      const unsigned product = digit * factor + carry;
      digit = static_cast<std::uint8_t>(product % 10);
      carry = product / 10;
    }
    if (carry != 0) reversed.push_back(static_cast<std::uint8_t>(carry));
  }
  return Decimal{{reversed.rbegin(), reversed.rend()}, binaryExponent >= 0 ? 0 : binaryExponent};
}

// Rounds to 7 significant digits with halves going up: the dropped digits reach one half of the
// last kept digit's unit exactly when the first of them is 5 or more, whatever follows. Trailing
// zeros go, so "digits * 10^exponent" is the shortest form of the rounded value.
void round_to_significant(Decimal& number) {
  std::vector<std::uint8_t>& digits = number.digits;
  if (digits.size() > significant_digits) {
    const bool up = digits[significant_digits] >= 5;
    number.exponent += static_cast<int>(digits.size()) - significant_digits;
    digits.resize(significant_digits);
    int position = significant_digits - 1;
    for (; up && position >= 0 && digits[position] == 9; --position) digits[position] = 0;
    if (up && position >= 0) ++digits[position];
    if (up && position < 0) {
      // All nines carried over: 9999999.5 becomes 10000000, one digit 1 a place higher.
      digits.insert(digits.begin(), 1);
      digits.pop_back();
      ++number.exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == 0) {
    digits.pop_back();
    ++number.exponent;
  }
}

std::string digit_text(const std::vector<std::uint8_t>& digits, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += static_cast<char>('0' + digits[i]);
  return text;
}

// Positional while the number needs neither more than 7 digits before the point nor more than 7
// places after it; scientific otherwise.
std::string magnitude_text(const Decimal& number) {
  const int n = static_cast<int>(number.digits.size());
  const int e = number.exponent;
  const std::size_t size = number.digits.size();
  if (std::abs(e) <= significant_digits && n + e <= significant_digits) {
    if (e >= 0) return digit_text(number.digits, 0, size) + std::string(e, '0');
    if (n + e > 0) {
      const std::size_t point = static_cast<std::size_t>(n + e);
      return digit_text(number.digits, 0, point) + "." + digit_text(number.digits, point, size);
    }
    return "." + std::string(-(n + e), '0') + digit_text(number.digits, 0, size);
  }
  std::string text = digit_text(number.digits, 0, 1);
  if (n > 1) text += "." + digit_text(number.digits, 1, size);
  const int power = e + n - 1;
  text += power >= 0 ? "E+" : "E-";
  const std::string powerDigits = std::to_string(std::abs(power));
  if (powerDigits.size() < 2) text += '0';
  return text + powerDigits;
}

}  // namespace

std::string number_text(std::int16_t value) {
  const int number = value;  // in int, -32768 has a magnitude
  std::string text = number < 0 ? "-" : " ";
  text += std::to_string(number < 0 ? -number : number);
  text += ' ';
  return text;
}

std::string number_text(Single value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const bool signBit = (bits >> 31) != 0;
  const std::uint32_t biasedExponent = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;

  // The browser's arithmetic never makes an infinity or a NaN; should one reach the screen, it
  // shows as what it is instead of as some large number.
  if (biasedExponent == 0xFF) {
    if (fraction != 0) return " NaN ";
    return signBit ? "-Inf " : " Inf ";
  }

  // Negative zero is written as zero, with a blank sign place: it compares equal to zero, and the
  // minus sign is for values below zero only.
  if (biasedExponent == 0 && fraction == 0) return " 0 ";

  const bool denormal = biasedExponent == 0;
  const std::uint32_t mantissa = denormal ? fraction : fraction | 0x800000;
  const int binaryExponent = denormal ? -149 : static_cast<int>(biasedExponent) - 150;

  Decimal number = exact_decimal(mantissa, binaryExponent);
  round_to_significant(number);
  return (signBit ? "-" : " ") + magnitude_text(number) + " ";
}

}  // namespace mapbrowser
