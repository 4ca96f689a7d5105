// The facts of the record fields that a value must meet whatever way it comes in: its bounds,
// whether it is a whole number, whether it may be left empty or be zero, the records a key must
// name, and what a write of it makes stale. One table a record kind, one named row a field.
//
// Design note: these rows are the only place such a fact is written. The grids' column tables
// (grids/fac_columns.h, grids/sec_columns.h, the smaller grids' rules in grids/column_rules.cpp)
// point each column at its field's row and take their bounds from it, and the calculation
// commands, the imports and the windows that write a field ask the same row (or the column rule
// built from it), so a value one door refuses no other door stores. A new field is a row here and
// a `.facts` on its column.
#pragma once

#include <cstdint>

#include "model/field_bounds.h"

namespace tavri {

// What a write of a field makes stale.
struct FieldChange {
  bool rows = false;  // keys: FacRowsChanged / SecRowsChanged
  bool distances = false;
  bool pull = false;
  bool market = false;
  bool curPop = false;
  bool asksSurvey = false;  // the facility's draw: its first survey may be rescaled to it
  // The flags follow the model: the grid's store clears them when it takes the rows, so a row the
  // store refuses leaves the results of the model as they were.
  bool atStore = false;

  friend bool operator==(const FieldChange&, const FieldChange&) = default;
};

// When a field's change applies.
enum class ChangeWhen : uint8_t {
  Always,
  InTactics,    // the sector's later populations and its limit: the current population follows them
  AsSizeBasis,  // a facility's area, while it is the area of the size basis
};

// What a key field's value must name.
enum class KeyRule : uint8_t { None, Facility, Sector, FacilityOrGroup, SectorOrGroup };

// Whether a field may be zero.
enum class ZeroRule : uint8_t {
  Taken,
  AtStore,           // the store, and a dialog writing the model, refuse a zero
  AtStoreInTactics,  // the same in Tactics only
  AtStoreAsSize,     // the same for the area of the store's size basis
  Refused,           // every door refuses a value not above kZeroFloor, an empty one too
};

// A value at or below it counts as zero for a field that may not be zero.
inline constexpr double kZeroFloor = 0.0001;

struct FieldFacts {
  FieldBounds bounds = {};
  bool whole = false;       // a count or a code: 1.5 is refused, not rounded
  bool mayBeEmpty = false;  // an emptied entry is taken (a weight: the even one)
  ZeroRule zero = ZeroRule::Taken;
  KeyRule key = KeyRule::None;
  FieldChange change = {};
  ChangeWhen when = ChangeWhen::Always;
};

namespace field_facts_detail {

inline constexpr FieldBounds kAreaBounds{0, 999999};
inline constexpr FieldBounds kPopBounds{0, 32767};
inline constexpr FieldBounds kFlagBounds{0, 1};
inline constexpr FieldChange kMoves{.distances = true};
inline constexpr FieldChange kPulls{.pull = true};
inline constexpr FieldChange kMarket{.market = true};
inline constexpr FieldChange kMovesAtStore{.distances = true, .atStore = true};

}  // namespace field_facts_detail

// A facility: FacilityRec, FacilityText, its size and its lifestyle weights. Ratings follow the
// ratings scale and coordinates the coordinate decimals: they carry no bounds here.
struct FacilityFieldFacts {
  FieldFacts MapKey, ObservedVolume, Size, DrawPct, Image, ImageRank, IpaRank, Curve, Radius, X, Y, SalesArea,
      TotalArea, Parking, Checkouts, Rating, Age, RemodelYear, StoreClass, Closed, HiLite, LifestyleWeight;
};

inline constexpr FacilityFieldFacts kFacilityFacts = [] {
  using namespace field_facts_detail;
  return FacilityFieldFacts{
      .MapKey = {.bounds = kKeyBounds, .change = {.rows = true, .distances = true, .pull = true}},
      .ObservedVolume = {.bounds = {0, 999999999}},
      // The program's, from the area of the size basis; the pull reads it.
      .Size = {.bounds = kAreaBounds, .change = kPulls},
      .DrawPct = {.bounds = {1, 99}, .zero = ZeroRule::AtStore, .change = {.market = true, .asksSurvey = true}},
      .Image = {.bounds = kImageBounds, .zero = ZeroRule::AtStoreInTactics, .change = kPulls},
      .ImageRank = {.bounds = kAreaBounds},
      .IpaRank = {.bounds = kAreaBounds},
      .Curve = {.bounds = kCurveBounds, .zero = ZeroRule::AtStore, .change = kPulls},
      .Radius = {.bounds = kRadiusBounds, .change = kPulls},
      .X = {.zero = ZeroRule::AtStore, .change = kMoves},
      .Y = {.zero = ZeroRule::AtStore, .change = kMoves},
      .SalesArea = {.bounds = kAreaBounds,
                    .zero = ZeroRule::AtStoreAsSize,
                    .change = kPulls,
                    .when = ChangeWhen::AsSizeBasis},
      .TotalArea = {.bounds = kAreaBounds,
                    .zero = ZeroRule::AtStoreAsSize,
                    .change = kPulls,
                    .when = ChangeWhen::AsSizeBasis},
      .Parking = {.bounds = {0, 10000}},
      .Checkouts = {.bounds = {0, 100}},
      .Rating = {},
      .Age = {.bounds = {0, 100}},
      .RemodelYear = {.bounds = {0, 2100}},
      .StoreClass = {.bounds = {1, 3}},
      // Closing a facility by its flag is the Close/Open command's change: the sister barriers, the
      // total pull and the market all count open facilities only.
      .Closed = {.bounds = kFlagBounds, .change = {.distances = true, .pull = true, .market = true}},
      .HiLite = {.bounds = kFlagBounds},
      // The model keeps a weight as a whole number; an empty weight is the even one.
      .LifestyleWeight = {.bounds = kLifestyleWeightBounds, .whole = true, .mayBeEmpty = true, .change = kPulls},
  };
}();

// A sector: SectorRec, SectorDemo and its extra values. The percentages share one row.
struct SectorFieldFacts {
  FieldFacts MapKey, CensusTract, CensusPop, BasePop, CurrentPop, SecondPop, ThirdPop, Pce, FloatPct, FixedFloat,
      Radius, HouseholdSize, MedianIncome, Percentage, PopLimit, Area, NatProp, HiLite, X, Y, LifestyleCode, ExtraValue;
};

inline constexpr SectorFieldFacts kSectorFacts = [] {
  using namespace field_facts_detail;
  // The current population is the base population in Balance and follows all four in Tactics.
  constexpr FieldFacts kLaterPop{
      .bounds = kPopBounds, .change = {.market = true, .curPop = true}, .when = ChangeWhen::InTactics};
  return SectorFieldFacts{
      .MapKey = {.bounds = kKeyBounds, .change = {.rows = true, .distances = true}},
      .CensusTract = {.bounds = kCensusTractBounds},
      .CensusPop = {.bounds = kPopBounds},
      .BasePop = {.bounds = kPopBounds, .change = {.market = true, .curPop = true}},
      .CurrentPop = {.bounds = kPopBounds},
      .SecondPop = kLaterPop,
      .ThirdPop = kLaterPop,
      .Pce = {.bounds = {0, 9999.99}, .zero = ZeroRule::Refused, .change = kMarket},
      .FloatPct = {.bounds = {0, 100}, .change = kMarket},
      .FixedFloat = {},
      .Radius = {.bounds = kRadiusBounds, .change = kPulls},
      .HouseholdSize = {.bounds = {0, 10}},
      .MedianIncome = {.bounds = {0, 1000000}},
      .Percentage = {.bounds = {0, 100}},
      .PopLimit = kLaterPop,
      .Area = {.bounds = {0, 100}},
      .NatProp = {.bounds = {0, 999.999}},
      .HiLite = {.bounds = kFlagBounds},
      .X = {.zero = ZeroRule::AtStore, .change = kMoves},
      .Y = {.zero = ZeroRule::AtStore, .change = kMoves},
      .LifestyleCode = {.change = kPulls},
      .ExtraValue = {.bounds = {-99999999999.0, 99999999999.0}},
  };
}();

// A barrier (BarrierRec): its end points, side point and crossing points share the Point row. A
// barrier moves the distances once the barrier store takes the rows.
struct BarrierFieldFacts {
  FieldFacts BarrierKey, Point, Weight, CrossCount, Description;
};

inline constexpr BarrierFieldFacts kBarrierFacts = [] {
  using namespace field_facts_detail;
  return BarrierFieldFacts{
      .BarrierKey = {.bounds = kKeyBounds, .change = kMovesAtStore},
      .Point = {.change = kMovesAtStore},
      .Weight = {.bounds = {0, 10}, .change = kMovesAtStore},
      .CrossCount = {.bounds = {0, 10}, .whole = true, .change = kMovesAtStore},
      .Description = {.mayBeEmpty = true},
  };
}();

// An override (OverrideRec) of the curve, image or radius of a facility (or group) in a sector
// (or group): its value is the overridden field's.
struct OverrideFieldFacts {
  FieldFacts FacilityKey, SectorKey, CurveValue, ImageValue, RadiusValue;
};

inline constexpr OverrideFieldFacts kOverrideFacts = [] {
  using namespace field_facts_detail;
  return OverrideFieldFacts{
      .FacilityKey = {.key = KeyRule::FacilityOrGroup, .change = kPulls},
      .SectorKey = {.key = KeyRule::SectorOrGroup, .change = kPulls},
      .CurveValue = {.bounds = kCurveBounds, .change = kPulls},
      .ImageValue = {.bounds = kImageBounds, .change = kPulls},
      // An override of 0 would read as none: the least radius is 0.1.
      .RadiusValue = {.bounds = {0.1, kRadiusBounds.max}, .change = kPulls},
  };
}();

// A sister pair (SisterPair); a pair moves the distances once the sister store takes the rows.
struct SisterFieldFacts {
  FieldFacts PairKey, FacilityKey, Strength;
};

inline constexpr SisterFieldFacts kSisterFacts = [] {
  using namespace field_facts_detail;
  return SisterFieldFacts{
      // A pair id of 0 would end the pairs when the model is read again: the id starts at 0.01.
      .PairKey = {.bounds = {0.01, kKeyBounds.max}, .change = kMovesAtStore},
      .FacilityKey = {.bounds = kKeyBounds, .mayBeEmpty = true, .key = KeyRule::Facility, .change = kMovesAtStore},
      .Strength = {.bounds = kSisterStrengthBounds, .change = kMovesAtStore},
  };
}();

// A survey row (SurveyRow) and the total the survey grid shows beside it. The survey store would
// read an emptied count or dot value as 0: both are required.
struct SurveyFieldFacts {
  FieldFacts SectorKey, Customers, AvgPurchase, TotalPurchases;
};

inline constexpr SurveyFieldFacts kSurveyFacts{
    .SectorKey = {.bounds = kKeyBounds, .mayBeEmpty = true, .key = KeyRule::Sector},
    .Customers = {.bounds = {0, 99999}, .whole = true},  // a count of customers
    .AvgPurchase = {.bounds = {0, 9999999.99}},
    .TotalPurchases = {.bounds = {0, 9999999.99}},
};

// A forecast strategy (ForecastStrategy); its quarter and year-end factors share the Factor row.
struct ForecastFieldFacts {
  FieldFacts Name, ReportFormat, Years, Factor, CalcMethod, ShowPopTrend;
};

inline constexpr ForecastFieldFacts kForecastFacts{
    .Name = {.mayBeEmpty = true},
    .ReportFormat = {.bounds = {0, 1}, .whole = true},
    .Years = {.bounds = {0, 10}, .whole = true},
    .Factor = {.bounds = {0, 2}},
    .CalcMethod = {.bounds = {0, 2}, .whole = true},
    .ShowPopTrend = {.bounds = {0, 1}, .whole = true},
};

}  // namespace tavri
