// The sector grid's columns: one row a column, in column order, from the key (1) to the last of
// the ten extra value columns (44). Whatever reads or writes a sector cell names its column here;
// the demographic columns also give the scale at which the model holds their percentages (tenths)
// and household size (hundredths).
#pragma once

#include <array>

#include "grids/grid_columns.h"
#include "model/field_facts.h"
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
inline constexpr const SectorFieldFacts& K = kSectorFacts;
constexpr F kPop = F::Number(0, true);
constexpr F kPct = F::Number(1, false);
constexpr F kTwo = F::Number(2, false);
// The demand and its parts are the program's: their format is the grid's own.
constexpr F kDemand = F::Number(0, true, 0, 327670000);
constexpr ColumnBand kDark = ColumnBand::Computed;

}  // namespace sec_columns_detail

// Headings left empty are set by SetUpSecGrid from the settings, the dated population headings by
// SetPopHeaders. The key, census tract, index, lifestyle segment and extra values are read and
// written by the grid's own code. The computed columns are shaded and locked at every load.
// One column a row or two, its fields named: laid out a field a line, the table would not read.
// clang-format off
inline constexpr std::array<SecColumn, kSecCols> kSecColumns = [] {
  using namespace sec_columns_detail;
  std::array<SecColumn, kSecCols> t{{
      {.col = kSecKeyCol, .heading = "Key", .format = kTwo, .facts = &K.MapKey},
      {.col = kSecTractCol, .heading = "Tract", .format = F::Currency(2, false), .facts = &K.CensusTract},
      {.col = kSecCensusPopCol, .heading = "Census", .format = kPop, .facts = &K.CensusPop,
       .field = Field<&D::CensusPop>},
      {.col = kSecBasePopCol, .heading = "Base pop", .format = kPop, .facts = &K.BasePop, .field = Field<&R::BasePop>},
      {.col = kSecCurPopCol, .heading = "00/00 Cur pop", .format = kPop, .facts = &K.CurrentPop,
       .field = Field<&R::CurrentPop>, .computed = true, .locked = true, .band = kDark},
      {.col = kSecSecondPopCol, .heading = "00/00 pop", .format = kPop, .facts = &K.SecondPop,
       .field = Field<&R::SecondPop>},
      {.col = kSecThirdPopCol, .heading = "00/00 pop", .format = kPop, .facts = &K.ThirdPop,
       .field = Field<&R::ThirdPop>},
      {.col = kSecPceCol, .format = F::Number(2, true), .facts = &K.Pce, .field = Field<&R::Pce>},
      {.col = kSecDemandCol, .heading = "Demand", .format = kDemand, .computed = true, .locked = true, .band = kDark},
      {.col = kSecFloatCol, .format = kTwo, .facts = &K.FloatPct, .field = Field<&R::FloatPct>},
      {.col = kSecFixedFloatCol, .format = F::CheckBox(), .facts = &K.FixedFloat, .field = Field<&R::FixedFloat>},
      {.col = kSecFloatAmountCol, .format = kDemand, .computed = true, .locked = true, .band = kDark},
      {.col = kSecAvailDemandCol, .heading = "Avail Dmd", .format = kDemand, .computed = true, .locked = true,
       .band = kDark},
      {.col = kSecRadiusCol, .heading = "Radius", .format = kTwo, .facts = &K.Radius, .field = Field<&R::Radius>},
      {.col = kSecHouseholdSizeCol, .heading = "AvgHHSize", .format = kTwo, .facts = &K.HouseholdSize,
       .field = Field<&D::HouseholdSize>, .scale = 100},
      {.col = kSecIncomeCol, .heading = "MedHHInc", .format = F::Number(0, true), .facts = &K.MedianIncome,
       .field = Field<&D::MedianIncome>},
      {.col = kSecWhiteCol, .heading = "% White", .format = kPct, .facts = &K.Percentage,
       .field = Field<&D::WhitePct>, .scale = 10},
      {.col = kSecBlackCol, .heading = "% Black", .format = kPct, .facts = &K.Percentage,
       .field = Field<&D::BlackPct>, .scale = 10},
      {.col = kSecAsianCol, .heading = "% Asian", .format = kPct, .facts = &K.Percentage,
       .field = Field<&D::AsianPct>, .scale = 10},
      {.col = kSecOtherCol, .heading = "% Other", .format = kPct, .facts = &K.Percentage,
       .field = Field<&R::OtherPct>, .scale = 10},
      {.col = kSecHispanicCol, .heading = "% Hispanic", .format = kPct, .facts = &K.Percentage,
       .field = Field<&D::HispanicPct>, .scale = 10},
      {.col = kSecUnder18Col, .heading = "% under 18", .format = kPct, .facts = &K.Percentage,
       .field = Field<&D::Under18Pct>, .scale = 10},
      {.col = kSecOver65Col, .heading = "% over 65", .format = kPct, .facts = &K.Percentage,
       .field = Field<&D::Over65Pct>, .scale = 10},
      {.col = kSecCollegeCol, .heading = "% College", .format = kPct, .facts = &K.Percentage,
       .field = Field<&R::CollegePct>, .scale = 10},
      {.col = kSecMilitaryCol, .heading = "% Military", .format = kPct, .facts = &K.Percentage,
       .field = Field<&R::MilitaryPct>, .scale = 10},
      {.col = kSecPopLimitCol, .heading = "Pop limit", .format = kPop, .facts = &K.PopLimit,
       .field = Field<&R::PopLimit>},
      {.col = kSecAreaCol, .format = kTwo, .facts = &K.Area, .field = Field<&R::Area>},
      {.col = kSecNatPropCol, .heading = "Nat Prop", .format = F::Number(3, false), .facts = &K.NatProp,
       .field = Field<&R::NatProp>},
      {.col = kSecHiLiteCol, .heading = "hiLite", .format = F::Number(0, false), .facts = &K.HiLite,
       .field = Field<&R::HiLite>},
      {.col = kSecCommentCol, .heading = "comment", .format = F::Text(20), .field = Field<&R::Comment>},
      {.col = kSecLongitudeCol, .heading = "Longitude", .format = F::Following(F::Rule::Longitude), .facts = &K.X,
       .field = Field<&R::X>},
      {.col = kSecLatitudeCol, .heading = "Latitude", .format = F::Following(F::Rule::Latitude), .facts = &K.Y,
       .field = Field<&R::Y>},
      {.col = kSecIndexCol, .format = F::Following(F::Rule::SheetDefault)},
      {.col = kSecLifestyleCol, .heading = "Lifestyle Segment", .format = F::Text(2), .facts = &K.LifestyleCode},
  }};
  for (int c = kSecFirstExtraCol; c <= kSecCols; ++c)
    t[static_cast<size_t>(c - 1)] = {.col = c, .format = F::Number(2, true), .facts = &K.ExtraValue};
  return WithFieldFacts(t);
}();
// clang-format on

static_assert(InColumnOrder(kSecColumns));

// The row of sector column c (1 to the table's size).
constexpr const SecColumn& SecColumnAt(int c) { return kSecColumns[static_cast<size_t>(c - 1)]; }

constexpr bool IsComputedSecColumn(int c) { return IsComputedColumn(kSecColumns, c); }

}  // namespace tavri
