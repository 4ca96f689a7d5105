// The model's records as the model file stores them, and their codecs.
//
// Each record keeps the bytes it was read with: texts as raw fixed-width bytes, reserved ranges
// as raw bytes and floats as their bit patterns, so that decoding and encoding give back the same
// bytes whatever a file held. The codecs change nothing; fix-ups belong to the readers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/array1.h"
#include "base/codec.h"
#include "base/records.h"
#include "model/model_header.h"

namespace tavri {

// One facility (array Facilities), in ascending map-key order.
struct FacilityRec {
  static constexpr size_t kSize = 266;

  int32_t MapKey = 0;  // shown key x 100
  float X = 0;
  float Y = 0;
  int32_t SalesArea = 0;  // the file holds both areas negated for a closed facility
  int32_t TotalArea = 0;
  float ObservedVolume = 0;
  float DrawPct = 0;
  float Image = 0;
  float Curve = 0;
  float Radius = 0;  // below 0.01 the header's DefaultRadius applies
  FixedText<16> Name;
  FixedText<22> CrossStreetHead;  // characters 1-22 of the cross street
  FixedText<6> IpaRankText;
  int16_t Parking = 0;
  int16_t InteriorCondition = 0;
  int16_t Checkouts = 0;
  FixedText<32> Hours;
  float Operation = 0;
  float ExteriorCondition = 0;
  float Rating1 = 0;
  float Rating2 = 0;
  float Rating3 = 0;
  float Rating5 = 0;  // stored before Rating4
  float Rating4 = 0;
  FixedText<32> AdjacentRetail1;
  FixedText<32> AdjacentRetail2;
  FixedText<32> Comment;  // 1-22 the comment, 23-32 characters 23-32 of the cross street
  std::array<uint8_t, 2> Reserved246{};
  int16_t StoreClass = 0;  // 1 standard, 2 market, 3 special; 0 counts as 1
  std::array<uint8_t, 4> Reserved250{};
  float BaseDraw = 0;
  int16_t HiLite = 0;
  std::array<uint8_t, 2> Reserved260{};
  int16_t ImageRank = 0;
  std::array<uint8_t, 2> Reserved264{};

  friend bool operator==(const FacilityRec&, const FacilityRec&) = default;
};

// The facility's address and trade data (array FacilityTexts, parallel to Facilities).
struct FacilityText {
  static constexpr size_t kSize = 166;

  FixedText<30> Address;
  FixedText<2> Quadrant;
  FixedText<25> City;
  FixedText<2> State;
  FixedText<10> Zip;
  FixedText<12> Phone;
  FixedText<25> CenterName;
  FixedText<20> Supplier;
  FixedText<16> Chain;
  FixedText<5> FacilityType;  // "PRICE" marks a price store
  FixedText<5> LocationType;
  int16_t Age = 0;
  int16_t RemodelYear = 0;
  FixedText<10> QxcId;

  friend bool operator==(const FacilityText&, const FacilityText&) = default;
};

// One sector (array Sectors), in ascending map-key order.
struct SectorRec {
  static constexpr size_t kSize = 92;

  int32_t MapKey = 0;  // shown key x 100
  float X = 0;
  float Y = 0;
  int16_t BasePop = 0;
  int16_t CurrentPop = 0;
  float BasePce = 0;
  float Pce = 0;
  float BaseFloatPct = 0;
  float FloatPct = 0;
  int16_t SecondPop = 0;
  int16_t ThirdPop = 0;
  float Area = 0;
  FixedText<20> Comment;
  int16_t OtherPct = 0;  // tenths of a percent
  int16_t FixedFloat = 0;
  int16_t CollegePct = 0;   // tenths of a percent
  int16_t MilitaryPct = 0;  // tenths of a percent
  float CensusTract = 0;
  int16_t County = 0;
  float NatProp = 0;
  int16_t HiLite = 0;
  int16_t State = 0;
  int16_t PopLimit = 0;
  float Radius = 0;
  FixedText<2> LifestyleCode;
  FixedText<2> Reserved90;

  friend bool operator==(const SectorRec&, const SectorRec&) = default;
};

// Census figures of a sector (array SectorDemos, parallel to Sectors).
struct SectorDemo {
  static constexpr size_t kSize = 20;

  int16_t CensusPop = 0;
  int16_t WhitePct = 0;  // percentages in tenths
  int16_t BlackPct = 0;
  int16_t AsianPct = 0;
  int16_t HispanicPct = 0;
  int16_t HouseholdSize = 0;  // x 100
  int16_t Under18Pct = 0;
  int16_t Over65Pct = 0;
  int32_t MedianIncome = 0;

  friend bool operator==(const SectorDemo&, const SectorDemo&) = default;
};

// The ten user-named extra values of a sector (parallel to Sectors).
struct ExtraSecCols {
  static constexpr size_t kSize = 40;

  Array1<float, 10> Values;

  friend bool operator==(const ExtraSecCols&, const ExtraSecCols&) = default;
};

// A barrier (arrays Barriers and SisterBarriers).
struct BarrierRec {
  static constexpr size_t kSize = 150;

  int32_t BarrierKey = 0;  // key x 100
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
  float SideX = 0;
  float SideY = 0;
  float Weight1 = 0;
  float Weight2 = 0;
  Array1<float, 10> CrossX;
  Array1<float, 10> CrossY;
  int16_t CrossCount = 0;  // in SisterBarriers: 1 while a member of the pair is closed
  FixedText<32> Description;

  friend bool operator==(const BarrierRec&, const BarrierRec&) = default;
};

// A curve, image or radius override of one facility for one sector.
struct OverrideRec {
  static constexpr size_t kSize = 12;

