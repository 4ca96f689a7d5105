/*
 * Turns numbers into text by way of their decimal digits. A picture is parsed once into up to
 * three sections; formatting then takes the value to 15 or 7 significant digits, picks a section
 * by sign, shifts and rounds in Prepare, and writes the layout in Render. Numbers without a
 * picture go to AppendGeneral, which an empty first section uses as well. Non-finite values are
 * answered before digits are taken, because the digit code expects a finite number.
 */
#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavri {

namespace {

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

const char* NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Inf" : "Inf";
}

// The general text of an already written number; `significant` sets where exponent form starts.
void AppendGeneral(const DecimalDigits& number, int significant, std::string& out) {
  if (number.IsZero()) {
    out += '0';
    return;
  }
  if (number.negative) out += '-';
  // The point counts the digits before the decimal point, so the first digit's exponent is one
  // less: 0.000015 has digits 15 and point -4, which gives -5 and so exponent form.
  const int exponent = number.point - 1;
  if (exponent >= significant || exponent < -4) {
    out += number.digits[0];
    if (number.count > 1) {
      out += '.';
      out.append(number.digits + 1, number.count - 1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    char buf[8];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, magnitude).ptr);
    return;
  }
  if (number.point > 0) {
    // Runs to the point, not to count, because trailing zeros are not stored: 1200 is digits 12
    // with point 4.
    for (int i = 0; i < number.point; ++i) out += number.At(i);
    if (number.count > number.point) {
      out += '.';
      out.append(number.digits + number.point, number.count - number.point);
    }
  } else {
    out += "0.";
    // A point of zero or less is the number of zeros ahead of the first digit, negated: 0.0012 has
    // digits 12 and point -2, so two zeros go in.
    out.append(-number.point, '0');
    out.append(number.digits, number.count);
  }
}

template <typename T>
std::string General(T value, int significant) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  std::string out;
  AppendGeneral(ToDecimalDigits(value, significant), significant, out);
  return out;
}

}  // namespace

NumberPicture::NumberPicture(std::string_view picture) {
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t start = pos;
    pos = ParseSection(picture, start, sections_[i]);
    // Judged by characters consumed, not by the layout: in "0;;z" the negative section is empty
    // and the zero one is not, while a section holding only an empty pair of quotes counts as
    // present.
    const bool empty = pos == start;
    if (i == 0) sections_[0].general = empty;
    if (i == 1) hasNegative_ = !empty;
    if (i == 2) hasZero_ = !empty;
    if (pos >= picture.size()) break;
    ++pos;  // the ";"
  }
  // A fourth section (the old "null" one) has no meaning for a number and is ignored.
}

// Fills the section and returns the index of the ";" that ended it, or the picture's size. A ";"
// that is quoted or follows a backslash is shown text and ends nothing.
size_t NumberPicture::ParseSection(std::string_view picture, size_t start, Section& section) {
  section.layout.clear();
  bool inDecimals = false;
  int pendingCommas = 0;  // commas after the latest integer place: separators or scaling
  // The marker in front of each shown character keeps a quoted "0" or "." from being taken for a
  // digit place or the point in Render.
  auto literal = [&section](char c) {
    section.layout += Section::kLiteral;
    section.layout += c;
  };
  size_t i = start;
  for (; i < picture.size() && picture[i] != ';'; ++i) {
    const char c = picture[i];
    switch (c) {
      case '"':
        for (++i; i < picture.size() && picture[i] != '"'; ++i) literal(picture[i]);
        if (i == picture.size()) return i;  // an unclosed quote runs to the end
        break;
      case '\\':
        if (i + 1 < picture.size()) literal(picture[++i]);
        break;
      case '#':
      case '0':
        section.layout += c;
        if (inDecimals) {
          ++section.decimalPlaces;
          if (c == '0') section.minDecimals = section.decimalPlaces;
        } else {
          // Only a digit place after the comma proves it a separator; commas still pending at the
          // point or the section's end scale instead.
          if (pendingCommas > 0) section.grouping = true;
          pendingCommas = 0;
          ++section.integerPlaces;
          // After the first "0" each later "#" counts too, so "#0##" shows at least three integer
          // digits.
          if (c == '0' || section.minIntegers > 0) ++section.minIntegers;
        }
        break;
      case '.':
        if (inDecimals) {
          literal(c);
        } else {
          inDecimals = true;
          section.shift -= 3 * pendingCommas;
          pendingCommas = 0;
          section.layout += c;
        }
        break;
      case ',':
        // A comma before any digit place, or among the decimals, is just shown.
        if (!inDecimals && section.integerPlaces > 0) {
          ++pendingCommas;
        } else {
          literal(c);
        }
        break;
      case '%':
        section.shift += 2;
        literal(c);
        break;
      default: literal(c); break;
    }
  }
  // Without a point the trailing commas are settled here: "#,##0," groups by its first comma and
  // scales by its last, so 1234567 shows as 1,235.
  section.shift -= 3 * pendingCommas;
  return i;
}

