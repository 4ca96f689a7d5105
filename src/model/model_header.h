// The model's header record: 1024 bytes at the start of every model file and record 1 of the
// system file.
//
// Every field keeps the bytes it was read with, the reserved ranges included, so a header read
// and written back is the same bytes whatever it held. Repairs belong to the readers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/array1.h"
#include "base/codec.h"
#include "base/records.h"

namespace tavri {

// What every save writes into FormatVersion and Release.
inline constexpr int16_t ProgramVersion = 9;
inline constexpr int16_t ProgramRelease = 3;

// Values of the header's unit and coordinate fields.
inline constexpr int16_t kDistanceKilometres = 0;
inline constexpr int16_t kDistanceMiles = 1;
inline constexpr int16_t kAreaSquareMetres = 0;
inline constexpr int16_t kAreaSquareFeet = 1;
inline constexpr int16_t kCoordinatesPlanar = 0;
inline constexpr int16_t kCoordinatesLatLong = 1;

struct ModelHeader {
  static constexpr size_t kSize = 1024;

  FixedText<26> Tag;  // column 10 "B" Balance or "T" Tactics
  int16_t FormatVersion = 0;
  int16_t MaxFacilities = 0;
  int16_t FacilityCount = 0;
  int16_t SiteCount = 0;
  int32_t SectorPosEcho = 0;
  int16_t MaxSectors = 0;
  int16_t SectorCount = 0;
  int32_t CheckValue = 0;
  int16_t MaxBarriers = 0;
  int16_t BarrierCount = 0;
  int32_t BarrierPos = 0;
  int16_t MaxCurveOverrides = 0;
  int16_t CurveOverrideCount = 0;
  int32_t CurveOverridePos = 0;
  int16_t MaxImageOverrides = 0;
  int16_t ImageOverrideCount = 0;
  int32_t ImageOverridePos = 0;
  int16_t MaxRadiusOverrides = 0;
  int16_t RadiusOverrideCount = 0;
  int32_t RadiusOverridePos = 0;
  int16_t MaxSurveys = 0;
  int16_t SurveyCount = 0;
  int32_t SurveyPos = 0;
  int32_t FacilityGroupPos = 0;
  int32_t SectorGroupPos = 0;
  int32_t GeneralGroupPos = 0;
  FixedText<22> ProjectNumber;
  FixedText<32> Location;
  FixedText<32> Analyst;
  FixedText<32> Client;
  int16_t FieldMonth = 0;  // 0 = January
  int16_t FieldYear = 0;
  int16_t CensusYear = 0;
  int16_t SecondPopYears = 0;
  int16_t ThirdPopYears = 0;
  int16_t DistanceUnit = 0;  // kDistanceKilometres, kDistanceMiles
  int16_t AreaUnit = 0;      // kAreaSquareMetres, kAreaSquareFeet
  int16_t SizeBasis = 0;     // 0 total area, 1 sales area
  std::array<uint8_t, 2> Reserved232{};
  float DistanceFactor = 0;
  float AreaFactor = 0;
  int16_t MaxFIPages = 0;
  float DefaultRadius = 0;
  float InflationPct = 0;
  float MapScale = 0;
  int16_t MonthsToMarket = 0;
  float HighImage = 0;
  float LowImage = 0;
  FixedText<8> ProgramDate;
  FixedText<8> SaveDate;
  int16_t LifestyleDim1 = 0;
  int16_t LifestyleDim2 = 0;
  int16_t LifestyleScheme = 0;
  int16_t ExtraColumnCount = 0;
  float FitTolerance = 0;
  FixedText<14> WriterName;
  std::array<uint8_t, 6> Reserved308{};
  int16_t RatingsScale = 0;
  int32_t OldTextsPos = 0;
  int32_t VolumesPos = 0;
  int32_t DistancesPos = 0;
  int32_t HistoryPos = 0;
  int16_t DistancesSaved = 0;
  std::array<uint8_t, 2> Reserved334{};
  int16_t VolumePeriod = 0;  // 0 weekly, 1 monthly, 2 annual
  int16_t DefaultStoreClass = 0;
  int16_t Coordinates = 0;  // kCoordinatesPlanar, kCoordinatesLatLong
  int32_t MarketVolume = 0;
  int16_t MaxSisterPairs = 0;
  int16_t SisterPairCount = 0;
  int32_t SisterPairPos = 0;
  int32_t SectorPos = 0;
  float RegionPce = 0;
  float RegionHouseholdSize = 0;
  float RegionHouseholdIncome = 0;
  int16_t Release = 0;
  int16_t RatingsKind = 0;
  int16_t VocabularySet = 0;
  int16_t MaxSites = 0;
  int16_t MaxPullDistance = 0;
  std::array<uint8_t, 2> Reserved380{};
  float LowVolume = 0;
  std::array<uint8_t, 12> Reserved386{};
  FixedText<66> MapFolder;
  int16_t SpareFlag = 0;
  int32_t FacilityPos = 0;
  int16_t PriceWeight = 0;
  int32_t SitePos = 0;
  std::array<uint8_t, 8> Reserved476{};
  Array1<int16_t, 7> LayerPresent;
  Array1<FixedText<66>, 7> LayerFiles;  // layer 7 is the sector-boundary drawing
  Array1<int16_t, 4> MarketNumbers;
  int16_t FacilityGroupCount = 0;
  int16_t SectorGroupCount = 0;
  Array1<int16_t, 5> IpaWeights;
  FixedText<4> FormatWord;  // "Vesk" in the current layout
  FixedText<38> Reserved986;

  friend bool operator==(const ModelHeader&, const ModelHeader&) = default;
};

// The record at r's base. Reading past the end raises kErrPastEnd.
void Decode(const RecordReader& r, ModelHeader& h);
void Encode(RecordWriter& w, const ModelHeader& h);

}  // namespace tavri
