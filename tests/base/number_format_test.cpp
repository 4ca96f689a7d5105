#include "base/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace tavri {
namespace {

struct PictureCase {
  double value;
  const char* picture;
  const char* expected;
};

void ExpectPictures(const PictureCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const PictureCase& c = cases[i];
    EXPECT_EQ(FormatPicture(c.value, c.picture), c.expected) << "value " << c.value << " under \"" << c.picture << "\"";
  }
}

// Every picture the screens and reports use, with the values that show each rule at work.
TEST(NumberPicture, PicturesInUse) {
  const PictureCase cases[] = {
      // "#": only significant digits, all of them, rounded half away from zero.
      {12345, "#", "12345"},
      {0, "#", ""},
      {0.4, "#", ""},
      {2.5, "#", "3"},
      {-2.5, "#", "-3"},
      {-0.4, "#", ""},
      {12345, "0", "12345"},
      {0, "0", "0"},
      {-0.4, "0", "0"},
      {12345, "00", "12345"},
      {12, "0000", "0012"},
      // The point stays even with no decimal left to show.
      {65, "#.##", "65."},
      {0, "#.##", "."},
      {3.14159, "#.##", "3.14"},
      {0.005, "#.##", ".01"},
      {65.5, "#0.##", "65.5"},
      {0, "#0.##", "0."},
      {2.675, "#0.##", "2.68"},  // decided on "2.675", not on the binary 2.67499...
      {0.5, "#.00", ".50"},
      {1234.5, "#.00", "1234.50"},
      {0, "##.00%", ".00%"},
      {0.1234, "##.00%", "12.34%"},
      {12.5, "##.00%", "1250.00%"},
      {1.0 / 3, "#.000", ".333"},
      {2.0 / 3, "#.000", ".667"},
      {1.5, "0.0#", "1.5"},
      {1.234, "0.0#", "1.23"},
      {1.235, "0.0#", "1.24"},
      {2, "0.0#", "2.0"},
      {3.14159, "00.00", "03.14"},
      {1234567, "###,###", "1,234,567"},
      {123, "###,###", "123"},
      {0, "###,###", ""},
      {0, "#,##0", "0"},
      {1234.5, "#,##0", "1,235"},
      {999.5, "#,##0", "1,000"},  // the carry adds a group
      {-5, "#,##0", "-5"},
      {1234567.5, "$#,###,##0", "$1,234,568"},
      {-5, "$#,###,##0", "-$5"},
      {5, "$##0.00", "$5.00"},
      {-0.001, "$##0.00", "$0.00"},
      {0.1234, "0.0%", "12.3%"},
      {0.5, "##0.0%", "50.0%"},
      {1234, "###,###,##0;(#,###,##0)", "1,234"},
      {-1234, "###,###,##0;(#,###,##0)", "(1,234)"},
      {-0.4, "###,###,##0;(#,###,##0)", "0"},
      {1234567890, "$###,###,###", "$1,234,567,890"},
      {12, "$###,###,###", "$12"},
      {0, "$###,###,###", "$"},
      {0, "#,###", ""},
      {1000, "#,###", "1,000"},
      {2.25, "#0.0", "2.3"},
      {0.04, "#0.0", "0.0"},
      {-0.04, "#0.0", "0.0"},
      {2.675, "#0.00", "2.68"},
      {-1.005, "#0.00", "-1.01"},
      {0.25, "#.0", ".3"},
      {12, "#.0", "12.0"},
      {0, "0.#", "0."},
      {1.25, "0.#", "1.3"},
      {7, "0.#", "7."},
      {0.04, "#0.#", "0."},
      {9.96, "#0.#", "10."},
  };
  ExpectPictures(cases, std::size(cases));
}

TEST(NumberPicture, SectionsForNegativeAndZero) {
  const PictureCase cases[] = {
      {-3, "#;(#);\"zero\"", "(3)"},
      {3, "#;(#);\"zero\"", "3"},
      {0, "#;(#);\"zero\"", "zero"},
      // A value that rounds to nothing is a zero: zero section, never a bare sign or "(0)".
      {0.2, "#;(#);\"zero\"", "zero"},
      {-0.2, "#;(#);\"zero\"", "zero"},
      {-0.2, "0.00;(0)", "0.00"},
      {-0.0, "0.0;(0.0)", "0.0"},
      // Empty sections fall back on the first, which keeps its minus sign for negatives.
      {-2, "0.0;;Nil", "-2.0"},
      {0, "0.0;;Nil", "Nil"},
      {0, "0.0;(0.0);", "0.0"},
      // An empty first section is the general text; a later section still applies.
      {5.25, "", "5.25"},
      {-5.25, "", "-5.25"},
      {-5, ";(0)", "(5)"},
      {1e20, ";(0)", "1E+20"},
      // A fourth section has no meaning for numbers.
      {0, "0;-0;zero;null", "zero"},
  };
  ExpectPictures(cases, std::size(cases));
}

