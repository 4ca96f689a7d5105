/*
 * Reads numbers from text, rounds them in decimal and splits binary values into decimal digits.
 * The parsers share one route: IsNumber settles the syntax, ParseFloating converts, and ToWhole
 * rounds and checks the range for the integer forms; failures travel back as a NumError.
 * RoundHalfAway goes from binary to DecimalDigits, through RoundDecimals, and back with ToBinary.
 * DecimalDigits holds digits without trailing zeros, and its value is 0.ddd times ten to the power
 * of point.
 */
#include "base/numeric_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "base/grouped_number.h"
#include "base/runtime_error.h"

namespace tavri {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars reports both ends of the range as out_of_range; which one it was follows from where
// the first significant digit stands. Only called on texts that passed IsNumber.
bool IsTooLarge(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  long long magnitude = 0;  // decimal exponent of the first significant digit
  bool seenPoint = false;
  bool seenSignificant = false;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      seenPoint = true;
    } else if (!seenSignificant && text[i] == '0') {
      // Each zero between the point and the first significant digit lowers the exponent, as does
      // that digit itself: 0.001 ends at -3, while 1234 ends at 3.
      if (seenPoint) --magnitude;
    } else if (!seenSignificant) {
      seenSignificant = true;
      if (seenPoint) --magnitude;
    } else if (!seenPoint) {
      ++magnitude;
    }
  }
  long long exponent = 0;
  if (i < text.size()) {  // the exponent; saturate, the sign of the sum is all that matters
    ++i;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // Values out of range lie so far from 1 that the sign decides: 1e400 sums to 400 and is too
  // large, 0.001e-400 sums to -403 and is too small.
  return magnitude + exponent >= 0;
}

template <typename T>
NumResult<T> ParseFloating(std::string_view text) {
  // Must come first: from_chars would also take "inf" and "nan". It also ensures that something is
  // left after trimming, so front() is valid.
  if (!IsNumber(text)) return {T{}, NumError::NotNumber};
  text = TrimBlanks(text);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);  // from_chars takes no "+", and we apply the sign ourselves
  }
  T value{};
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (IsTooLarge(text)) return {T{}, NumError::Overflow};
    // A value too small for the type reads as zero, not as an error.
    value = T{};
  } else if (ec != std::errc{} || ptr != text.data() + text.size()) {
    return {T{}, NumError::NotNumber};
  }
  return {negative ? -value : value, NumError::None};
}

template <typename Int>
NumResult<Int> ToWhole(NumResult<double> parsed) {
  if (!parsed.ok()) return {Int{}, parsed.error};
  const double rounded = RoundHalfEven(parsed.value);
  // Tested after rounding, so for 16 bits 32767.4 fits while 32767.5 becomes 32768 and overflows.
  // The check has to precede the cast, which is undefined for a double outside the integer's
  // range.
  if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<Int>::max()))) {
    return {Int{}, NumError::Overflow};
  }
  return {static_cast<Int>(rounded), NumError::None};
}

// Rounding may move the point by hundreds of places, but never by more than a double has digits.
constexpr int kDecimalsLimit = 400;

template <typename T>
T ToBinary(const DecimalDigits& number) {
  // Zero has no digits to write, and a negative number rounded to nothing comes back without its
  // sign.
  if (number.IsZero()) return T{};
  char buf[DecimalDigits::kMaxDigits + 16];
  char* p = buf;
  if (number.negative) *p++ = '-';
  *p++ = '.';
  for (int i = 0; i < number.count; ++i) *p++ = number.digits[i];
  *p++ = 'e';
  // The text is a fraction with the point as its exponent, so digits 268 with point 1 are read as
  // .268e1, which is 2.68; from_chars then picks the nearest binary value.
  p = std::to_chars(p, buf + sizeof buf, number.point).ptr;
  T value{};
  std::from_chars(buf, p, value);
  return value;
}

