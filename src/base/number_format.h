// Numbers as people see them: pictures such as "$#,##0.00" in the manner of the classic BASIC
// Format function, and the plain "general" text that a number gets when no picture is given.
//
// Rounding in a picture is decided on the value as written (15 significant digits for a double,
// 7 for a float), halves away from zero, so 2.675 under "0.00" is "2.68".
//
// NaN and infinities are shown as "NaN", "Inf" and "-Inf" whatever the picture: no picture can
// describe them, and a short text that says what happened beats an empty cell or a row of digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/numeric_text.h"

namespace tavri {

// A picture parsed once, for formatting many values with it.
//
// Picture characters: "#" a digit shown only when significant, "0" a digit always shown, "." the
// decimal point (only the first one; later ones are plain text), "," between integer digit places
// asks for thousands separators and after the last integer place divides by 1000 each, "%"
// multiplies by 100 and is shown, "\" shows the next character, "..." shows the quoted text, and
// anything else is shown as it stands. Up to three sections separated by ";": positive, negative
// (shown without a minus sign), zero. A missing or empty negative or zero section falls back on
// the first; an empty first section, like an empty picture, gives the general text.
class NumberPicture {
 public:
  explicit NumberPicture(std::string_view picture);

  std::string Format(double value) const;
  // Rounds on the float's 7-significant-digit text instead of the double's 15.
  std::string Format(float value) const;

 private:
  // One parsed section. The layout is a string so that short pictures need no allocation: "0" and
  // "#" are digit places, "." the decimal point, and kLiteral introduces one shown character.
  struct Section {
    static constexpr char kLiteral = '\\';

    std::string layout;
    int integerPlaces = 0;  // "#" and "0" before the point
    int minIntegers = 0;    // places from the first "0" before the point up to the point
    int decimalPlaces = 0;  // "#" and "0" after the point
    int minDecimals = 0;    // places after the point up to the last "0"
    int shift = 0;          // powers of ten: +2 for each "%", -3 for each scaling comma
    bool grouping = false;  // thousands separators wanted
    bool general = false;   // an empty section: the general text
  };

  static size_t ParseSection(std::string_view picture, size_t start, Section& section);
  static DecimalDigits Prepare(const Section& section, const DecimalDigits& written);
  static void Render(const Section& section, const DecimalDigits& number, int significant, bool minus,
                     std::string& out);
  std::string FormatWritten(const DecimalDigits& written, int significant) const;

  Section sections_[3];  // positive, negative, zero
  bool hasNegative_ = false;
  bool hasZero_ = false;
};

std::string FormatPicture(double value, std::string_view picture);
std::string FormatPicture(float value, std::string_view picture);

// A text given to a picture: shown in the picture when it reads as a number (IsNumber, parsed as a
// double), unchanged otherwise.
std::string FormatPictureText(std::string_view text, std::string_view picture);

// A numeric column: the value in the picture after `pad` blanks, keeping only its last `width`
// characters; a shorter text is not widened beyond the pad, and a width of zero or less gives "".
// A figure wider than its field prints as `width` "*": a number that lost its leading digits
// would read as a wrong figure, so only pad blanks are ever cut.
std::string FormatField(double value, std::string_view picture, int pad, int width);
// The same rule for a number already formatted.
std::string FitNumberField(std::string_view formatted, int pad, int width);

// The plain text of a number: at most 7 (float) or 15 (double) significant digits, no separators,
// no trailing zeros or point, a zero before a leading point, and exponent form ("1E+07",
// "1.5E-05") from 10^7 (10^15) up and below 0.0001.
std::string GeneralNumber(float value);
std::string GeneralNumber(double value);
// GeneralNumber's text where it reads back to the same single; otherwise, in the same layout,
// the fewest digits that do ("1.0000002E+28", "1.2345678E+07"): seven digits are not always
// enough to bring a single back.
std::string RoundTripNumber(float value);

// A refused value as a message names it: rounded to the decimals its column shows, with as many
// more as it takes for the text to name a value still refused (100.004, never 100, against a
// limit of 100).
template <class Refused>
std::string RefusedNumberText(double value, int decimals, Refused refused) {
  for (int d = decimals > 0 ? decimals : 0; d <= 12; ++d) {
    const double shown = RoundHalfAway(value, d);
    if (refused(shown)) return GeneralNumber(shown);
  }
  return GeneralNumber(value);
}

// The picture of a money cell: "$", thousands separators when asked, and the decimals:
// "$#,##0", "$#,##0.00", "$0.00".
std::string CurrencyPicture(int decimals, bool separator);

// A map key (hundredths in an int32) as its general text: 1250 gives "12.5".
std::string MapKeyText(int32_t key);

}  // namespace tavri
