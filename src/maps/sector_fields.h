// The numbered sector fields of the selection and thematic dialogs: each one's caption, its value
// for every sector, the selection marks of a condition and the thematic classes of four limits.
//
// Values are worked out one field at a time over all sectors, so the caption and kind of a field
// are looked at once per pass, never per sector.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavri {

struct Model;
struct RunFlags;

// Field numbers: 0 is the blank entry (no field).
enum SectorFieldNo : int {
  kFieldNone = 0,
  kFieldFloatDollars = 1,
  kFieldPotential = 2,
  kFieldAvailable = 3,
  kFieldCensusPop = 4,
  kFieldCurrentPop = 5,
  kFieldGrowth = 6,
  kFieldFutureGrowth = 7,
  kFieldPce = 8,
  kFieldHouseholdSize = 9,
  kFieldMedianIncome = 10,
  kFieldCensusTract = 11,
  kFieldRadius = 12,
  kFieldWhite = 13,
  kFieldBlack = 14,
  kFieldHispanic = 15,
  kFieldAsian = 16,
  kFieldOther = 17,
  kFieldMilitary = 18,
  kFieldCollege = 19,
  kFieldUnder18 = 20,
  kFieldOver65 = 21,
  kFieldFloatPct = 22,
  kFieldNatProp = 23,
};

// Entries 0..22 are offered by the selection dialog, 0..23 by the thematic dialog.
inline constexpr int kSelSecFieldCount = 23;
inline constexpr int kThematicFieldCount = 24;

inline constexpr const char* kFutureGrowthNotAvailable = "Future Growth is NOT AVAILABLE";

// Whether the third population lies a year or more ahead of the market, and the caption of the
// Future Growth entry that follows from it.
struct FutureGrowthInfo {
  bool available = false;
  std::string caption;
};
FutureGrowthInfo FutureGrowth(const Model& m, const RunFlags& run);

// The captions of entries 0 .. count - 1 (at most kThematicFieldCount), in the words of the
// vocabulary in force.
std::vector<std::string> SectorFieldCaptions(const Model& m, const RunFlags& run, int count);

// The selection dialog puts the model's default radius in place of a radius of 0 and keeps the
// other values in double precision (Growth and Future Growth in single); the thematic dialog
// takes the radius as stored and every value in single precision.
enum class FieldUse { Selection, Thematic };

// The field's value for sectors 1 .. the sectors in use ([0] unused). A field outside 1..23
// gives zeros.
std::vector<double> SectorFieldValues(const Model& m, int field, FieldUse use);

enum class Comparison : int { None = 0, Less = 1, Equal = 2, Greater = 3 };

// Whether the value satisfies the condition: "<" and ">" strict, "=" exact. A value that is not
// finite satisfies none.
bool Satisfies(double value, Comparison compare, float limit);

// SectorShowFlags of sectors 1 .. the sectors in use: -1 where the field's value satisfies the
// condition, 0 elsewhere. Entries beyond them are left alone.
void MarkSectors(Model& m, int field, Comparison compare, float value);

// The least and greatest finite values; none when there is no finite value.
struct FieldRange {
  bool any = false;
  float min = 0;
  float max = 0;
};
FieldRange ThematicRange(const std::vector<double>& values);

// The range text: the caption alone without a finite value, else caption + "  Range " + the
// minimum + " - " + the maximum under "#,##0.##".
std::string RangeText(const std::string& caption, const FieldRange& range);

// The class of a value under limits L0 > L1 > L2 > L3: the first k with v > Lk, else 4 (also for
// a value that is not finite).
int16_t ThematicClass(float value, const std::array<float, 4>& limits);

// SectorShowFlags of sectors 1 .. the sectors in use: each sector's class of the field's value.
void ClassifySectors(Model& m, int field, const std::array<float, 4>& limits);

}  // namespace tavri
