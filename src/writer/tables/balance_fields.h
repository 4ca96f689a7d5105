// What the Balance-only tables share: fields given as "the value in a picture behind pad blanks,
// keeping its last w characters", the stored texts of a record, and the selected records that
// exist in the model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "writer/text/report_text.h"

namespace tavri {

struct Session;

// A single is formatted on its own 7 digits, as the tables' figures are; a double on its 15.
inline std::string Fld(double value, std::string_view picture, int pad, int w) {
  return FitNumberField(FormatPicture(value, picture), pad, w);
}
inline std::string Fld(float value, std::string_view picture, int pad, int w) {
  return FitNumberField(FormatPicture(value, picture), pad, w);
}
inline std::string Fld(double value, std::string_view picture, int w) { return Fld(value, picture, w, w); }
inline std::string Fld(float value, std::string_view picture, int w) { return Fld(value, picture, w, w); }
inline std::string Blanks(int n) { return std::string(static_cast<size_t>(n > 0 ? n : 0), ' '); }

// A fixed-width text as it stands in its record (its full width, a never-set field as blanks).
template <typename Fixed>
std::string StoredText(const Fixed& field) {
  return TextField(CutAtNul(field.str()), static_cast<int>(Fixed::size()));
}
template <typename Fixed>
std::string TrimmedText(const Fixed& field) {
  return Trim(CutAtNul(field.str()));
}

// The entries of the last parse's facility or sector list, in list order, that name a record of
// the model (1-based indexes).
std::vector<size_t> ListedFacilities(const Session& s);
std::vector<size_t> ListedSectors(const Session& s);

// x / y, or 0 where y is 0 or the quotient is no number.
inline double Ratio(double x, double y) {
  if (y == 0) return 0;
  const double q = x / y;
  return q == q ? q : 0;
}

}  // namespace tavri
