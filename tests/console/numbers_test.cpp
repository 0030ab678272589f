// The conversions between the browser's single-precision reals and its integers and screen
// offsets: rounding halves to even, the ranges beyond which they stop with "Overflow", and the
// exact order of reals.
#include "console/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "console/error_codes.h"
#include "console/failure.h"

namespace mapbrowser {
namespace {

// Runs the conversion and returns the code of the error it raised, or 0 when it raised none.
template <typename Conversion>
int error_of(Conversion conversion) {
  try {
    conversion();
  } catch (const ErrorRaised& raised) {
    return raised.code;
  }
  return 0;
}

TEST(NumbersTest, RoundToInt16TakesHalvesToEven) {
  // 0.49999997 is the single just below one half: adding 0.5 to it in single precision gives 1.
  // -32768.5 ties to the last accepted value.
  const struct {
    float value;
    std::int16_t result;
  } cases[] = {
      {15.5f, 16},       {16.5f, 16},         {0.5f, 0},           {1.5f, 2},
      {2.5f, 2},         {3.5f, 4},           {-0.5f, 0},          {-1.5f, -2},
      {-2.5f, -2},       {24.5f, 24},         {0.49999997f, 0},    {0.50000006f, 1},
      {32767.4f, 32767}, {-32768.0f, -32768}, {-32768.5f, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(round_to_int16(c.value), c.result) << c.value;
}

TEST(NumbersTest, RoundToInt16OverflowsOutsideTheRange) {
  const float cases[] = {
      32767.5f,   // ties to 32768
      -32768.6f,  // nearest is -32769
      65536.0f,
      -1e30f,
      std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
  };
  for (const float value : cases) {
    EXPECT_EQ(error_of([value] { round_to_int16(value); }), error::overflow) << value;
  }
}

TEST(NumbersTest, RealToOffsetWrapsNegativeWholeNumbers) {
  const struct {
    float value;
    std::uint16_t offset;
  } cases[] = {
      {0.0f, 0},          {3839.0f, 3839},   {3520.5f, 3520},   {-1.0f, 65535},     {-0.5f, 0},
      {-32768.0f, 32768}, {65535.0f, 65535}, {65534.5f, 65534}, {-32768.5f, 32768},
  };
  for (const auto& c : cases) EXPECT_EQ(real_to_offset(c.value), c.offset) << c.value;
}

TEST(NumbersTest, RealToOffsetOverflowsOutsideTheRange) {
  const float cases[] = {65536.0f, 65535.5f, -32768.6f, -32769.0f,
                         std::numeric_limits<float>::quiet_NaN()};
  for (const float value : cases) {
    EXPECT_EQ(error_of([value] { real_to_offset(value); }), error::overflow) << value;
  }
}

TEST(NumbersTest, LongToRealTakesTiesToEven) {
  const struct {
    std::int32_t value;
    float result;
  } cases[] = {
      {16777216, 16777216.0f},
      {16777217, 16777216.0f},  // tie: 2^24 has the even mantissa
      {16777219, 16777220.0f},  // tie the other way
      {33553919, 33553920.0f},
      {-16777217, -16777216.0f},
      {std::numeric_limits<std::int32_t>::max(), 2147483648.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(long_to_real(c.value), c.result) << c.value;
}

TEST(NumbersTest, SizeInKilobytesOverflowsFromTheLengthThatRoundsTo32767Point5) {
  // The file length becomes a real before it is divided by 1024; 33,553,919 already rounds up to
  // 33,553,920 there, whose kilobytes tie to 32,768.
  EXPECT_EQ(round_to_int16(long_to_real(33553918) / 1024.0f), 32767);
  EXPECT_EQ(error_of([] { round_to_int16(long_to_real(33553919) / 1024.0f); }), error::overflow);
}

TEST(NumbersTest, CompareRealIsExact) {
  const struct {
    float a;
    float b;
    Comparison order;
  } cases[] = {
      {1.0f, 2.0f, Comparison::less},
      {2.0f, 1.0f, Comparison::greater},
      {3839.0f, 3839.0f, Comparison::equal},
      {1.0f, 1.0000001f, Comparison::less},           // one unit apart: no tolerance
      {16777216.0f, 16777217.0f, Comparison::equal},  // the same single
      {-0.0f, 0.0f, Comparison::equal},
      {-1.0f, 0.0f, Comparison::less},
  };
  for (const auto& c : cases) EXPECT_EQ(compare_real(c.a, c.b), c.order) << c.a << " " << c.b;
}

}  // namespace
}  // namespace mapbrowser