  int32_t FacilityKey = 0;
  int32_t SectorKey = 0;
  float Value = 0;  // below 0.001: not set

  friend bool operator==(const OverrideRec&, const OverrideRec&) = default;
};

struct SisterPair {
  static constexpr size_t kSize = 20;

  int32_t PairKey = 0;  // 0 ends the list on reading
  int32_t Facility1Key = 0;
  int32_t Facility2Key = 0;
  float Strength1 = 0;
  float Strength2 = 0;

  friend bool operator==(const SisterPair&, const SisterPair&) = default;
};

struct SurveyRow {
  static constexpr size_t kSize = 12;

  int32_t SectorKey = 0;
  float Customers = 0;
  float AvgPurchase = 0;

  friend bool operator==(const SurveyRow&, const SurveyRow&) = default;
};

inline constexpr int16_t kMaxSurveyRows = 500;

// One customer survey of one facility (array Surveys).
struct SurveyRec {
  static constexpr size_t kSize = 6012;

  int32_t FacilityKey = 0;
  int16_t ColumnCount = 0;  // 3 once stored, 0 when cleared
  int16_t RowCount = 0;     // rows in use, 0-500
  float ExcludedVolume = 0;
  Array1<SurveyRow, kMaxSurveyRows> Rows;

  friend bool operator==(const SurveyRec&, const SurveyRec&) = default;
};

inline constexpr size_t kSiteTextCount = 18;

// A site evaluation (array SiteEvals).
struct SiteEval {
  static constexpr size_t kSize = 2228;

  FixedText<8> SiteName;
  FixedText<4> TrafficYear;
  Array1<FixedText<64>, kSiteTextCount> Texts;  // the evaluation grid's rows in order
  FixedText<1000> Analysis;
  FixedText<64> ReservedText;

  friend bool operator==(const SiteEval&, const SiteEval&) = default;
};

// A forecast strategy; held in memory only (fcst.txt has its own format).
struct ForecastStrategy {
  FixedText<18> Name;
  int16_t ReportFormat = 0;
  int16_t Years = 0;
  Array1<float, 4> QuarterFactors;
  Array1<float, 10> AvgFactors;
  Array1<float, 10> EndFactors;
  int16_t CalcMethod = 0;
  int16_t ShowPopTrend = 0;

  friend bool operator==(const ForecastStrategy&, const ForecastStrategy&) = default;
};

// Each codec reads or writes the record at the reader's (writer's) base, whole or not at all:
// a record reaching past the end raises kErrPastEnd with nothing changed.
void Decode(const RecordReader& r, FacilityRec& rec);
void Encode(RecordWriter& w, const FacilityRec& rec);
void Decode(const RecordReader& r, FacilityText& rec);
void Encode(RecordWriter& w, const FacilityText& rec);
void Decode(const RecordReader& r, SectorRec& rec);
void Encode(RecordWriter& w, const SectorRec& rec);
void Decode(const RecordReader& r, SectorDemo& rec);
void Encode(RecordWriter& w, const SectorDemo& rec);
void Decode(const RecordReader& r, ExtraSecCols& rec);
void Encode(RecordWriter& w, const ExtraSecCols& rec);
void Decode(const RecordReader& r, BarrierRec& rec);
void Encode(RecordWriter& w, const BarrierRec& rec);
void Decode(const RecordReader& r, OverrideRec& rec);
void Encode(RecordWriter& w, const OverrideRec& rec);
void Decode(const RecordReader& r, SisterPair& rec);
void Encode(RecordWriter& w, const SisterPair& rec);
void Decode(const RecordReader& r, SurveyRow& rec);
void Encode(RecordWriter& w, const SurveyRow& rec);
void Decode(const RecordReader& r, SurveyRec& rec);
void Encode(RecordWriter& w, const SurveyRec& rec);
void Decode(const RecordReader& r, SiteEval& rec);
void Encode(RecordWriter& w, const SiteEval& rec);

// Whole-record helpers for any record above and for ModelHeader.
template <class Rec>
Rec DecodeRecord(std::span<const uint8_t> bytes, size_t base = 0) {
  Rec rec;
  Decode(RecordReader(bytes, base), rec);
  return rec;
}
template <class Rec>
std::array<uint8_t, Rec::kSize> EncodeRecord(const Rec& rec) {
  std::array<uint8_t, Rec::kSize> bytes{};
  RecordWriter w(bytes);
  Encode(w, rec);
  return bytes;
}
template <class Rec>
void AppendRecord(ByteBuffer& buffer, const Rec& rec) {
  auto bytes = EncodeRecord(rec);
  buffer.AppendBytes(bytes.data(), bytes.size());
}

// The full cross street of a facility is 32 characters, held in the side array CrossStreet; a
// record keeps characters 1-22 in CrossStreetHead and 23-32 in the last ten of Comment, so the
// comment itself has 22. Both work on the raw bytes: blanks and NULs travel as they are.
inline constexpr size_t kCrossStreetWidth = 32;
inline constexpr size_t kFacilityCommentWidth = 22;
void SplitCrossStreet(const FixedText<kCrossStreetWidth>& crossStreet, FacilityRec& rec);
FixedText<kCrossStreetWidth> JoinCrossStreet(const FacilityRec& rec);
// Characters 1-22 of Comment; setting them leaves the cross street's characters alone.
FixedText<kFacilityCommentWidth> FacilityComment(const FacilityRec& rec);
void SetFacilityComment(FacilityRec& rec, std::string_view utf8);

}  // namespace tavri
