// The number text that print_number writes: the sign place, the digits of a 16-bit integer or of
// a single-precision real rounded from its exact binary value, and the trailing blank.
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace mapbrowser {
namespace {

TEST(NumberTextTest, WritesIntegersWithSignPlaceAndTrailingBlank) {
  const struct {
    std::int16_t value;
    const char* text;
  } cases[] = {
      {0, " 0 "},         {42, " 42 "},        {-7, "-7 "},
      {32767, " 32767 "}, {-32768, "-32768 "},  // the one magnitude a 16-bit integer cannot hold
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

TEST(NumberTextTest, WritesRealsFromTheirExactValue) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      // Plain cases.
      {1.0f, " 1 "},
      {0.0f, " 0 "},
      {-7.0f, "-7 "},
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {1234567.0f, " 1234567 "},
      {123456.7f, " 123456.7 "},  // exactly 123456.703125
      {3.5f, " 3.5 "},
      {-0.0f, " 0 "},  // negative zero is zero

      // Exact ties at the eighth digit go up, where round-half-even would keep the even digit.
      {12345665.0f, " 1.234567E+07 "},
      {1234566.5f, " 1234567 "},
      {0.00048828125f, " 4.882813E-04 "},  // 2^-11, exact
      {16777215.0f, " 1.677722E+07 "},
      {1299999.5f, " 1300000 "},  // the carry runs through the nines
      // Literals that look like ties but whose single lies just below one.
      {1.2345665f, " 1.234566 "},   // 1.23456645011...
      {0.12345665f, " .1234566 "},  // 0.12345664948...

      // Singles a little below a power of ten whose text rounds up to it.
      {0.01f, " .01 "},             // 0.0099999997764...
      {0.0001f, " .0001 "},         // 0.0000999999974...
      {1e-8f, " 1E-08 "},           // 9.99999993922...E-09
      {1e12f, " 1E+12 "},           // 999999995904
      {1e38f, " 1E+38 "},           // 99999996802856924650656260769173209088
      {0.99999997f, " .9999999 "},  // the single is 1 - 2^-24 = 0.99999994..., which stays below
      // 9999999.5 is a tie in single precision and becomes 10000000 already there.
      {9999999.5f, " 1E+07 "},
      {9999999.0f, " 9999999 "},

      // Singles whose exact value is not the decimal they were written as.
      {0.1f, " .1 "},              // 0.100000001490116...
      {0.0001234f, " .0001234 "},  // 0.000123399993753...

      // Where positional form ends: 7 digits before the point, 7 places after it.
      {1000000.0f, " 1000000 "},
      {10000000.0f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "},
      {12345670.0f, " 1.234567E+07 "},
      {1e-7f, " .0000001 "},
      {0.1234567f, " .1234567 "},
      {0.0000123f, " .0000123 "},
      {0.00000123f, " 1.23E-06 "},
      {1.5e-7f, " 1.5E-07 "},
      {-1.5e-7f, "-1.5E-07 "},
      {-16777215.0f, "-1.677722E+07 "},

      // The ends of the single format.
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {std::numeric_limits<float>::min(), " 1.175494E-38 "},         // smallest normal
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},  // smallest denormal
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_text(c.value), c.text) << std::hexfloat << c.value;
  }
}

}  // namespace
}  // namespace mapbrowser
