// The facility grid's columns: one row a column, in column order, from the key (1) to the
// hidden highlight flag (54); the lifestyle weight columns follow from 55 as the lifestyle scheme
// places them (FacilityWeightColumn). Whatever reads or writes a facility cell names its column
// here.
#pragma once

#include <array>

#include "grids/grid_columns.h"
#include "model/field_facts.h"
#include "model/model_records.h"

namespace tavri {

// Numbers the fixed columns of the facility grid and describes each one in a compile-time table of
// heading, format, limits, record field and locking. The constants are shared with code outside
// the table: the calculation fill writes its results through them and sizes the columns from
// kFacObsPerAreaCol to kFacPctFacVolCol as one run. A row's place in kFacColumns has to agree with
// its number, which the assertion after the table checks during compilation. Inserting a column
// therefore means renumbering the constants behind it, moving its row and raising kFacFixedCols
// together.
inline constexpr int kFacKeyCol = 1;
inline constexpr int kFacNameCol = 2;
inline constexpr int kFacObsVolCol = 3;
// Also the start of the width loops in fac_calc_cols.cpp, which run on to kFacPctFacVolCol and so
// resize the editable columns in between as well.
inline constexpr int kFacObsPerAreaCol = 4;  // a formula: observed volume over size
// Calculated volume scaled up by the draw: a volume of 500 at a draw of 80 gives 500 / 80 * 100 =
// 625. By the Tactics figures a store of class 2 adds the undrawn part of its observed volume
// instead: with 1000 observed, 20 / 100 * 1000 + 500 = 700.
inline constexpr int kFacCalcVolCol = 5;
// Divides the scaled figure of column 5, not the raw volume: 625 over a size of 250 shows 2.5.
inline constexpr int kFacCalcPerAreaCol = 6;
// The raw calculated volume less the drawn part of the observed one: 500 against 400 observed at a
// draw of 80 gives 500 - 320 = 180.
inline constexpr int kFacTaDifCol = 7;
// Locked in the table, because the size follows one of the two area columns; FacSizeSourceCol
// tells which.
inline constexpr int kFacSizeCol = 8;
// Held as a percentage, 80 and not 0.8; the calculation columns divide by 100 themselves.
inline constexpr int kFacDrawCol = 9;
inline constexpr int kFacImageCol = 10;
inline constexpr int kFacRankCol = 11;
inline constexpr int kFacIpaCol = 12;
inline constexpr int kFacCurveCol = 13;
inline constexpr int kFacRadiusCol = 14;
// Uses the raw calculated volume over the market potential, so 500 of 20000 shows 2.5.
inline constexpr int kFacMktShrCol = 15;
// The source depends on the model kind: the facility's part of the observed total normally, its
// part of the summed column 5 figures in Tactics. The Tactics share needs a second pass over the
// rows, since the sum is known only after the first.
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
// Ratings 2 and 3 have no constants of their own; the table reaches them as this column plus 1 and
// plus 2, so the run up to kFacRating4Col must stay unbroken.
inline constexpr int kFacRating1Col = 27;  // ratings 1 to 5 in 27 to 31
inline constexpr int kFacRating4Col = 30;
inline constexpr int kFacRating5Col = 31;  // the last of the rating columns
// The two adjacent retail columns follow at plus 1 and plus 2, which fills the gap before
// kFacCommentCol.
inline constexpr int kFacHoursCol = 32;
inline constexpr int kFacCommentCol = 35;
// Starts a run of ten columns placed by offset, up to plus 9 for the facility type at 45;
// kFacLocTypeCol must come directly after it.
inline constexpr int kFacAddressCol = 36;
inline constexpr int kFacLocTypeCol = 46;
inline constexpr int kFacAgeCol = 47;
inline constexpr int kFacRemodelCol = 48;
inline constexpr int kFacQxcCol = 49;
// kStoreClassTipCol in edit_cycle.h repeats this number as a literal of its own, so the two have
// to change together or the heading tip lands on another column.
inline constexpr int kFacStoreClassCol = 50;
inline constexpr int kFacClosedCol = 51;
inline constexpr int kFacIndexCol = 52;
inline constexpr int kFacIpaDiffCol = 53;
inline constexpr int kFacHiLiteCol = 54;
// Sizes the table, so a row beyond this count does not compile.
inline constexpr int kFacFixedCols = 54;

// The area column a facility's size follows: the sales area under size basis 1, else the total area.
constexpr int FacSizeSourceCol(int16_t sizeBasis) { return sizeBasis == 1 ? kFacSalesAreaCol : kFacTotalAreaCol; }

using FacColumn = GridColumn<FacilityRec, FacilityText>;

namespace fac_columns_detail {

using F = ColumnFormat;
using R = FacilityRec;
using T = FacilityText;
// Takes a pointer to a member of either record, so Field<&R::Radius> and Field<&T::City> give the
// same type and can stand in one table.
template <auto M>
constexpr ColumnField<FacilityRec, FacilityText> Field = FieldOf<M, FacilityRec, FacilityText>();
// A reference and not a copy: the rows keep the addresses of its members, which must be those of
// the lasting kFacilityFacts object.
inline constexpr const FacilityFieldFacts& K = kFacilityFacts;
constexpr F kWhole = F::Number(0, true);
constexpr F kTwo = F::Number(2, false);
constexpr F kRating = F::Following(F::Rule::Rating);
constexpr F kAddress = F::Text(32);
// The results of the calculation show numbers and take none: their formats are the grid's own.
constexpr F kResult = F::Number(0, true, 0, 999999999);
// Carries its own limits because columns 4 and 6 have no facts to take them from.
constexpr F kPerArea = F::Number(2, false, 0, 999.99);
// The shares are written already multiplied by 100, so a quarter arrives as 25.
constexpr F kShare = F::Number(2, false, 0, 100);
// The lower bound is minus max because min() of a double is its smallest positive normal value and
// would shut out zero and negative numbers.
constexpr F kAnyWhole = F::Number(0, false, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
// The band is independent of .computed and .locked: the image column has this band and still takes
// entries.
constexpr ColumnBand kDark = ColumnBand::Computed;
constexpr ColumnBand kLight = ColumnBand::Light;

}  // namespace fac_columns_detail

// Headings left empty are set by SetUpFacGrid from the settings (area unit, vocabulary, ratings
// kind). The key, the IPA pair, the cross street, the comment, size, closed flag and index are read
// and written by the grid's own code: they repair, split or carry more than one field.
// One column a row or two, its fields named: laid out a field a line, the table would not read.
// clang-format off
inline constexpr std::array<FacColumn, kFacFixedCols> kFacColumns = [] {
  using namespace fac_columns_detail;
  // Members a row leaves out keep their defaults, so a row without .field is bound to no record
  // member here. The whole expression runs at compile time, and helpers used in it must be
  // constexpr. The using directive sits inside the lambda to keep one-letter names such as F and K
  // out of the namespace.
  return WithFieldFacts(std::array<FacColumn, kFacFixedCols>{{
      {.col = kFacKeyCol, .heading = "key", .format = kTwo, .facts = &K.MapKey},
      {.col = kFacNameCol, .heading = "name", .format = F::Text(16), .field = Field<&R::Name>},
      {.col = kFacObsVolCol, .heading = "obs vol", .format = kWhole, .facts = &K.ObservedVolume,
       .field = Field<&R::ObservedVolume>},
      {.col = kFacObsPerAreaCol, .format = kPerArea, .computed = true, .locked = true, .band = kDark},
      {.col = kFacCalcVolCol, .heading = "calc vol", .format = kResult, .computed = true, .locked = true,
       .band = kLight},
      {.col = kFacCalcPerAreaCol, .format = kPerArea, .computed = true, .locked = true, .band = kDark},
      {.col = kFacTaDifCol, .heading = "ta dif", .format = kResult, .computed = true, .locked = true, .band = kLight},
      {.col = kFacSizeCol, .format = kWhole, .facts = &K.Size, .computed = true, .locked = true, .band = kDark},
      {.col = kFacDrawCol, .format = F::Number(0, false), .facts = &K.DrawPct, .field = Field<&R::DrawPct>},
      {.col = kFacImageCol, .format = kTwo, .facts = &K.Image, .field = Field<&R::Image>, .band = kDark},
      {.col = kFacRankCol, .format = kWhole, .facts = &K.ImageRank, .locked = true, .band = kDark},
      {.col = kFacIpaCol, .format = kWhole, .facts = &K.IpaRank, .locked = true},
      {.col = kFacCurveCol, .format = kTwo, .facts = &K.Curve, .field = Field<&R::Curve>},
      {.col = kFacRadiusCol, .heading = "radius", .format = kTwo, .facts = &K.Radius, .field = Field<&R::Radius>},
      {.col = kFacMktShrCol, .heading = "mktshr", .format = kShare, .computed = true, .locked = true, .band = kDark},
      {.col = kFacPctFacVolCol, .heading = "%facvol", .format = kShare, .computed = true, .locked = true,
       .band = kDark},
      {.col = kFacLongitudeCol, .heading = "longitude", .format = F::Following(F::Rule::Longitude), .facts = &K.X,
       .field = Field<&R::X>},
      {.col = kFacLatitudeCol, .heading = "latitude", .format = F::Following(F::Rule::Latitude), .facts = &K.Y,
       .field = Field<&R::Y>},
      {.col = kFacSalesAreaCol, .heading = "sales_area", .format = kWhole, .facts = &K.SalesArea,
       .field = Field<&R::SalesArea>},
      {.col = kFacTotalAreaCol, .heading = "total_area", .format = kWhole, .facts = &K.TotalArea,
       .field = Field<&R::TotalArea>},
      {.col = kFacCrossStreetCol, .heading = "cross street", .format = kAddress},
      {.col = kFacParkingCol, .heading = "parking", .format = kWhole, .facts = &K.Parking,
       .field = Field<&R::Parking>},
      {.col = kFacCheckoutsCol, .heading = "checkouts", .format = F::Number(0, false), .facts = &K.Checkouts,
       .field = Field<&R::Checkouts>},
      {.col = kFacOperationCol, .heading = "operation", .format = kRating, .facts = &K.Rating,
       .field = Field<&R::Operation>},
      {.col = kFacExtCondCol, .heading = "ext cond", .format = kRating, .facts = &K.Rating,
       .field = Field<&R::ExteriorCondition>},
      {.col = kFacIntCondCol, .heading = "int cond", .format = kRating, .facts = &K.Rating,
       .field = Field<&R::InteriorCondition>},
      {.col = kFacRating1Col, .format = kRating, .facts = &K.Rating, .field = Field<&R::Rating1>},
      {.col = kFacRating1Col + 1, .format = kRating, .facts = &K.Rating, .field = Field<&R::Rating2>},
      {.col = kFacRating1Col + 2, .format = kRating, .facts = &K.Rating, .field = Field<&R::Rating3>},
      {.col = kFacRating4Col, .format = kRating, .facts = &K.Rating, .field = Field<&R::Rating4>},
      {.col = kFacRating5Col, .format = kRating, .facts = &K.Rating, .field = Field<&R::Rating5>},
      {.col = kFacHoursCol, .heading = "hours", .format = kAddress, .field = Field<&R::Hours>},
      {.col = kFacHoursCol + 1, .heading = "adjacent retail 1", .format = kAddress,
       .field = Field<&R::AdjacentRetail1>},
      {.col = kFacHoursCol + 2, .heading = "adjacent retail 2", .format = kAddress,
       .field = Field<&R::AdjacentRetail2>},
      {.col = kFacCommentCol, .heading = "comment", .format = F::Text(22)},
      {.col = kFacAddressCol, .heading = "address", .format = F::Text(30), .field = Field<&T::Address>},
      {.col = kFacAddressCol + 1, .heading = "quadrant", .format = F::Text(2), .field = Field<&T::Quadrant>},
      {.col = kFacAddressCol + 2, .heading = "city", .format = F::Text(25), .field = Field<&T::City>},
      {.col = kFacAddressCol + 3, .heading = "state", .format = F::Text(2), .field = Field<&T::State>},
      {.col = kFacAddressCol + 4, .heading = "zipcode", .format = F::Text(10), .field = Field<&T::Zip>},
      {.col = kFacAddressCol + 5, .heading = "phone", .format = F::Text(12), .field = Field<&T::Phone>},
      {.col = kFacAddressCol + 6, .heading = "center name", .format = F::Text(25), .field = Field<&T::CenterName>},
      {.col = kFacAddressCol + 7, .heading = "supplier", .format = F::Text(20), .field = Field<&T::Supplier>},
      {.col = kFacAddressCol + 8, .heading = "chain", .format = F::Text(16), .field = Field<&T::Chain>},
      {.col = kFacAddressCol + 9, .heading = "facil type", .format = F::Text(5), .field = Field<&T::FacilityType>},
      {.col = kFacLocTypeCol, .heading = "loc type", .format = F::Text(5), .field = Field<&T::LocationType>},
      {.col = kFacAgeCol, .heading = "facil age", .format = F::Number(0, false), .facts = &K.Age,
       .field = Field<&T::Age>},
      {.col = kFacRemodelCol, .heading = "remodel yr", .format = F::Number(0, false), .facts = &K.RemodelYear,
       .field = Field<&T::RemodelYear>},
      {.col = kFacQxcCol, .heading = "QXC_ID", .format = F::Text(10), .field = Field<&T::QxcId>},
      {.col = kFacStoreClassCol, .heading = "1-Std 2-Mkt 3-Spcl", .format = F::Number(0, false),
       .facts = &K.StoreClass, .field = Field<&R::StoreClass>},
      {.col = kFacClosedCol, .heading = "closed", .format = F::Number(0, false), .facts = &K.Closed},
      {.col = kFacIndexCol, .heading = "Sort", .format = kAnyWhole},
      {.col = kFacIpaDiffCol, .heading = "IPA DIff", .format = kAnyWhole},
      {.col = kFacHiLiteCol, .heading = "hi-lite", .format = F::Number(0, false), .facts = &K.HiLite,
       .field = Field<&R::HiLite>},
  }});
}();
// clang-format on

static_assert(InColumnOrder(kFacColumns));

// Goes by the table, where columns 4 to 8, 15 and 16 are marked computed. The two rank columns, 11
// and 12, are locked without that mark, so this is no test for whether a cell can be edited.
constexpr bool IsComputedFacColumn(int c) { return IsComputedColumn(kFacColumns, c); }

}  // namespace tavri
