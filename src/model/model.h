// The model in memory: header, records, side arrays, groups, history, forecasts and lifestyle
// tables.
//
// The sized arrays are numbered 1..their maximum in the header (RedimModel sizes them); the
// header's counts say how many leading elements are in use. The fixed tables (group definitions,
// history, forecasts) are not sized; the model reader overwrites them.
#pragma once

#include <cstdint>
#include <string>

#include "base/array1.h"
#include "base/arrays.h"
#include "base/codec.h"
#include "model/lifestyle.h"
#include "model/lifestyle_weights.h"
#include "model/model_header.h"
#include "model/model_records.h"
#include "model/system_file.h"

namespace tavri {

inline constexpr size_t kGroupDefCount = 75;
inline constexpr size_t kGroupDefWidth = 500;
inline constexpr size_t kHistoryLines = 32;
inline constexpr size_t kHistoryWidth = 64;
inline constexpr size_t kMaxForecasts = 20;
inline constexpr size_t kExtraColumns = 10;
inline constexpr size_t kExtraColumnNameWidth = 12;

struct Model {
  ModelHeader Header;

  // Per facility, 1..MaxFacilities.
  Vec1<FacilityRec> Facilities;
  Vec1<FacilityText> FacilityTexts;
  Vec1<int16_t> FacilityOrder;  // facility shown in each grid row while the grid is sorted
  Vec1<float> FacilitySize;     // size used in the pull: SalesArea or TotalArea by SizeBasis
  Vec1<FixedText<kCrossStreetWidth>> CrossStreet;
  Vec1<bool> SisterMember;
  Vec1<bool> ClosedFlag;                  // stored in the file as negated areas
  Vec1<float> FacilityScratch;            // working value of the market-share display
  LifestyleWeightArray LifestyleWeights;  // (first, second, facility)

  // Per sector, 1..MaxSectors.
  Vec1<SectorRec> Sectors;
  Vec1<SectorDemo> SectorDemos;
  Vec1<tavri::ExtraSecCols> ExtraSecCols;
  Vec1<int16_t> SectorOrder;
  Vec1<float> SectorScratch;      // working value of the market-share display
  Vec1<int16_t> SectorShowFlags;  // selection marks or thematic classes of the map displays

  Vec1<BarrierRec> Barriers;          // 1..MaxBarriers
  Vec1<OverrideRec> CurveOverrides;   // 1..MaxCurveOverrides
  Vec1<OverrideRec> ImageOverrides;   // 1..MaxImageOverrides
  Vec1<OverrideRec> RadiusOverrides;  // 1..MaxRadiusOverrides
  Vec1<SurveyRec> Surveys;            // 1..MaxSurveys
  Vec1<SisterPair> SisterPairs;       // 1..MaxSisterPairs
  Vec1<BarrierRec> SisterBarriers;    // one per sister pair, same index
  Vec1<SiteEval> SiteEvals;           // 1..MaxSites

  // Fixed tables. A definition never set holds NULs.
  Array1<FixedText<kGroupDefWidth>, kGroupDefCount> FacilityGroupDefs;
  Array1<FixedText<kGroupDefWidth>, kGroupDefCount> SectorGroupDefs;
  Array1<FixedText<kHistoryWidth>, kHistoryLines> ModelHistory;
  Array1<ForecastStrategy, kMaxForecasts> Forecasts;
  int16_t ForecastCount = 0;
  Array1<FixedText<kExtraColumnNameWidth>, kExtraColumns> ExtraSecColNames;

  // Scheme, dimensions, code tables, segment names and each sector's segment index.
  LifestyleState Lifestyle;
};

// The system file of defaults in use: its header, settings and where it lies.
struct SystemFile {
  ModelHeader SysHeader;  // the defaults; kept apart from the model's header
  tavri::SysSettings SysSettings;
  std::string SysFilePath;
  std::string SysFolder;         // with a trailing "/"
  std::string ForecastFilePath;  // SysFolder followed by "fcst.txt"
};

}  // namespace tavri
