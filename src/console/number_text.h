// The text that print_number writes for a number: the sign place (a blank or "-"), the digits,
// and one trailing blank.
#pragma once

#include <cstdint>
#include <string>

#include "console/numbers.h"

namespace mapbrowser {

std::string number_text(std::int16_t value);

// The magnitude's exact decimal value rounded to 7 significant digits, halves up; positional
// form up to 7 digits, scientific form beyond.
std::string number_text(Single value);

}  // namespace mapbrowser
