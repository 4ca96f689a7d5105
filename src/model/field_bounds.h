// The bounds of the record fields that more than one layer checks: the grids' column rules, the
// imports and the calculation commands that write the fields all read them from here, so a value
// one of them refuses none of the others stores.
#pragma once

namespace tavri {

struct FieldBounds {
  double min = 0;
  double max = 0;
  constexpr bool Holds(double v) const { return v >= min && v <= max; }
};

inline constexpr FieldBounds kCurveBounds{1, 99.99};
inline constexpr FieldBounds kRadiusBounds{0, 99.99};  // a facility's and a sector's radius
inline constexpr FieldBounds kSisterStrengthBounds{0, 10};
inline constexpr FieldBounds kLifestyleWeightBounds{1, 300};
inline constexpr FieldBounds kCensusTractBounds{0, 999999999.99};

}  // namespace tavri
