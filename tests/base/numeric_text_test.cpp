/*
 * Checks how typed text becomes numbers and how numbers are rounded. The Parse functions return a
 * value together with an error that tells text that is no number from a number out of range;
 * ValueOrThrow turns that error into a RuntimeError, and ParseNumber reduces it to an empty
 * optional. Two rounding rules are kept apart: RoundHalfEven works on the binary value as it
 * stands, while RoundHalfAway works on the decimal the value would be written as.
 */
#include "base/numeric_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/runtime_error.h"

namespace tavri {
namespace {

constexpr NumError kOk = NumError::None;
constexpr NumError kNaN = NumError::NotNumber;
constexpr NumError kOverflow = NumError::Overflow;

// Blanks and tabs around the number are fine, but not inside it or after the sign. At least one
// digit must stand beside the point, and an exponent needs a whole number of its own.
TEST(NumericText, IsNumber) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {" 12 ", true}, {"-1.5", true},   {"+.5", true},   {"1e3", true},    {"5.", true},
      {"1E-3", true}, {"5.e+2", true},  {"\t7\t", true}, {"1.2.3", false}, {"", false},
      {"12a", false}, {"1,000", false}, {"0x10", false}, {".", false},     {"   ", false},
      {"1e", false},  {"1e+", false},   {"e3", false},   {".e3", false},   {"+-1", false},
      {"- 5", false}, {"1 2", false},   {"inf", false},  {"nan", false},   {"1e3.5", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumber(c.text), c.expected) << "\"" << c.text << "\"";
}

TEST(ParseNumber, DoubleTellsNotNumberFromOverflow) {
  const struct {
    const char* text;
    double value;
    NumError error;
  } cases[] = {
      {" -1.5 ", -1.5, kOk},
      {"+.5", 0.5, kOk},
      {"5.", 5.0, kOk},
      {"1E3", 1000.0, kOk},
      {"0.1", 0.1, kOk},
      {"1.7976931348623157e308", std::numeric_limits<double>::max(), kOk},
      {"1e-400", 0.0, kOk},  // too small is zero, not an error
      {"1e400", 0.0, kOverflow},
      {"-1e400", 0.0, kOverflow},
      {"0.00001e400", 0.0, kOverflow},
      {"12a", 0.0, kNaN},
      {"", 0.0, kNaN},
  };
  for (const auto& c : cases) {
    const NumResult<double> r = ParseDouble(c.text);
    EXPECT_EQ(r.error, c.error) << "\"" << c.text << "\"";
    // The value is compared only on success here; the whole-number tests below also require 0
    // after an error.
    if (r.ok()) {
      EXPECT_EQ(r.value, c.value) << "\"" << c.text << "\"";
    }
  }
  // ParseNumber gives the same empty result for overflow and for text that is no number.
  EXPECT_EQ(ParseNumber(" 12 "), 12.0);
  EXPECT_EQ(ParseNumber("1e400"), std::nullopt);
  EXPECT_EQ(ParseNumber("abc"), std::nullopt);
  // A negative number too small for a double keeps its sign. Comparing with 0.0 would not show
  // this, because -0.0 equals 0.0.
  EXPECT_TRUE(std::signbit(ParseDouble("-1e-400").value));
}

// 1.000000059604644775390625 is 1 + 2^-24, exactly between two singles. A double cannot hold the
// extra 1e-30, so parsing by way of double would leave a tie and round down to 1.
TEST(ParseNumber, Float32RoundsOnceToSingle) {
  const struct {
    const char* text;
    float value;
    NumError error;
  } cases[] = {
      {"2.675", 2.675f, kOk},
      // Halfway between two floats and a hair above: a detour through double would lose the hair.
      {"1.000000059604644775390625000001", 1.00000012f, kOk},
      {"3.4e38", 3.4e38f, kOk},
      {"-3.4e38", -3.4e38f, kOk},
      {"3.5e38", 0.0f, kOverflow},
      {"-3.5e38", 0.0f, kOverflow},
      {"1e-50", 0.0f, kOk},
      {"abc", 0.0f, kNaN},
  };
  for (const auto& c : cases) {
    const NumResult<float> r = ParseFloat32(c.text);
    EXPECT_EQ(r.error, c.error) << "\"" << c.text << "\"";
    if (r.ok()) {
      EXPECT_EQ(r.value, c.value) << "\"" << c.text << "\"";
    }
  }
}

// Rounding comes before the range check. 32767.5 goes to the even 32768 and overflows, whereas
// -32768.5 goes to the even -32768 and still fits; -32768.6 becomes -32769 and does not.
TEST(ParseNumber, Whole16RoundsHalfToEven) {
  const struct {
    const char* text;
    int16_t value;
    NumError error;
  } cases[] = {
      {"2.5", 2, kOk},
      {"3.5", 4, kOk},
      {"-2.5", -2, kOk},
      {"0.5", 0, kOk},
      {"1.5", 2, kOk},
      {"2.4999", 2, kOk},
      {" 7 ", 7, kOk},
      {"32767.4", 32767, kOk},
      {"32767.5", 0, kOverflow},
      {"-32768.5", -32768, kOk},
      {"-32768.6", 0, kOverflow},
      {"1e10", 0, kOverflow},
      {"1e400", 0, kOverflow},
      {"x", 0, kNaN},
      {"", 0, kNaN},
  };
  for (const auto& c : cases) {
    const NumResult<int16_t> r = ParseWhole16(c.text);
    EXPECT_EQ(r.error, c.error) << "\"" << c.text << "\"";
    EXPECT_EQ(r.value, c.value) << "\"" << c.text << "\"";
  }
}

// The same order at the 32-bit limits: 2147483647.5 rounds to 2147483648, one too many, and
// -2147483648.5 rounds back to the lowest value.
TEST(ParseNumber, Whole32RoundsHalfToEven) {
  const struct {
    const char* text;
    int32_t value;
    NumError error;
  } cases[] = {
      {"2147483647.4", 2147483647, kOk},
      {"2147483647.5", 0, kOverflow},
      {"-2147483648.5", std::numeric_limits<int32_t>::min(), kOk},
      {"-2147483649", 0, kOverflow},
      {"-7.5", -8, kOk},
      {"1,5", 0, kNaN},
  };
  for (const auto& c : cases) {
    const NumResult<int32_t> r = ParseWhole32(c.text);
    EXPECT_EQ(r.error, c.error) << "\"" << c.text << "\"";
    EXPECT_EQ(r.value, c.value) << "\"" << c.text << "\"";
  }
}

// The text is first rounded to a single and then taken times 100, half to even. The product needs
// more than single precision: 2.675 gives 267.499995 and so 267, but as a single that product
// would become 267.5 and round to 268.
TEST(ParseMapKey, HundredthsOfTheSingleValue) {
  const struct {
    const char* text;
    int32_t value;
    NumError error;
  } cases[] = {
      {"12.5", 1250, kOk},
      {"12.125", 1212, kOk},  // 1212.5 exactly: half to even
      {"2.675", 267, kOk},    // the single is 2.67499995...
      {"0.015", 1, kOk},      // the single is 0.0149999996...
      {"-1.5", -150, kOk},
      {"-12.135", -1214, kOk},  // the single is -12.1350002...
      {"21474836", 2147483600, kOk},
      {"21474840", 0, kOverflow},  // beyond int32 hundredths: reported, never wrapped
      {"-3e7", 0, kOverflow},
      {"1e39", 0, kOverflow},  // beyond a single
      {"abc", 0, kNaN},
  };
  for (const auto& c : cases) {
    const NumResult<int32_t> r = ParseMapKey(c.text);
    EXPECT_EQ(r.error, c.error) << "\"" << c.text << "\"";
    EXPECT_EQ(r.value, c.value) << "\"" << c.text << "\"";
  }
}

// Text that is no number becomes a type mismatch; 40000 is a number but beyond 16 bits, so it
// becomes an overflow.
TEST(ParseNumber, FailuresBecomeTheSystemErrors) {
  EXPECT_EQ(ValueOrThrow(ParseWhole16("12")), 12);
  const struct {
    const char* text;
    int number;
  } cases[] = {{"abc", kErrTypeMismatch}, {"40000", kErrOverflow}};
  for (const auto& c : cases) {
    try {
      ValueOrThrow(ParseWhole16(c.text));
      ADD_FAILURE() << "no error for \"" << c.text << "\"";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number) << "\"" << c.text << "\"";
    }
  }
}

