// Reading numbers that people type, and the rounding rules shared by everything that shows or
// stores them. Nothing here depends on the locale: the point is always ".", and no separators are
// accepted.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavri {

// Why a text could not become the wanted number. Callers that must raise the system error use
// ThrowNumError (13 for NotNumber, 6 for Overflow).
enum class NumError { None, NotNumber, Overflow };

template <typename T>
struct NumResult {
  T value{};
  NumError error = NumError::None;

  bool ok() const { return error == NumError::None; }
};

// The system error number for a failed conversion: kErrTypeMismatch or kErrOverflow (0 for None).
int ErrorNumberFor(NumError error);
// Raises RuntimeError with the number above; NumError::None is a caller's bug and raises 5.
[[noreturn]] void ThrowNumError(NumError error);

// The value, or the RuntimeError the command that asked for it must report.
template <typename T>
T ValueOrThrow(const NumResult<T>& result) {
  if (!result.ok()) ThrowNumError(result.error);
  return result.value;
}

// Blanks (spaces or tabs) around, an optional sign, digits with at most one point and at least one
// digit, then an optional exponent (E or e, optional sign, at least one digit).
bool IsNumber(std::string_view text);

// The text's number as a double. A text that is a number too large for a double gives Overflow;
// one too small gives zero of its sign.
NumResult<double> ParseDouble(std::string_view text);
// As ParseDouble, for callers that only need "a number or not": overflow counts as not.
std::optional<double> ParseNumber(std::string_view text);
// The text's number rounded once, straight to single precision (not through a double, which
// could round twice). Beyond the float range is Overflow, below it is zero.
NumResult<float> ParseFloat32(std::string_view text);

// "As a whole number": the typed value rounded half to even, Overflow outside the type.
NumResult<int16_t> ParseWhole16(std::string_view text);
NumResult<int32_t> ParseWhole32(std::string_view text);

// Map keys keep two decimals as an integer count of hundredths. The typed value is read as a float
// (keys have always been singles), widened, multiplied by 100 and rounded half to even on that
// binary value, so "2.675" gives 267. The only limit is the int32 range (about +-21474836.47):
// beyond it is Overflow, never a wrapped key.
NumResult<int32_t> ParseMapKey(std::string_view text);

// Half to even on the binary value as it stands, independent of the floating-point environment.
double RoundHalfEven(double value);

// Half away from zero, decided on the value "as written": the double's 15-significant-digit text,
// the float's 7-significant-digit text, so 2.675 at 2 decimals gives 2.68 although the binary
// value is a little below. Negative decimals round to tens, hundreds and so on. NaN and infinities
// come back unchanged. Because the written text is the value, the result has at most 15 (7)
// significant digits even when no digit was dropped.
double RoundHalfAway(double value, int decimals);
float RoundHalfAway(float value, int decimals);

// Significant digits of a rounded text, the one place where "as written" rounding happens.
// value = 0.d1d2...dn x 10^point; no leading or trailing zero digit is kept, so zero has count 0.
struct DecimalDigits {
  static constexpr int kMaxDigits = 17;  // enough to write any double exactly back

  char digits[kMaxDigits] = {};
  int count = 0;
  int point = 0;
  bool negative = false;

  bool IsZero() const { return count == 0; }
  // The digit at a position counted from the first significant one; zeros on either side.
  char At(int pos) const { return pos >= 0 && pos < count ? digits[pos] : '0'; }
};

// The finite value written with `significant` significant digits (1..17), correctly rounded from
// the binary value. Pass 15 for doubles and 7 for floats.
DecimalDigits ToDecimalDigits(double value, int significant);
// The fewest significant digits that read back to the same single (at most 9), the nearest of
// them where several do.
DecimalDigits ShortestDigits(float value);
// Keeps `decimals` digits after the point, the dropped digits rounded half away from zero.
void RoundDecimals(DecimalDigits& number, int decimals);

}  // namespace tavri