// The digits of a non-negative number written by to_chars as "d.ddd...e+XXX".
DecimalDigits FromScientific(const char* p, const char* end, bool negative) {
  DecimalDigits number;
  number.negative = negative;
  int count = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') number.digits[count++] = *p;
  }
  int exponent = 0;
  if (p != end) {
    ++p;
    const bool negativeExponent = *p == '-';
    // Steps over the exponent's sign by hand, because from_chars does not accept a "+".
    ++p;
    std::from_chars(p, end, exponent);
    if (negativeExponent) exponent = -exponent;
  }
  while (count > 0 && number.digits[count - 1] == '0') --count;
  number.count = count;
  // Scientific form has one digit before the point, hence the extra one: 2.5e+03 becomes digits 25
  // with point 4.
  number.point = count == 0 ? 0 : exponent + 1;
  return number;
}

}  // namespace

int ErrorNumberFor(NumError error) {
  switch (error) {
    case NumError::None: return 0;
    case NumError::NotNumber: return kErrTypeMismatch;
    case NumError::Overflow: return kErrOverflow;
  }
  return kErrInvalidCall;
}

void ThrowNumError(NumError error) {
  // None has error number 0, which names no failure, so it is thrown as an invalid call instead.
  throw RuntimeError(error == NumError::None ? kErrInvalidCall : ErrorNumberFor(error));
}

// Checks the form only, so 1e999 passes and its overflow is found later. "5." and ".5" are
// numbers; ".", "1e" and "- 5" are not.
bool IsNumber(std::string_view text) {
  text = TrimBlanks(text);
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  bool anyDigit = false;
  for (; i < n && IsDigit(text[i]); ++i) anyDigit = true;
  if (i < n && text[i] == '.') {
    ++i;
    for (; i < n && IsDigit(text[i]); ++i) anyDigit = true;
  }
  if (!anyDigit) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool exponentDigit = false;
    for (; i < n && IsDigit(text[i]); ++i) exponentDigit = true;
    if (!exponentDigit) return false;
  }
  return i == n;
}

NumResult<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<double> ParseNumber(std::string_view text) {
  const NumResult<double> parsed = ParseDouble(text);
  if (!parsed.ok()) return std::nullopt;
  return parsed.value;
}

std::optional<std::string> WithoutThousands(std::string_view text) {
  // Text without a comma is returned as it is, number or not, so the result still has to be
  // parsed.
  if (text.find(',') == std::string_view::npos) return std::string(text);
  // Thousands separators: only between groups of three digits before the point.
  std::string plain;
  plain.reserve(text.size());
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) plain += text[i++];
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  int group = 0;
  bool sawComma = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (IsDigit(ch)) {
      plain += ch;
      ++group;
    } else if (ch == ',') {
      // The first group may have one to three digits, each later one exactly three: 12,345 passes,
      // while 1234,567 and 1,,234 are refused.
      if (group == 0 || (sawComma && group != 3) || (!sawComma && group > 3)) return std::nullopt;
      sawComma = true;
      group = 0;
    } else {
      break;
    }
  }
  // The last group has no comma after it to trigger the check above, so 12,34 is caught here.
  if (sawComma && group != 3) return std::nullopt;
  plain.append(text.substr(i));
  // The rest after the integer digits was copied unread; a comma in it, as in 1.234,5, is refused.
  if (plain.find(',') != std::string::npos) return std::nullopt;
  return plain;
}

std::optional<double> ParseGroupedNumber(std::string_view text) {
  if (text.find(',') == std::string_view::npos) return ParseNumber(text);
  const std::optional<std::string> plain = WithoutThousands(text);
  if (!plain) return std::nullopt;
  return ParseNumber(*plain);
}

NumResult<float> ParseFloat32(std::string_view text) { return ParseFloating<float>(text); }

NumResult<int16_t> ParseWhole16(std::string_view text) { return ToWhole<int16_t>(ParseDouble(text)); }

