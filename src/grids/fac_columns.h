// The facility grid's columns: one row a column, in column order, from the key (1) to the
// hidden highlight flag (54); the lifestyle weight columns follow from 55 as the lifestyle scheme
// places them (FacilityWeightColumn). Whatever reads or writes a facility cell names its column
// here.
#pragma once

#include <array>

#include "grids/grid_columns.h"
#include "model/field_bounds.h"
#include "model/model_records.h"

namespace tavri {

inline constexpr int kFacKeyCol = 1;
inline constexpr int kFacNameCol = 2;
inline constexpr int kFacObsVolCol = 3;
inline constexpr int kFacObsPerAreaCol = 4;  // a formula: observed volume over size
inline constexpr int kFacCalcVolCol = 5;
inline constexpr int kFacCalcPerAreaCol = 6;
inline constexpr int kFacTaDifCol = 7;
inline constexpr int kFacSizeCol = 8;
inline constexpr int kFacDrawCol = 9;
inline constexpr int kFacImageCol = 10;
inline constexpr int kFacRankCol = 11;
inline constexpr int kFacIpaCol = 12;
inline constexpr int kFacCurveCol = 13;
inline constexpr int kFacRadiusCol = 14;
inline constexpr int kFacMktShrCol = 15;
inline constexpr int kFacPctFacVolCol = 16;
inline constexpr int kFacLongitudeCol = 17;
inline constexpr int kFacLatitudeCol = 18;
inline constexpr int kFacSalesAreaCol = 19;
inline constexpr int kFacTotalAreaCol = 20;
inline constexpr int kFacCrossStreetCol = 21;
inline constexpr int kFacParkingCol = 22;
inline constexpr int kFacCheckoutsCol = 23;
inline constexpr int kFacOperationCol = 24;  // the first of the rating columns
inline constexpr int kFacExtCondCol = 25;
inline constexpr int kFacIntCondCol = 26;
inline constexpr int kFacRating1Col = 27;  // ratings 1 to 5 in 27 to 31
inline constexpr int kFacRating4Col = 30;
inline constexpr int kFacRating5Col = 31;  // the last of the rating columns
inline constexpr int kFacHoursCol = 32;
inline constexpr int kFacCommentCol = 35;
inline constexpr int kFacAddressCol = 36;
inline constexpr int kFacLocTypeCol = 46;
inline constexpr int kFacAgeCol = 47;
inline constexpr int kFacRemodelCol = 48;
inline constexpr int kFacQxcCol = 49;
inline constexpr int kFacStoreClassCol = 50;
inline constexpr int kFacClosedCol = 51;
inline constexpr int kFacIndexCol = 52;
inline constexpr int kFacIpaDiffCol = 53;
inline constexpr int kFacHiLiteCol = 54;
inline constexpr int kFacFixedCols = 54;

// The area column a facility's size follows: the sales area under size basis 1, else the total area.
constexpr int FacSizeSourceCol(int16_t sizeBasis) { return sizeBasis == 1 ? kFacSalesAreaCol : kFacTotalAreaCol; }

using FacColumn = GridColumn<FacilityRec, FacilityText>;

namespace fac_columns_detail {

using F = ColumnFormat;
using R = FacilityRec;
using T = FacilityText;
template <auto M>
constexpr ColumnField<FacilityRec, FacilityText> Field = FieldOf<M, FacilityRec, FacilityText>();
constexpr F kWhole = F::Number(0, true, 0, 999999999);
constexpr F kArea = F::Number(0, true, 0, 999999);
constexpr F kShare = F::Number(2, false, 0, 100);
constexpr F kRating = F::Following(F::Rule::Rating);
constexpr F kAddress = F::Text(32);
constexpr ColumnBand kDark = ColumnBand::Computed;
constexpr ColumnBand kLight = ColumnBand::Light;

}  // namespace fac_columns_detail

// Headings left empty are set by SetUpFacGrid from the settings (area unit, vocabulary, ratings
// kind). The key, the IPA pair, the cross street, the comment, size, closed flag and index are read
// and written by the grid's own code: they repair, split or carry more than one field.
inline constexpr std::array<FacColumn, kFacFixedCols> kFacColumns = [] {
  using namespace fac_columns_detail;
  return std::array<FacColumn, kFacFixedCols>{{
      {kFacKeyCol, "key", F::Number(2, false, 0, 99999.99)},
      {kFacNameCol, "name", F::Text(16), false, false, ColumnBand::None, 1, Field<&R::Name>},
      {kFacObsVolCol, "obs vol", kWhole, false, false, ColumnBand::None, 1, Field<&R::ObservedVolume>},
      {kFacObsPerAreaCol, "", F::Number(2, false, 0, 999.99), true, true, kDark},
      {kFacCalcVolCol, "calc vol", kWhole, true, true, kLight},
      {kFacCalcPerAreaCol, "", F::Number(2, false, 0, 999.99), true, true, kDark},
      {kFacTaDifCol, "ta dif", kWhole, true, true, kLight},
      {kFacSizeCol, "", kArea, true, true, kDark},
      {kFacDrawCol, "", F::Number(0, false, 1, 99), false, false, ColumnBand::None, 1, Field<&R::DrawPct>},
      {kFacImageCol, "", F::Number(2, false, 0, 1000), false, false, kDark, 1, Field<&R::Image>},
      {kFacRankCol, "", kArea, false, true, kDark},
      {kFacIpaCol, "", kArea, false, true},
      {kFacCurveCol, "", F::Number(2, false, kCurveBounds.min, kCurveBounds.max), false, false, ColumnBand::None, 1,
       Field<&R::Curve>},
      {kFacRadiusCol, "radius", F::Number(2, false, kRadiusBounds.min, kRadiusBounds.max), false, false,
       ColumnBand::None, 1, Field<&R::Radius>},
      {kFacMktShrCol, "mktshr", kShare, true, true, kDark},
      {kFacPctFacVolCol, "%facvol", kShare, true, true, kDark},
      {kFacLongitudeCol, "longitude", F::Following(F::Rule::Longitude), false, false, ColumnBand::None, 1,
       Field<&R::X>},
      {kFacLatitudeCol, "latitude", F::Following(F::Rule::Latitude), false, false, ColumnBand::None, 1, Field<&R::Y>},
      {kFacSalesAreaCol, "sales_area", kArea, false, false, ColumnBand::None, 1, Field<&R::SalesArea>},
      {kFacTotalAreaCol, "total_area", kArea, false, false, ColumnBand::None, 1, Field<&R::TotalArea>},
      {kFacCrossStreetCol, "cross street", kAddress},
      {kFacParkingCol, "parking", F::Number(0, true, 0, 10000), false, false, ColumnBand::None, 1, Field<&R::Parking>},
      {kFacCheckoutsCol, "checkouts", F::Number(0, false, 0, 100), false, false, ColumnBand::None, 1,
       Field<&R::Checkouts>},
      {kFacOperationCol, "operation", kRating, false, false, ColumnBand::None, 1, Field<&R::Operation>},
      {kFacExtCondCol, "ext cond", kRating, false, false, ColumnBand::None, 1, Field<&R::ExteriorCondition>},
      {kFacIntCondCol, "int cond", kRating, false, false, ColumnBand::None, 1, Field<&R::InteriorCondition>},
      {kFacRating1Col, "", kRating, false, false, ColumnBand::None, 1, Field<&R::Rating1>},
      {kFacRating1Col + 1, "", kRating, false, false, ColumnBand::None, 1, Field<&R::Rating2>},
      {kFacRating1Col + 2, "", kRating, false, false, ColumnBand::None, 1, Field<&R::Rating3>},
      {kFacRating4Col, "", kRating, false, false, ColumnBand::None, 1, Field<&R::Rating4>},
      {kFacRating5Col, "", kRating, false, false, ColumnBand::None, 1, Field<&R::Rating5>},
      {kFacHoursCol, "hours", kAddress, false, false, ColumnBand::None, 1, Field<&R::Hours>},
      {kFacHoursCol + 1, "adjacent retail 1", kAddress, false, false, ColumnBand::None, 1, Field<&R::AdjacentRetail1>},
      {kFacHoursCol + 2, "adjacent retail 2", kAddress, false, false, ColumnBand::None, 1, Field<&R::AdjacentRetail2>},
      {kFacCommentCol, "comment", F::Text(22)},
      {kFacAddressCol, "address", F::Text(30), false, false, ColumnBand::None, 1, Field<&T::Address>},
      {kFacAddressCol + 1, "quadrant", F::Text(2), false, false, ColumnBand::None, 1, Field<&T::Quadrant>},
      {kFacAddressCol + 2, "city", F::Text(25), false, false, ColumnBand::None, 1, Field<&T::City>},
      {kFacAddressCol + 3, "state", F::Text(2), false, false, ColumnBand::None, 1, Field<&T::State>},
      {kFacAddressCol + 4, "zipcode", F::Text(10), false, false, ColumnBand::None, 1, Field<&T::Zip>},
      {kFacAddressCol + 5, "phone", F::Text(12), false, false, ColumnBand::None, 1, Field<&T::Phone>},
      {kFacAddressCol + 6, "center name", F::Text(25), false, false, ColumnBand::None, 1, Field<&T::CenterName>},
      {kFacAddressCol + 7, "supplier", F::Text(20), false, false, ColumnBand::None, 1, Field<&T::Supplier>},
      {kFacAddressCol + 8, "chain", F::Text(16), false, false, ColumnBand::None, 1, Field<&T::Chain>},
      {kFacAddressCol + 9, "facil type", F::Text(5), false, false, ColumnBand::None, 1, Field<&T::FacilityType>},
      {kFacLocTypeCol, "loc type", F::Text(5), false, false, ColumnBand::None, 1, Field<&T::LocationType>},
      {kFacAgeCol, "facil age", F::Number(0, false, 0, 100), false, false, ColumnBand::None, 1, Field<&T::Age>},
      {kFacRemodelCol, "remodel yr", F::Number(0, false, 0, 2100), false, false, ColumnBand::None, 1,
       Field<&T::RemodelYear>},
      {kFacQxcCol, "QXC_ID", F::Text(10), false, false, ColumnBand::None, 1, Field<&T::QxcId>},
      {kFacStoreClassCol, "1-Std 2-Mkt 3-Spcl", F::Number(0, false, 1, 3), false, false, ColumnBand::None, 1,
       Field<&R::StoreClass>},
      {kFacClosedCol, "closed", F::Number(0, false, 0, 1)},
      {kFacIndexCol, "Sort",
       F::Number(0, false, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max())},
      {kFacIpaDiffCol, "IPA DIff",
       F::Number(0, false, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max())},
      {kFacHiLiteCol, "hi-lite", F::Number(0, false, 0, 1), false, false, ColumnBand::None, 1, Field<&R::HiLite>},
  }};
}();

static_assert(InColumnOrder(kFacColumns));

constexpr bool IsComputedFacColumn(int c) { return IsComputedColumn(kFacColumns, c); }

}  // namespace tavri