// Gives the magnitude the section will show; the sign is left to FormatWritten. The shift must
// come before rounding: 0.126 under "0%" becomes 12.6 and then 13, where rounding first would
// leave 0.
DecimalDigits NumberPicture::Prepare(const Section& section, const DecimalDigits& written) {
  DecimalDigits number = written;
  number.negative = false;
  if (!number.IsZero() && !section.general) {
    number.point += section.shift;
    RoundDecimals(number, section.decimalPlaces);
  }
  return number;
}

void NumberPicture::Render(const Section& section, const DecimalDigits& number, int significant, bool minus,
                           std::string& out) {
  if (minus) out += '-';
  if (section.general) {
    AppendGeneral(number, significant, out);
    return;
  }
  const int realIntegers = number.point > 0 ? number.point : 0;
  const int integers = realIntegers > section.minIntegers ? realIntegers : section.minIntegers;
  const int leadingZeros = integers - realIntegers;
  const int significantDecimals = number.count > number.point ? number.count - number.point : 0;
  const int decimals = significantDecimals > section.minDecimals ? significantDecimals : section.minDecimals;

  // Positions run over the leading zeros and the real digits together. Separators depend on how
  // many integer digits are still to come, not on where the commas stood in the picture.
  auto appendIntegers = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      out += i < leadingZeros ? '0' : number.At(i - leadingZeros);
      const int remaining = integers - 1 - i;
      if (section.grouping && remaining > 0 && remaining % 3 == 0) out += ',';
    }
  };

  // Integer digits fill the places from the right; any the places cannot hold go with the first.
  const int places = section.integerPlaces;
  // With 1234567 under "#,##0" there are 7 digits for 4 places, so overflow is 3 and the first
  // place writes positions 0 to 3. With 5 it is -3: the first three places write nothing and the
  // last writes the digit.
  const int overflow = integers - places;
  int place = 0;
  int decimal = 0;
  bool inDecimals = false;
  const std::string& layout = section.layout;
  for (size_t i = 0; i < layout.size(); ++i) {
    const char c = layout[i];
    if (c == Section::kLiteral) {
      out += layout[++i];
    } else if (c == '.') {
      // A picture such as ".00" has no place to carry the integer digits, so they go out before
      // the point: 12.5 gives 12.50, and 0.5 gives .50.
      if (places == 0) appendIntegers(0, integers);
      out += '.';
      inDecimals = true;
    } else if (inDecimals) {
      // Optional places past the last needed decimal write nothing, but the point has already been
      // written: 3 under "0.##" gives "3.".
      if (decimal < decimals) out += number.At(number.point + decimal);
      ++decimal;
    } else {
      const int from = place == 0 ? 0 : place + overflow;
      const int to = place + overflow + 1;
      if (to > 0 && from < to) appendIntegers(from < 0 ? 0 : from, to);
      ++place;
    }
  }
}