// Adding 0.5 and cutting off would fail here: 0.49999999999999994 + 0.5 is 1 in double arithmetic,
// yet the answer must be 0.
TEST(RoundHalfEven, BinaryValueAsItStands) {
  const struct {
    double value;
    double expected;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {0.5, 0},
      {-0.5, 0},
      {1.5, 2},
      {2.4, 2},
      {2.6, 3},
      {0.49999999999999994, 0},
      {std::nextafter(267.5, 0.0), 267},  // no "as written" rescue from just below a half
      {4503599627370497.0, 4503599627370497.0},
      {1e300, 1e300},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

// The double nearest 2.675 lies just below it, but with fifteen digits it is written 2.675, so two
// decimals give 2.68. Negative decimals round left of the point: -2 takes 1234.5678 to 1200.
TEST(RoundHalfAway, DoubleAsWrittenWithFifteenDigits) {
  const struct {
    double value;
    int decimals;
    double expected;
  } cases[] =
      {
          {2.5, 0, 3},        {-2.5, 0, -3},        {2.675, 2, 2.68}, {1.005, 2, 1.01},
          {-1.005, 2, -1.01}, {9.995, 2, 10},       {0.0049, 2, 0},   {1234.5678, -2, 1200},
          {-0.4, 0, 0},       {0.1 + 0.2, 20, 0.3},  // the written value carries no binary noise
      };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfAway(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
  }
  // A negative value that rounds to nothing must become plain zero, which the table cannot tell
  // from -0.0.
  EXPECT_FALSE(std::signbit(RoundHalfAway(-0.4, 0)));
  EXPECT_EQ(RoundHalfAway(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
}

// Seven digits decide for a single. 99999.95f is really 99999.953125 but is written 99999.95, and
// at one decimal the half carries through to 100000.
TEST(RoundHalfAway, FloatAsWrittenWithSevenDigits) {
  const struct {
    float value;
    int decimals;
    float expected;
  } cases[] = {
      {2.5f, 0, 3.0f},    {-2.5f, 0, -3.0f}, {2.675f, 2, 2.68f},
      {0.285f, 2, 0.29f}, {1.1f, 1, 1.1f},   {99999.95f, 1, 100000.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfAway(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
  }
}

}  // namespace
}  // namespace tavri