TEST(NumberPicture, LiteralsAndScaling) {
  const PictureCase cases[] = {
      {1234, "\"Total: \"#,##0", "Total: 1,234"},
      {5, "\\##", "#5"},
      {5, "\"0#;\"0", "0#;5"},  // quoted picture characters, ";" included, are only text
      {5551234, "(###) ###-####", "() 555-1234"},
      {12345, "##-##", "123-45"},  // surplus digits go with the first place
      {5, "abc", "abc"},           // no digit place: the text alone
      {-5, "abc", "-abc"},
      {0.25, ".00", ".25"},
      {5.25, ".00", "5.25"},         // integer digits still shown, before the point
      {1.5, "0.0.0", "1.5.0"},       // only the first point is the decimal point
      {1234567, "#,##0,", "1,235"},  // trailing commas divide by a thousand each
      {1234567890, "#,##0,,", "1,235"},
      {12345, "0,.00", "12.35"},
      {1234, ",0", ",1234"},    // a comma before any place is just shown
      {5, "0 \"pcs", "5 pcs"},  // an unclosed quote runs to the end
      {1e20, "#,##0", "100,000,000,000,000,000,000"},
      {-1234567.891, "#,##0.000", "-1,234,567.891"},
  };
  ExpectPictures(cases, std::size(cases));
}

TEST(NumberPicture, FloatRoundsAsWrittenAtSinglePrecision) {
  // 2.675f is 2.67499995...: written with 7 digits it is 2.675, with 15 it is below the half.
  EXPECT_EQ(FormatPicture(2.675f, "0.00"), "2.68");
  EXPECT_EQ(FormatPicture(static_cast<double>(2.675f), "0.00"), "2.67");
  EXPECT_EQ(FormatPicture(1.1f, "0.000000000"), "1.100000000");
  EXPECT_EQ(FormatPicture(static_cast<double>(1.1f), "0.000000000"), "1.100000024");
  EXPECT_EQ(FormatPicture(-2.5f, "#"), "-3");
}

TEST(NumberPicture, NonFiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatPicture(std::numeric_limits<double>::quiet_NaN(), "#,##0"), "NaN");
  EXPECT_EQ(FormatPicture(inf, "$#,##0.00"), "Inf");
  EXPECT_EQ(FormatPicture(-inf, "0;(0)"), "-Inf");
  EXPECT_EQ(FormatPicture(-std::numeric_limits<float>::infinity(), "0"), "-Inf");
}

TEST(NumberPicture, ParsedPictureCarriesNothingBetweenValues) {
  const NumberPicture picture("$#,##0.00;($#,##0.00);\"-\"");
  EXPECT_EQ(picture.Format(1234567.125), "$1,234,567.13");
  EXPECT_EQ(picture.Format(-0.5), "($0.50)");
  EXPECT_EQ(picture.Format(0.0), "-");
  EXPECT_EQ(picture.Format(7.0), "$7.00");
  EXPECT_EQ(picture.Format(2.675f), "$2.68");
}

TEST(NumberPictureText, NumbersAreFormattedOtherTextPassesThrough) {
  const struct {
    const char* text;
    const char* picture;
    const char* expected;
  } cases[] = {
      {"abc", "#,##0", "abc"},   {"12", "#,##0", "12"},       {"1234.5", "#,##0", "1,235"}, {" -5 ", "0.0", "-5.0"},
      {"1e3", "#,##0", "1,000"}, {"1,000", "#,##0", "1,000"},  // separators make it text, shown as typed
      {"", "0.00", ""},          {"1e400", "0", "1e400"},      // beyond a double: left as typed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPictureText(c.text, c.picture), c.expected) << "\"" << c.text << "\" under \"" << c.picture << "\"";
  }
}

