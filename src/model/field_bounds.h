// The bounds of the record fields that more than one kind of record or more than one layer shares:
// the field tables of model/field_facts.h are written with them, and a calculation command or a
// window that works on such a field reads them from here (or from its field's row), so a value one
// door refuses no other door stores.
#pragma once

#include <limits>

namespace tavri {

struct FieldBounds {
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();
  constexpr bool Holds(double v) const { return v >= min && v <= max; }
  constexpr bool Bounded() const {
    return min != -std::numeric_limits<double>::max() || max != std::numeric_limits<double>::max();
  }
};

inline constexpr FieldBounds kKeyBounds{0, 99999.99};  // a facility's, sector's, barrier's key as shown
inline constexpr FieldBounds kCurveBounds{1, 99.99};
inline constexpr FieldBounds kImageBounds{0, 1000};
inline constexpr FieldBounds kRadiusBounds{0, 99.99};  // a facility's and a sector's radius
// The header's default radius, which a facility without a radius of its own takes.
inline constexpr FieldBounds kDefaultRadiusBounds{0.1, kRadiusBounds.max};
inline constexpr FieldBounds kSisterStrengthBounds{0, 10};
inline constexpr FieldBounds kLifestyleWeightBounds{1, 300};
inline constexpr FieldBounds kCensusTractBounds{0, 999999999.99};
// The tract alone, the last four digits and two decimals of the tract number: a trade-area report
// gives it so, for the sector's state and county.
inline constexpr FieldBounds kCensusTractPartBounds{0, 9999.99};

}  // namespace tavri
