// The sector grid's columns: one row a column, in column order, from the key (1) to the last of
// the ten extra value columns (44). Whatever reads or writes a sector cell names its column here;
// the demographic columns also give the scale at which the model holds their percentages (tenths)
// and household size (hundredths).
#pragma once

#include <array>

#include "grids/grid_columns.h"
#include "model/field_bounds.h"
#include "model/model_records.h"

namespace tavri {

inline constexpr int kSecKeyCol = 1;
inline constexpr int kSecTractCol = 2;
inline constexpr int kSecCensusPopCol = 3;
inline constexpr int kSecBasePopCol = 4;
inline constexpr int kSecCurPopCol = 5;
inline constexpr int kSecSecondPopCol = 6;
inline constexpr int kSecThirdPopCol = 7;
inline constexpr int kSecPceCol = 8;
inline constexpr int kSecDemandCol = 9;  // a formula: current population times PCE
inline constexpr int kSecFloatCol = 10;
inline constexpr int kSecFixedFloatCol = 11;
inline constexpr int kSecFloatAmountCol = 12;  // a formula: demand times float %
inline constexpr int kSecAvailDemandCol = 13;  // a formula: demand less the float amount
inline constexpr int kSecRadiusCol = 14;
inline constexpr int kSecHouseholdSizeCol = 15;
inline constexpr int kSecIncomeCol = 16;
inline constexpr int kSecWhiteCol = 17;  // the percentages, 17 to 25
inline constexpr int kSecBlackCol = 18;
inline constexpr int kSecAsianCol = 19;
inline constexpr int kSecOtherCol = 20;
inline constexpr int kSecHispanicCol = 21;
inline constexpr int kSecUnder18Col = 22;
inline constexpr int kSecOver65Col = 23;
inline constexpr int kSecCollegeCol = 24;
inline constexpr int kSecMilitaryCol = 25;
inline constexpr int kSecPopLimitCol = 26;
inline constexpr int kSecAreaCol = 27;
inline constexpr int kSecNatPropCol = 28;
inline constexpr int kSecHiLiteCol = 29;
inline constexpr int kSecCommentCol = 30;
inline constexpr int kSecLongitudeCol = 31;
inline constexpr int kSecLatitudeCol = 32;
inline constexpr int kSecIndexCol = 33;
inline constexpr int kSecLifestyleCol = 34;
inline constexpr int kSecFirstExtraCol = 35;
inline constexpr int kSecCols = 44;

using SecColumn = GridColumn<SectorRec, SectorDemo>;

namespace sec_columns_detail {

using F = ColumnFormat;
using R = SectorRec;
using D = SectorDemo;
template <auto M>
constexpr ColumnField<SectorRec, SectorDemo> Field = FieldOf<M, SectorRec, SectorDemo>();
constexpr F kPop = F::Number(0, true, 0, 32767);
constexpr F kDemand = F::Number(0, true, 0, 327670000);
constexpr F kPct = F::Number(1, false, 0, 100);
constexpr F kExtra = F::Number(2, true, -99999999999.0, 99999999999.0);
constexpr ColumnBand kNone = ColumnBand::None;
constexpr ColumnBand kDark = ColumnBand::Computed;

}  // namespace sec_columns_detail

// Headings left empty are set by SetUpSecGrid from the settings, the dated population headings by
// SetPopHeaders. The key, census tract, index, lifestyle segment and extra values are read and
// written by the grid's own code. The computed columns are shaded and locked at every load.
inline constexpr std::array<SecColumn, kSecCols> kSecColumns = [] {
  using namespace sec_columns_detail;
  std::array<SecColumn, kSecCols> t{{
      {kSecKeyCol, "Key", F::Number(2, false, 0, 99999.99)},
      {kSecTractCol, "Tract", F::Currency(2, false, kCensusTractBounds.min, kCensusTractBounds.max)},
      {kSecCensusPopCol, "Census", kPop, false, false, kNone, 1, Field<&D::CensusPop>},
      {kSecBasePopCol, "Base pop", kPop, false, false, kNone, 1, Field<&R::BasePop>},
      {kSecCurPopCol, "00/00 Cur pop", kPop, true, true, kDark, 1, Field<&R::CurrentPop>},
      {kSecSecondPopCol, "00/00 pop", kPop, false, false, kNone, 1, Field<&R::SecondPop>},
      {kSecThirdPopCol, "00/00 pop", kPop, false, false, kNone, 1, Field<&R::ThirdPop>},
      {kSecPceCol, "", F::Number(2, true, 0, 9999.99), false, false, kNone, 1, Field<&R::Pce>},
      {kSecDemandCol, "Demand", kDemand, true, true, kDark},
      {kSecFloatCol, "", F::Number(2, false, 0, 100), false, false, kNone, 1, Field<&R::FloatPct>},
      {kSecFixedFloatCol, "", F::CheckBox(), false, false, kNone, 1, Field<&R::FixedFloat>},
      {kSecFloatAmountCol, "", kDemand, true, true, kDark},
      {kSecAvailDemandCol, "Avail Dmd", kDemand, true, true, kDark},
      {kSecRadiusCol, "Radius", F::Number(2, false, kRadiusBounds.min, kRadiusBounds.max), false, false, kNone, 1,
       Field<&R::Radius>},
      {kSecHouseholdSizeCol, "AvgHHSize", F::Number(2, false, 0, 10), false, false, kNone, 100,
       Field<&D::HouseholdSize>},
      {kSecIncomeCol, "MedHHInc", F::Number(0, true, 0, 1000000), false, false, kNone, 1, Field<&D::MedianIncome>},
      {kSecWhiteCol, "% White", kPct, false, false, kNone, 10, Field<&D::WhitePct>},
      {kSecBlackCol, "% Black", kPct, false, false, kNone, 10, Field<&D::BlackPct>},
      {kSecAsianCol, "% Asian", kPct, false, false, kNone, 10, Field<&D::AsianPct>},
      {kSecOtherCol, "% Other", kPct, false, false, kNone, 10, Field<&R::OtherPct>},
      {kSecHispanicCol, "% Hispanic", kPct, false, false, kNone, 10, Field<&D::HispanicPct>},
      {kSecUnder18Col, "% under 18", kPct, false, false, kNone, 10, Field<&D::Under18Pct>},
      {kSecOver65Col, "% over 65", kPct, false, false, kNone, 10, Field<&D::Over65Pct>},
      {kSecCollegeCol, "% College", kPct, false, false, kNone, 10, Field<&R::CollegePct>},
      {kSecMilitaryCol, "% Military", kPct, false, false, kNone, 10, Field<&R::MilitaryPct>},
      {kSecPopLimitCol, "Pop limit", kPop, false, false, kNone, 1, Field<&R::PopLimit>},
      {kSecAreaCol, "", F::Number(2, false, 0, 100), false, false, kNone, 1, Field<&R::Area>},
      {kSecNatPropCol, "Nat Prop", F::Number(3, false, 0, 999.999), false, false, kNone, 1, Field<&R::NatProp>},
      {kSecHiLiteCol, "hiLite", F::Number(0, false, 0, 1), false, false, kNone, 1, Field<&R::HiLite>},
      {kSecCommentCol, "comment", F::Text(20), false, false, kNone, 1, Field<&R::Comment>},
      {kSecLongitudeCol, "Longitude", F::Following(F::Rule::Longitude), false, false, kNone, 1, Field<&R::X>},
      {kSecLatitudeCol, "Latitude", F::Following(F::Rule::Latitude), false, false, kNone, 1, Field<&R::Y>},
      {kSecIndexCol, "", F::Following(F::Rule::SheetDefault)},
      {kSecLifestyleCol, "Lifestyle Segment", F::Text(2)},
  }};
  for (int c = kSecFirstExtraCol; c <= kSecCols; ++c) t[static_cast<size_t>(c - 1)] = {c, "", kExtra};
  return t;
}();

static_assert(InColumnOrder(kSecColumns));

// The row of sector column c (1 to the table's size).
constexpr const SecColumn& SecColumnAt(int c) { return kSecColumns[static_cast<size_t>(c - 1)]; }

constexpr bool IsComputedSecColumn(int c) { return IsComputedColumn(kSecColumns, c); }

}  // namespace tavri