std::string NumberPicture::FormatWritten(const DecimalDigits& written, int significant) const {
  std::string out;
  if (!written.IsZero()) {
    const bool negative = written.negative;
    const Section& section = negative && hasNegative_ ? sections_[1] : sections_[0];
    const DecimalDigits shown = Prepare(section, written);
    // What rounds to nothing is a zero, with no sign and in the zero section when there is one.
    if (!shown.IsZero() || (!negative && !hasZero_)) {
      Render(section, shown, significant, negative && !hasNegative_, out);
      return out;
    }
  }
  // Reached by zero and by negatives that round to it, even when there is a negative section:
  // -0.004 under "0.00" gives 0.00 without a sign.
  Render(hasZero_ ? sections_[2] : sections_[0], DecimalDigits{}, significant, false, out);
  return out;
}

std::string NumberPicture::Format(double value) const {
  if (!std::isfinite(value)) return NonFiniteText(value);
  return FormatWritten(ToDecimalDigits(value, kDoubleDigits), kDoubleDigits);
}

std::string NumberPicture::Format(float value) const {
  if (!std::isfinite(value)) return NonFiniteText(value);
  return FormatWritten(ToDecimalDigits(value, kFloatDigits), kFloatDigits);
}

std::string FormatPicture(double value, std::string_view picture) { return NumberPicture(picture).Format(value); }

std::string FormatPicture(float value, std::string_view picture) { return NumberPicture(picture).Format(value); }

std::string FormatPictureText(std::string_view text, std::string_view picture) {
  const std::optional<double> number = ParseNumber(text);
  if (!number) return std::string(text);
  return FormatPicture(*number, picture);
}

std::string FitNumberField(std::string_view formatted, int pad, int width) {
  if (width <= 0) return {};
  const size_t w = static_cast<size_t>(width);
  if (formatted.size() > w) return std::string(w, '*');
  // The pad yields to the number: "12.5" with pad 5 in width 6 gets two blanks.
  const size_t blanks = std::min(pad > 0 ? static_cast<size_t>(pad) : 0, w - formatted.size());
  std::string out(blanks, ' ');
  out += formatted;
  return out;
}

std::string FormatField(double value, std::string_view picture, int pad, int width) {
  return FitNumberField(FormatPicture(value, picture), pad, width);
}

std::string GeneralNumber(float value) { return General(value, kFloatDigits); }

std::string GeneralNumber(double value) { return General(value, kDoubleDigits); }

std::string RoundTripNumber(float value) {
  std::string text = GeneralNumber(value);
  if (!std::isfinite(value) || ParseFloat32(text).value == value) return text;
  text.clear();
  // Still passes the 7-digit limit, so exponent form starts where GeneralNumber starts it although
  // more digits are written.
  AppendGeneral(ShortestDigits(value), kFloatDigits, text);
  return text;
}

std::string CurrencyPicture(int decimals, bool separator) {
  std::string picture = separator ? "$#,##0" : "$0";
  if (decimals > 0) picture += "." + std::string(static_cast<size_t>(decimals), '0');
  return picture;
}

std::string MapKeyText(int32_t key) {
  // Widened so that the most negative key has a magnitude.
  const int64_t wide = key;
  const int64_t magnitude = wide < 0 ? -wide : wide;
  std::string out;
  // Written apart from the digits, since the whole part alone would lose it: -50 has a whole part
  // of 0 and must give -0.5.
  if (wide < 0) out += '-';
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, magnitude / 100).ptr);
  const int cents = static_cast<int>(magnitude % 100);
  if (cents != 0) {
    out += '.';
    // The tens digit is kept even when it is zero, the units digit only when it is not: 1205 gives
    // 12.05 and 1250 gives 12.5.
    out += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
  }
  return out;
}

}  // namespace tavri