TEST(NumberField, PadsThenCutsBlanksAndStarsAFigureTooWide) {
  const struct {
    double value;
    const char* picture;
    int pad;
    int width;
    const char* expected;
  } cases[] = {
      {12.5, "0.00", 3, 8, "   12.50"},
      {12.5, "0.00", 3, 6, " 12.50"},
      {1234567, "#,##0", 0, 5, "*****"},     // too wide: stars, never a figure without its lead
      {1234567, "#,##0", 2, 8, "********"},  // pad blanks go first, digits never
      {123456, "#,##0", 3, 8, " 123,456"},
      {5, "0", 2, 10, "  5"},  // not widened beyond the pad
      {-5, "0", 0, 1, "*"},
      {5, "0", 2, 0, ""},
      {5, "0", -3, 4, "5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatField(c.value, c.picture, c.pad, c.width), c.expected)
        << c.value << " under \"" << c.picture << "\" pad " << c.pad << " width " << c.width;
  }
}

TEST(GeneralNumber, SingleKeepsSevenDigits) {
  const struct {
    float value;
    const char* expected;
  } cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3, "0.3333333"},
      {12.5f, "12.5"},
      {101.0f, "101"},
      {0.5f, "0.5"},
      {-0.25f, "-0.25"},
      {-0.0f, "0"},
      {9999999.0f, "9999999"},
      {1e7f, "1E+07"},
      {9999999.5f, "1E+07"},  // rounds up into the exponent range
      {123456789.0f, "1.234568E+08"},
      {0.0001f, "0.0001"},
      {1.5e-5f, "1.5E-05"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralNumber(c.value), c.expected) << c.value;
}

TEST(GeneralNumber, DoubleKeepsFifteenDigits) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {static_cast<double>(1.1f), "1.10000002384186"},
      {static_cast<double>(2.1f), "2.09999990463257"},
      {0.1 + 0.2, "0.3"},
      {123456.789, "123456.789"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {1e300, "1E+300"},
      {1e-5, "1E-05"},
      {-1.5e-7, "-1.5E-07"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralNumber(c.value), c.expected) << c.value;
}

TEST(GeneralNumber, NonFiniteValues) {
  EXPECT_EQ(GeneralNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(GeneralNumber(std::numeric_limits<float>::infinity()), "Inf");
  EXPECT_EQ(GeneralNumber(-std::numeric_limits<double>::infinity()), "-Inf");
}

TEST(RoundTripNumber, SevenDigitsWhereTheyReadBackMoreWhereNot) {
  const struct {
    float value;
    const char* expected;
    const char* why;
  } cases[] = {
      {0.95f, "0.95", "a typed factor"},
      {3.35f, "3.35", "a typed factor"},
      {0.1f, "0.1", "seven digits are enough"},
      {1.0f / 3, "0.33333334", "a third needs eight"},
      {-0.0f, "0", "zero of either sign"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45", "seven digits kept where fewer would do"},
      {1.0000002e28f, "1.0000002E+28", "seven digits would read as the single below"},
      {12345678.0f, "1.2345678E+07", "a whole number of eight digits"},
      {8388607.5f, "8388607.5", "seven digits would round to the next whole number"},
      {-0.12345679f, "-0.12345679", "nine digits"},
      {std::numeric_limits<float>::max(), "3.4028235E+38", "the largest single"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundTripNumber(c.value), c.expected) << c.why;
    EXPECT_EQ(ParseFloat32(c.expected).value, c.value) << c.why;
  }
}

TEST(RoundTripNumber, EverySingleReadsBackToItself) {
  std::mt19937 rng(117);
  int longer = 0;
  for (int i = 0; i < 200000; ++i) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (!std::isfinite(value)) continue;
    const std::string text = RoundTripNumber(value);
    ASSERT_EQ(ParseFloat32(text).value, value) << text;
    const std::string general = GeneralNumber(value);
    if (ParseFloat32(general).value == value) {
      ASSERT_EQ(text, general);
    } else {
      ++longer;
    }
  }
  // About a tenth of all singles need an eighth or ninth digit.
  EXPECT_GT(longer, 1000);
}

TEST(MapKeyText, HundredthsInGeneralForm) {
  const struct {
    int32_t key;
    const char* expected;
  } cases[] = {
      {1250, "12.5"},
      {10100, "101"},
      {5, "0.05"},
      {-5, "-0.05"},
      {0, "0"},
      {-12345, "-123.45"},
      {300, "3"},
      {10, "0.1"},
      {std::numeric_limits<int32_t>::max(), "21474836.47"},
      {std::numeric_limits<int32_t>::min(), "-21474836.48"},
  };
  for (const auto& c : cases) EXPECT_EQ(MapKeyText(c.key), c.expected) << c.key;
}

}  // namespace
}  // namespace tavri
