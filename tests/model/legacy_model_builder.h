// Model files of the older PositionLayout for tests, which the program itself never writes.
//
// LegacyFileBuilder lays out a header (plain counts) and sections, each at a chosen position or
// after the one before, each opened by its size word (the expected one unless told otherwise),
// and writes every section's position into its header field. LegacyModel describes a small model
// as records and turns it into such a builder. Nothing here calls the reader.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_header.h"
#include "model/model_records.h"

namespace tavri {

enum class LegacySection {
  Volumes,
  Distances,
  Facilities,
  Sectors,
  Barriers,
  CurveOverrides,
  ImageOverrides,
  RadiusOverrides,
  SisterPairs,  // the pairs, then one bar per pair
  Surveys,
  OlderFacilityGroups,  // the older group form: three blocks of nine 200-character texts
  OlderSectorGroups,
  GeneralGroups,
  FacilityGroups,  // the newer group form: 500-character texts
  SectorGroups,
  OldTexts,
  History,
  SectorDemos,
  FacilityTexts,
  Sites,
};

// Offset of the section's position field in the header.
size_t LegacyPositionOffset(LegacySection section);
// The size word a reader expects, or nothing for a section without one. Group blocks have a
// 16-bit size word, the others a 32-bit one.
std::optional<int32_t> LegacyExpectedSizeWord(LegacySection section);

struct LegacyPart {
  LegacySection section;
  std::vector<uint8_t> body;        // what follows the size word
  std::optional<int32_t> sizeWord;  // the expected one when not set
  std::optional<int64_t> at;        // after the part before when not set
};

class LegacyFileBuilder {
 public:
  ModelHeader header;  // plain counts; the position fields of the parts are written over
  std::vector<LegacyPart> parts;

  LegacyPart& Add(LegacySection section, std::vector<uint8_t> body);
  LegacyPart& Part(LegacySection section);
  bool Has(LegacySection section) const;
  void Remove(LegacySection section);
  // Where the part starts in the built file.
  int64_t PositionOf(LegacySection section) const;

  // A part placed at a position that cannot hold it (negative, or far beyond the rest) only gets
  // its position field written.
  std::vector<uint8_t> Build() const;

 private:
  std::vector<int64_t> Starts() const;
};

// Records as the record codecs write them, back to back.
template <class Rec>
std::vector<uint8_t> RecordBytes(const std::vector<Rec>& records) {
  std::vector<uint8_t> out;
  for (const Rec& r : records) {
    auto bytes = EncodeRecord(r);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}
// A survey in the oldest form: the record with 150 rows instead of 500.
std::vector<uint8_t> ShortSurveyBytes(const std::vector<SurveyRec>& surveys);
std::vector<uint8_t> FloatBytes(const std::vector<float>& values);
// Texts of `width` bytes each, blank-padded; a "\0" in a text is a NUL byte.
std::vector<uint8_t> TextBytes(size_t width, const std::vector<std::string>& texts);

// The stamp: characters 20-23 of the tag, FormatVersion and Release.
void SetLegacyStamp(ModelHeader& h, std::string_view year, int16_t version, int16_t release);

// A small model of the older layout, as records. File() gives every section it holds in a fixed
// order, with the header's counts set from the records.
struct LegacyModel {
  ModelHeader header;
  std::vector<float> volumes;    // empty: no volume section
  std::vector<float> distances;  // facility by facility; empty: no distance section
  std::vector<FacilityRec> facilities;
  std::vector<SectorRec> sectors;
  std::vector<BarrierRec> barriers;
  std::vector<OverrideRec> curveOverrides, imageOverrides, radiusOverrides;
  std::vector<SisterPair> sisterPairs;
  std::vector<BarrierRec> sisterBars;
  std::vector<SurveyRec> surveys;
  bool shortSurveys = false;
  bool olderGroups = false;
  // Newer form: the definitions. Older form: up to nine texts per block.
  std::vector<std::string> facilityGroups, sectorGroups, generalGroups;
  std::vector<std::string> history;
  std::vector<SectorDemo> demos;
  std::vector<FacilityText> facilityTexts;
  std::vector<SiteEval> sites;

  LegacyFileBuilder File() const;
};

// Three facilities (the third closed, keys ascending), three sectors, volumes and
// distances, a barrier, one override of each kind, a sister pair of facilities 1 and 2, one survey,
// groups in the newer form, history, demographics, facility texts and a site. Stamped 2004,
// version 1, release 1, Balance, planar; nothing in it needs a repair.
LegacyModel SmallLegacyModel();

}  // namespace tavri
