#include "console/number_text.h"

#include <cmath>

namespace mapbrowser {

std::string number_text(std::int16_t value) {
  const int number = value;
  std::string text = number < 0 ? "-" : " ";
  text += std::to_string(number < 0 ? -number : number);
  text += ' ';
  return text;
}

std::string number_text(float value) {
  // Whole numbers of up to seven digits, the only ones the browser prints.
  const double magnitude = std::fabs(static_cast<double>(value));
  std::string text = std::signbit(value) && value != 0.0f ? "-" : " ";
  text += std::to_string(static_cast<long long>(magnitude));
  text += ' ';
  return text;
}

}  // namespace mapbrowser