NumResult<int32_t> ParseWhole32(std::string_view text) { return ToWhole<int32_t>(ParseDouble(text)); }

NumResult<int32_t> ParseMapKey(std::string_view text) {
  // Rounding sees the nearest float, not the typed text: 12.345 is held as about 12.3450003, so
  // the product lies just above 1234.5 and the key is 1235.
  const NumResult<float> typed = ParseFloat32(text);
  if (!typed.ok()) return {0, typed.error};
  // A float times 100 needs at most 31 significant bits, so the double product is exact.
  return ToWhole<int32_t>({static_cast<double>(typed.value) * 100.0, NumError::None});
}

double RoundHalfEven(double value) {
  // From 2^52 on every double is already whole.
  if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0) return value;
  // Rounding half the value and doubling it always lands on an even number: 2.5 goes 1.25, 1, 2
  // and 3.5 goes 1.75, 2, 4.
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return std::round(value);
}

double RoundHalfAway(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Fifteen digits hide the binary error: 1.005 is stored slightly below the half but is written
  // as 1.005 again, so two decimals give 1.01.
  DecimalDigits number = ToDecimalDigits(value, 15);
  RoundDecimals(number, decimals);
  return ToBinary<double>(number);
}

float RoundHalfAway(float value, int decimals) {
  if (!std::isfinite(value)) return value;
  DecimalDigits number = ToDecimalDigits(value, 7);
  RoundDecimals(number, decimals);
  return ToBinary<float>(number);
}

// The value must be finite, as to_chars would otherwise write letters where digits are expected.
// The clamp keeps the text within buf, which is sized from kMaxDigits.
DecimalDigits ToDecimalDigits(double value, int significant) {
  if (significant < 1) significant = 1;
  if (significant > DecimalDigits::kMaxDigits) significant = DecimalDigits::kMaxDigits;
  // "d.ddd...e+XXX": at most 17 digits, a point and a five-character exponent.
  char buf[DecimalDigits::kMaxDigits + 16];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
  return FromScientific(buf, result.ptr, std::signbit(value));
}

DecimalDigits ShortestDigits(float value) {
  char buf[DecimalDigits::kMaxDigits + 16];
  // With no precision given, to_chars writes the fewest digits that read back to the same float.
  const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  return FromScientific(buf, result.ptr, std::signbit(value));
}

void RoundDecimals(DecimalDigits& number, int decimals) {
  if (decimals > kDecimalsLimit) decimals = kDecimalsLimit;
  if (decimals < -kDecimalsLimit) decimals = -kDecimalsLimit;
  // The number of stored digits that survive: 1234.5678 has point 4, so 2 decimals keep 6 digits
  // and -2 decimals keep 2, giving 1200.
  const int keep = number.point + decimals;
  if (keep >= number.count) return;
  // The first dropped place is then a zero ahead of the digits, so nothing can round up: 0.004 to
  // one decimal is zero. A keep of exactly 0 goes on, since 0.06 must become 0.1.
  if (keep < 0) {
    number.count = 0;
    number.point = 0;
    return;
  }
  // Digits are magnitudes, so rounding the dropped digits up is rounding away from zero.
  const bool up = number.digits[keep] >= '5';
  int count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && number.digits[i] == '9') --i;
    if (i < 0) {
      // All kept digits were nines, or none were kept, so the carry makes a new first digit: 9.996
      // to two decimals becomes digit 1 with point 2, which is 10.
      number.digits[0] = '1';
      count = 1;
      ++number.point;
    } else {
      ++number.digits[i];
      // The nines passed over have turned into zeros and are dropped: 1.2996 to three decimals
      // becomes 1.3.
      count = i + 1;
    }
  }
  while (count > 0 && number.digits[count - 1] == '0') --count;
  number.count = count;
  if (count == 0) number.point = 0;
}

}  // namespace tavri
