#include "model/legacy_model_file.h"
#include "model/model_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include "base/codec.h"
#include "base/dates.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "model/field_bounds.h"
#include "model/lifestyle.h"
#include "model/model_records.h"
#include "model/redim_model.h"
#include "model/repair_header.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "session/vocabulary.h"

namespace tavri {

namespace {

constexpr const char* kUnsortedFacilities =
    "Warning - Facility is not sorted by map key - Please report to Helmsby Zirezezid";
constexpr const char* kNoModeLetter = " There is not a B or T in col 9, 10 or 13 - assuming balance mode";

// A survey of the oldest files holds 150 rows instead of 500.
constexpr size_t kShortSurveySize = 1812;
constexpr size_t kShortSurveyRows = 150;
static_assert(kShortSurveySize == 12 + kShortSurveyRows * SurveyRow::kSize);

// Group definitions of the older form: three blocks of nine 200-character texts.
constexpr size_t kOlderGroupTexts = 9;
constexpr size_t kOlderGroupWidth = 200;
constexpr int16_t kOlderGroupBlockSize = static_cast<int16_t>(kOlderGroupTexts * kOlderGroupWidth);
using OlderGroupBlock = std::array<FixedText<kOlderGroupWidth>, kOlderGroupTexts>;

constexpr size_t kOldTextCount = 5;
constexpr size_t kOldTextWidth = 62;

// Where each section lies. The fields at 34, 42, 354 and 466 carry these positions in this layout
// whatever the current layout calls them.
struct SectionPositions {
  int32_t facilities, sectors, barriers, curveOverrides, imageOverrides, radiusOverrides, surveys, facilityGroups,
      sectorGroups, generalGroups, oldTexts, volumes, distances, history, sisterPairs, sectorDemos, facilityTexts,
      sites;
};

SectionPositions PositionsOf(const ModelHeader& h) {
  SectionPositions p{};
  p.facilities = h.SectorPosEcho;  // offset 34
  p.sectors = h.CheckValue;        // offset 42
  p.barriers = h.BarrierPos;
  p.curveOverrides = h.CurveOverridePos;
  p.imageOverrides = h.ImageOverridePos;
  p.radiusOverrides = h.RadiusOverridePos;
  p.surveys = h.SurveyPos;
  p.facilityGroups = h.FacilityGroupPos;
  p.sectorGroups = h.SectorGroupPos;
  p.generalGroups = h.GeneralGroupPos;
  p.oldTexts = h.OldTextsPos;
  p.volumes = h.VolumesPos;
  p.distances = h.DistancesPos;
  p.history = h.HistoryPos;
  p.sisterPairs = h.SisterPairPos;
  p.sectorDemos = h.SectorPos;      // offset 354
  p.facilityTexts = h.FacilityPos;  // offset 466
  p.sites = h.SitePos;
  return p;
}

// What an older file lacks or holds differently, told by its stamp.
struct OlderVariant {
  bool beforeRatingsKinds = false;  // header: RatingsKind 1, Release 0, no pull cut-off; sectors: no
                                    // census tract, college, military or fixed float
  bool noOtherPct = false;          // sectors: no share of other population
  bool hasFacilityTexts = false;    // else every chain is the facility's name
  bool hasSites = false;
  bool singleMarket = false;    // header: markets 2-4 cleared
  bool olderGroupForm = false;  // group definitions in three blocks of nine texts
  bool noSaveStamp = false;     // header: save date from the file, program and writer unknown
  bool weeklyVolumes = false;   // header: VolumePeriod weekly
  bool noStreetLayers = false;  // header: the seven street layers cleared
  bool evenIpaWeights = false;  // header: the five alignment weights 20 each
};

OlderVariant VariantOf(int year, int16_t version, int16_t release) {
  const bool y2001 = year == 2001;
  const bool y2002v1 = year == 2002 && version == 1;
  OlderVariant v;
  v.beforeRatingsKinds = year < 2000;
  v.noOtherPct = year < 2001 || (y2001 && version == 1 && release == 1);
  v.hasFacilityTexts = year >= 2002 || (y2001 && (version > 1 || release > 1));
  v.hasSites = year >= 2002 || (y2001 && (version > 1 || release > 2));
  v.singleMarket = year < 2002 || (y2002v1 && release < 2);
  v.olderGroupForm = year < 2002 || (y2002v1 && release < 3);
  v.noSaveStamp = year < 2002 || (y2002v1 && release < 4);
  v.weeklyVolumes = year < 2002 || (y2002v1 && release < 6);
  v.noStreetLayers = year < 2002;
  v.evenIpaWeights = year <= 2003;
  return v;
}

// Characters 20-23 of the tag as a year from 2000 on; anything else is 0.
int StampYear(const FixedText<26>& tag) {
  int year = 0;
  for (size_t k = 19; k < 23; ++k) {
    const uint8_t c = tag.bytes()[k];
    if (c < '0' || c > '9') return 0;
    year = year * 10 + (c - '0');
  }
  return year >= 2000 ? year : 0;
}

// The mode letter: column 10, else 9, else 13; upper case only.
const char* ModeOf(const FixedText<26>& tag) {
  for (size_t column : {10u, 9u, 13u}) {
    switch (tag.bytes()[column - 1]) {
      case 'T': return "Tactics";
      case 'B': return "Balance";
      default: break;
    }
  }
  return nullptr;
}

std::string SizeWordMessage(const std::string& opening, int32_t found, int32_t expected) {
  return opening + std::to_string(found) + " - only " + std::to_string(expected) +
         " is recognized.  Make sure you have opened a tavri model file.";
}

// Whether the size word is the one expected; shows the message when it is not.
bool SizeWordIs(Ui& ui, int32_t found, int32_t expected, const std::string& opening) {
  if (found == expected) return true;
  ui.MsgBox(SizeWordMessage(opening, found, expected));
  return false;
}

// Reads a section from its stored position. A read that would reach beyond 32 bits overflows;
// record data past the end of the file is a file that ended early; size words past the end read
// as 0, so the section's own message tells what is missing.
class SectionReader {
 public:
  SectionReader(std::span<const uint8_t> bytes, int32_t position) : bytes_(bytes) {
    if (position < 0) throw RuntimeError(kErrInvalidCall);
    pos_ = static_cast<uint64_t>(position);
  }

  uint64_t offset() const { return pos_; }
  void Seek(uint64_t offset) { pos_ = offset; }

  // Whether the next n bytes lie inside the file.
  bool Has(uint64_t n) const {
    Reach(n);
    return pos_ <= bytes_.size() && bytes_.size() - pos_ >= n;
  }

  int32_t SizeWord32() {
    const int32_t v = Has(4) ? static_cast<int32_t>(LoadU32LE(bytes_.data() + pos_)) : 0;
    pos_ += 4;
    return v;
  }
  int16_t SizeWord16() {
    const int16_t v = Has(2) ? static_cast<int16_t>(LoadU16LE(bytes_.data() + pos_)) : 0;
    pos_ += 2;
    return v;
  }

  template <class Rec>
  void Record(Rec& rec) {
    Decode(RecordReader(bytes_, At(Rec::kSize)), rec);
    pos_ += Rec::kSize;
  }
  template <size_t N>
  void Text(FixedText<N>& t) {
    std::memcpy(t.bytes().data(), bytes_.data() + At(N), N);
    pos_ += N;
  }
  // n bytes that must all be in the file.
  const uint8_t* Take(uint64_t n) {
    const uint8_t* p = bytes_.data() + At(n);
    pos_ += n;
    return p;
  }
  // Texts that every file is read for: what the file lacks is blank.
  void BytesOrBlanks(uint8_t* dst, size_t n) {
    Reach(n);
    const uint64_t have = pos_ < bytes_.size() ? std::min<uint64_t>(n, bytes_.size() - pos_) : 0;
    if (have > 0) std::memcpy(dst, bytes_.data() + pos_, static_cast<size_t>(have));
    std::memset(dst + have, ' ', n - static_cast<size_t>(have));
    pos_ += n;
  }

 private:
  void Reach(uint64_t n) const {
    if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ||
        pos_ > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) - n) {
      throw RuntimeError(kErrOverflow);
    }
  }
  size_t At(uint64_t n) const {
    if (!Has(n)) throw RuntimeError(kErrPastEnd);
    return static_cast<size_t>(pos_);
  }

  std::span<const uint8_t> bytes_;
  uint64_t pos_ = 0;
};

// The header rules of the stamp, in the order the older program applied them.
void ApplyHeaderRules(Session& t, const OlderVariant& v, int year, const VocabularyWords& words, Ui& ui,
                      const std::string& path) {
  ModelHeader& h = t.model.Header;
  if (v.beforeRatingsKinds) {
    h.RatingsKind = 1;
    h.Release = 0;
    h.MaxPullDistance = 0;
  }
  if (v.noSaveStamp) {
    // The file's own date stands in for the save date it never carried; a model read from memory
    // has none, and today's date takes its place.
    std::optional<Date> modified = FileModifiedDate(path);
    if (!modified) modified = FileModifiedDate(Trim(path));
    const std::string date = ShortDate(modified ? *modified : t.env.today());
    h.SaveDate.set(date.substr(0, 8));
    h.ProgramDate.set("Unknown");
    h.WriterName.set(year != 0 ? "Tavri" : "Unknown");
  }
  if (v.weeklyVolumes) h.VolumePeriod = 0;
  if (v.noStreetLayers) {
    for (auto& present : h.LayerPresent) present = 0;
    for (auto& file : h.LayerFiles) file.set("");
  }
  if (v.evenIpaWeights) {
    for (auto& w : h.IpaWeights) w = 20;
  } else {
    int sum = 0;
    for (int16_t w : h.IpaWeights) sum += w;
    if (sum != 100) {
      ui.MsgBox(words.ImageWord + " Performance Alignment variables (Proj Info tab) do not add to 100 - Warning");
    }
  }
  if (v.singleMarket) {
    for (size_t k = 2; k <= 4; ++k) h.MarketNumbers[k] = 0;
  }
}

// Blank once trimmed: nothing but blanks, tabs and never-set NULs.
template <size_t N>
bool IsBlankText(const FixedText<N>& text) {
  for (uint8_t b : text.bytes()) {
    if (b != ' ' && b != '\t' && b != 0) return false;
  }
  return true;
}

int16_t LastGroupInUse(const Array1<FixedText<kGroupDefWidth>, kGroupDefCount>& defs) {
  for (size_t k = kGroupDefCount; k >= 1; --k) {
    if (!IsBlankText(defs[k])) return static_cast<int16_t>(k);
  }
  return 0;
}

template <size_t N>
void BlankIfNulStarted(FixedText<N>& text) {
  if (text.bytes()[0] == 0) text.set("");
}

void BlankFromFirstNul(FixedText<16>& name) {
  auto& b = name.bytes();
  std::fill(std::find(b.begin(), b.end(), uint8_t{0}), b.end(), uint8_t{' '});
}

int32_t PositiveArea(int32_t v) {
  if (v >= 0) return v;
  return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -v;
}

void ChainsFromNames(Model& m, size_t facilities) {
  for (size_t f = 1; f <= facilities; ++f) m.FacilityTexts[f].Chain.bytes() = m.Facilities[f].Name.bytes();
}

void ReadFacilities(Session& t, SectionReader& in, size_t count, bool tactics, Ui& ui) {
  Model& m = t.model;
  const ModelHeader& h = m.Header;
  const size_t segments = m.LifestyleWeights.firstCount() * m.LifestyleWeights.secondCount();
  bool unsorted = false;
  int32_t previousKey = 0;
  for (size_t f = 1; f <= count; ++f) {
    FacilityRec& rec = m.Facilities[f];
    in.Record(rec);
    rec.HiLite = 0;
    // A closed facility carries the sign on both areas; either one negative is enough, since an
    // area of 0 cannot carry it.
    m.SisterMember[f] = false;
    m.ClosedFlag[f] = rec.SalesArea < 0 || rec.TotalArea < 0;
    rec.SalesArea = PositiveArea(rec.SalesArea);
    rec.TotalArea = PositiveArea(rec.TotalArea);
    m.FacilitySize[f] = static_cast<float>(h.SizeBasis == 0 ? rec.TotalArea : rec.SalesArea);
    m.CrossStreet[f] = JoinCrossStreet(rec);
    if (tactics && rec.BaseDraw < 1) rec.BaseDraw = rec.DrawPct;
    BlankFromFirstNul(rec.Name);
    rec.Curve = std::min(rec.Curve, static_cast<float>(kCurveBounds.max));
    int16_t* w = m.LifestyleWeights.facility(f);
    std::fill(w, w + segments, int16_t{100});
    if (rec.MapKey < previousKey) unsorted = true;
    previousKey = rec.MapKey;
  }
  if (unsorted && count > 1) ui.MsgBox(kUnsortedFacilities);
}

// Returns whether the sectors came out of key order.
bool ReadSectors(Session& t, SectionReader& in, size_t count, const OlderVariant& v, bool balance) {
  Model& m = t.model;
  LifestyleState& ls = m.Lifestyle;
  bool unsorted = false;
  int32_t previousKey = 0;
  for (size_t i = 1; i <= count; ++i) {
    SectorRec& sec = m.Sectors[i];
    in.Record(sec);
    sec.HiLite = 0;
    if (balance) sec.CurrentPop = sec.BasePop;
    if (v.beforeRatingsKinds) {
      sec.CensusTract = 0;
      sec.CollegePct = 0;
      sec.MilitaryPct = 0;
      sec.FixedFloat = 0;
    }
    if (v.noOtherPct) sec.OtherPct = 0;
    sec.LifestyleCode.set(ls.DefaultSegmentCode);
    ls.SectorSegmentIndex[i] = ls.DefaultSegmentIndex;
    if (sec.MapKey < previousKey) unsorted = true;
    previousKey = sec.MapKey;
  }
  return unsorted;
}

void ReadDistances(SectionReader& in, size_t facilities, size_t sectors, Matrix1<float>& d) {
  if (facilities == 0 || sectors == 0) return;
  if (facilities > d.rows() || sectors > d.cols()) throw RuntimeError(kErrSubscript);
  const uint8_t* p = in.Take(static_cast<uint64_t>(facilities) * sectors * sizeof(float));
  float* m = d.raw();
  const size_t rows = d.rows();
  for (size_t f = 0; f < facilities; ++f) {
    for (size_t j = 0; j < sectors; ++j, p += sizeof(float)) m[j * rows + f] = std::bit_cast<float>(LoadU32LE(p));
  }
}

// The sectors into ascending key order, equal keys keeping their order. Each demographic record
// moves with its sector, and so does the sector's column of stored distances, which the file holds
// in its own sector order.
void SortSectors(Model& m, Matrix1<float>& distances, size_t count) {
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{1});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return m.Sectors.unchecked(a).MapKey < m.Sectors.unchecked(b).MapKey; });
  std::vector<SectorRec> sectors(count);
  std::vector<SectorDemo> demos(count);
  for (size_t k = 0; k < count; ++k) {
    sectors[k] = m.Sectors[order[k]];
    demos[k] = m.SectorDemos[order[k]];
  }
  for (size_t k = 0; k < count; ++k) {
    m.Sectors[k + 1] = sectors[k];
    m.SectorDemos[k + 1] = demos[k];
  }
  if (distances.cols() < count) return;
  const size_t rows = distances.rows();
  std::vector<float> columns(distances.raw(), distances.raw() + rows * count);
  for (size_t k = 0; k < count; ++k) {
    std::copy_n(columns.data() + (order[k] - 1) * rows, rows, distances.raw() + k * rows);
  }
}

void ReadSurveys(SectionReader& in, Vec1<SurveyRec>& surveys, size_t count, bool shortForm) {
  std::array<uint8_t, SurveyRec::kSize> full{};
  for (size_t i = 1; i <= count; ++i) {
    if (!shortForm) {
      in.Record(surveys[i]);
      continue;
    }
    std::memcpy(full.data(), in.Take(kShortSurveySize), kShortSurveySize);
    Decode(RecordReader(full), surveys[i]);
  }
}

// One block of the older group form; false when its size word is not the expected one.
bool ReadOlderGroupBlock(std::span<const uint8_t> bytes, int32_t position, OlderGroupBlock& texts,
                         const std::string& opening, Ui& ui) {
  SectionReader in(bytes, position);
  const bool known = SizeWordIs(ui, in.SizeWord16(), kOlderGroupBlockSize, opening);
  for (auto& text : texts) {
    in.Text(text);
    BlankIfNulStarted(text);
  }
  return known;
}

void PutOlderGroupText(FixedText<kGroupDefWidth>& def, const FixedText<kOlderGroupWidth>& text) {
  def.set("");
  std::copy(text.bytes().begin(), text.bytes().end(), def.bytes().begin());
}

// Facility texts 1-9 and general texts 1-5 make facility groups 1-14; sector texts 1-9 and
// general texts 6-9 sector groups 1-13. The counts become the last group defined, so that the
// grids show the groups and a save keeps them.
void PlaceOlderGroups(Model& m, const OlderGroupBlock& facility, const OlderGroupBlock& sector,
                      const OlderGroupBlock& general) {
  for (auto& def : m.FacilityGroupDefs) def.set("");
  for (auto& def : m.SectorGroupDefs) def.set("");
  for (size_t k = 1; k <= kOlderGroupTexts; ++k) {
    PutOlderGroupText(m.FacilityGroupDefs[k], facility[k - 1]);
    PutOlderGroupText(m.SectorGroupDefs[k], sector[k - 1]);
  }
  for (size_t k = 1; k <= 5; ++k) PutOlderGroupText(m.FacilityGroupDefs[9 + k], general[k - 1]);
  for (size_t k = 6; k <= 9; ++k) PutOlderGroupText(m.SectorGroupDefs[4 + k], general[k - 1]);
  m.Header.FacilityGroupCount = LastGroupInUse(m.FacilityGroupDefs);
  m.Header.SectorGroupCount = LastGroupInUse(m.SectorGroupDefs);
}

// Definitions 1..count of the newer form, the rest blank; false after the message for a size
// word other than 500.
bool ReadNewerGroups(std::span<const uint8_t> bytes, int32_t position, int16_t count,
                     Array1<FixedText<kGroupDefWidth>, kGroupDefCount>& defs, const std::string& opening, Ui& ui) {
  for (auto& def : defs) def.set("");
  if (count < 1) return true;
  SectionReader in(bytes, position);
  if (!SizeWordIs(ui, in.SizeWord16(), static_cast<int32_t>(kGroupDefWidth), opening)) return false;
  for (size_t k = 1; k <= static_cast<size_t>(count); ++k) {
    in.Text(defs[k]);
    BlankIfNulStarted(defs[k]);
  }
  return true;
}

// The header made fit to size the model by: the mode from the tag (Balance, after a message, when
// it has none), the rules of the file's variant, the counts checked, the model sized to them.
OlderVariant PrepareOlderHeader(Session& t, Ui& ui, const std::string& path, const VocabularyWords& words) {
  Model& m = t.model;
  ModelHeader& h = m.Header;
  h.MaxFIPages = 200;
  h.LifestyleScheme = 0;
  SetLifestyleDims(m.Lifestyle, h);
  LoadLifestyleNames(m.Lifestyle, t.sys.SysFolder);

  const int year = StampYear(h.Tag);
  h.ExtraColumnCount = 0;
  for (auto& name : m.ExtraSecColNames) name.set("");

  if (const char* mode = ModeOf(h.Tag)) {
    t.run.ModelKind = mode;
  } else {
    ui.MsgBox(kNoModeLetter);
    t.run.ModelKind = "Balance";
    h.FormatVersion = 0;
    h.Release = 0;
  }
  const bool balance = IsBalance(t.run);
  // The current layout reads the mode from column 10 alone: the tag in memory carries the mode
  // taken (or assumed) there, so that a save writes what its reader reads. The file is untouched.
  h.Tag.bytes()[9] = balance ? 'B' : 'T';

  const OlderVariant v = VariantOf(year, h.FormatVersion, h.Release);
  ApplyHeaderRules(t, v, year, words, ui, path);
  t.run.ReportCode.clear();
  // Without a site section the model has no sites, whatever the count field held.
  if (!v.hasSites) h.SiteCount = 0;
  // The group counts of the older form are not the file's to give.
  CheckStoredCounts(h, !v.olderGroupForm);

  RepairHeaderBeforeRedim(t, path, ui);
  RedimModel(t);
  RepairHeaderAfterRedim(t);
  return v;
}

// The stored volumes and distances, each when the file has them.
void ReadVolumesAndDistances(Session& t, std::span<const uint8_t> bytes, const SectionPositions& at) {
  const ModelHeader& h = t.model.Header;
  CalcState& calc = t.calc;
  const size_t nFacilities = static_cast<size_t>(h.FacilityCount);
  const size_t nSectors = static_cast<size_t>(h.SectorCount);
  calc.MarketCalculated = at.volumes >= 1;
  if (calc.MarketCalculated) {
    SectionReader in(bytes, at.volumes);
    const uint8_t* p = in.Take(nFacilities * sizeof(float));
    for (size_t f = 1; f <= nFacilities; ++f, p += sizeof(float)) {
      calc.FacilityVolume[f] = std::bit_cast<float>(LoadU32LE(p));
    }
  }

  const bool distances = at.distances >= 1;
  calc.DistancesCalculated = distances;
  t.sys.SysSettings.DistancesStored = distances ? -1 : 0;
  if (distances) {
    SectionReader in(bytes, at.distances);
    ReadDistances(in, nFacilities, nSectors, calc.DistanceMatrix);
  }
}

// The barriers and the three override lists, each behind its size word; false after the message
// for a wrong one.
bool ReadBarriersAndOverrides(Model& m, Ui& ui, std::span<const uint8_t> bytes, const SectionPositions& at,
                              const VocabularyWords& words) {
  const ModelHeader& h = m.Header;
  auto readRecords = [&](auto& array, int16_t count, int32_t position, int32_t expected, const std::string& opening) {
    if (count < 1) return true;
    SectionReader in(bytes, position);
    if (!SizeWordIs(ui, in.SizeWord32(), expected, opening)) return false;
    for (size_t i = 1; i <= static_cast<size_t>(count); ++i) in.Record(array[i]);
    return true;
  };
  return readRecords(m.Barriers, h.BarrierCount, at.barriers, BarrierRec::kSize, "barrier structure size is ") &&
         readRecords(m.CurveOverrides, h.CurveOverrideCount, at.curveOverrides, OverrideRec::kSize,
                     words.CurveWord + " override structure size is ") &&
         readRecords(m.ImageOverrides, h.ImageOverrideCount, at.imageOverrides, OverrideRec::kSize,
                     words.ImageWordLower + " override structure size is ") &&
         readRecords(m.RadiusOverrides, h.RadiusOverrideCount, at.radiusOverrides, OverrideRec::kSize,
                     "radius override structure size is ");
}

// Sister pairs: a key of 0 ends the list, and the bars of the pairs kept start where that record
// stood (after the last pair when none had key 0). False after the message for a wrong size word.
bool ReadOlderSisterPairs(Model& m, Ui& ui, std::span<const uint8_t> bytes, const SectionPositions& at) {
  ModelHeader& h = m.Header;
  if (h.SisterPairCount < 1) return true;
  SectionReader in(bytes, at.sisterPairs);
  if (!SizeWordIs(ui, in.SizeWord32(), SisterPair::kSize, "sister pairs structure size is ")) return false;
  const size_t stored = static_cast<size_t>(h.SisterPairCount);
  size_t kept = stored;
  for (size_t i = 1; i <= stored; ++i) {
    const uint64_t start = in.offset();
    SisterPair pair;
    in.Record(pair);
    if (pair.PairKey == 0) {
      kept = i - 1;
      in.Seek(start);
      break;
    }
    m.SisterPairs[i] = pair;
  }
  h.SisterPairCount = static_cast<int16_t>(kept);
  for (size_t i = 1; i <= kept; ++i) in.Record(m.SisterBarriers[i]);
  return true;
}

// The surveys in their short or full form, as the size word says; false after the message for a
// size word of neither.
bool ReadOlderSurveys(Model& m, Ui& ui, std::span<const uint8_t> bytes, const SectionPositions& at) {
  const ModelHeader& h = m.Header;
  if (h.SurveyCount < 1) return true;
  SectionReader in(bytes, at.surveys);
  const int32_t size = in.SizeWord32();
  if (size != static_cast<int32_t>(kShortSurveySize) &&
      !SizeWordIs(ui, size, SurveyRec::kSize, "customer survey structure size is ")) {
    return false;
  }
  ReadSurveys(in, m.Surveys, static_cast<size_t>(h.SurveyCount), size == static_cast<int32_t>(kShortSurveySize));
  return true;
}

// The group definitions in the older or the newer form. False after the message for a wrong size
// word that stops the read; a wrong one on the older form's facility block only marks it failed.
bool ReadGroupDefinitions(Model& m, Ui& ui, std::span<const uint8_t> bytes, const SectionPositions& at,
                          const OlderVariant& v, bool& failed) {
  const ModelHeader& h = m.Header;
  if (!v.olderGroupForm) {
    return ReadNewerGroups(bytes, at.facilityGroups, h.FacilityGroupCount, m.FacilityGroupDefs,
                           "facility group structure size is ", ui) &&
           ReadNewerGroups(bytes, at.sectorGroups, h.SectorGroupCount, m.SectorGroupDefs,
                           "Sector group structure size is ", ui);
  }
  OlderGroupBlock facility, sector, general;
  if (!ReadOlderGroupBlock(bytes, at.facilityGroups, facility, "facility group structure size is ", ui)) {
    failed = true;
  }
  if (!ReadOlderGroupBlock(bytes, at.sectorGroups, sector, "sector group structure size is ", ui) ||
      !ReadOlderGroupBlock(bytes, at.generalGroups, general, "general group structure size is ", ui)) {
    return false;
  }
  PlaceOlderGroups(m, facility, sector, general);
  return true;
}

// The five texts are read past and not kept; with the history they are read from every file, and
// what an older file lacks of them is blank.
void ReadHistory(Model& m, std::span<const uint8_t> bytes, const SectionPositions& at) {
  {
    SectionReader in(bytes, at.oldTexts);
    std::array<uint8_t, kOldTextCount * kOldTextWidth> unused{};
    in.BytesOrBlanks(unused.data(), unused.size());
  }
  SectionReader in(bytes, at.history);
  for (auto& line : m.ModelHistory) in.BytesOrBlanks(line.bytes().data(), kHistoryWidth);
}

enum class DemographicsRead { Read, FileEnds, Refused };

// The sectors' demographics, the sectors then sorted by map key when the file had them out of
// order. The oldest files end before this section.
DemographicsRead ReadDemographics(Session& t, Ui& ui, std::span<const uint8_t> bytes, const SectionPositions& at,
                                  bool sectorsUnsorted) {
  Model& m = t.model;
  const size_t nSectors = static_cast<size_t>(m.Header.SectorCount);
  if (nSectors < 1 || at.sectorDemos < 1) return DemographicsRead::Read;
  SectionReader in(bytes, at.sectorDemos);
  if (!in.Has(4)) return DemographicsRead::FileEnds;
  if (!SizeWordIs(ui, in.SizeWord32(), SectorDemo::kSize, "trade area structure size is ")) {
    return DemographicsRead::Refused;
  }
  for (size_t i = 1; i <= nSectors; ++i) in.Record(m.SectorDemos[i]);
  if (sectorsUnsorted && nSectors > 1) SortSectors(m, t.calc.DistanceMatrix, nSectors);
  return DemographicsRead::Read;
}

// The facilities' texts, a blank chain taking the name; files without them, or with a size word
// of another size, take the chains from the names.
void ReadFacilityTexts(Model& m, std::span<const uint8_t> bytes, const SectionPositions& at, const OlderVariant& v) {
  const size_t nFacilities = static_cast<size_t>(m.Header.FacilityCount);
  if (!v.hasFacilityTexts) {
    ChainsFromNames(m, nFacilities);
    return;
  }
  if (nFacilities < 1) return;
  SectionReader in(bytes, at.facilityTexts);
  if (in.SizeWord32() != static_cast<int32_t>(FacilityText::kSize)) {
    ChainsFromNames(m, nFacilities);
    return;
  }
  for (size_t f = 1; f <= nFacilities; ++f) {
    FacilityText& text = m.FacilityTexts[f];
    in.Record(text);
    if (IsBlankText(text.Chain)) text.Chain.bytes() = m.Facilities[f].Name.bytes();
  }
}

// The site evaluations of the variants that have them; false after the message for a wrong size
// word.
bool ReadOlderSites(Model& m, Ui& ui, std::span<const uint8_t> bytes, const SectionPositions& at,
                    const OlderVariant& v) {
  const ModelHeader& h = m.Header;
  if (!v.hasSites || h.SiteCount < 1) return true;
  SectionReader in(bytes, at.sites);
  if (!SizeWordIs(ui, in.SizeWord32(), SiteEval::kSize, "site structure size is ")) return false;
  for (size_t i = 1; i <= static_cast<size_t>(h.SiteCount); ++i) in.Record(m.SiteEvals[i]);
  return true;
}

}  // namespace

bool ReadPositionLayoutFile(Session& t, Ui& ui, std::span<const uint8_t> bytes, const std::string& path,
                            SisterPairStep sisterPairs) {
  Model& m = t.model;
  ModelHeader& h = m.Header;
  const VocabularyWords words = MakeVocabularyWords(t.sys.SysHeader.VocabularySet);
  const SectionPositions at = PositionsOf(h);
  t.calc.PullCalculated = false;
  const OlderVariant v = PrepareOlderHeader(t, ui, path, words);
  const bool balance = IsBalance(t.run);

  const size_t nFacilities = static_cast<size_t>(h.FacilityCount);
  const size_t nSectors = static_cast<size_t>(h.SectorCount);
  // A size word that is wrong for the facility sections is reported and the read goes on, so the
  // user sees every message of the file; it fails all the same.
  bool failed = false;
  ReadVolumesAndDistances(t, bytes, at);

  if (nFacilities >= 1) {
    SectionReader in(bytes, at.facilities);
    if (!SizeWordIs(ui, in.SizeWord32(), FacilityRec::kSize, "facilty structure size is ")) failed = true;
    ReadFacilities(t, in, nFacilities, !balance, ui);
  }

  bool sectorsUnsorted = false;
  if (nSectors >= 1) {
    SectionReader in(bytes, at.sectors);
    if (!SizeWordIs(ui, in.SizeWord32(), SectorRec::kSize, "sector structure size is ")) return false;
    sectorsUnsorted = ReadSectors(t, in, nSectors, v, balance);
  }

  if (!ReadBarriersAndOverrides(m, ui, bytes, at, words) || !ReadOlderSisterPairs(m, ui, bytes, at)) return false;
  sisterPairs(t, ui);
  if (!ReadOlderSurveys(m, ui, bytes, at) || !ReadGroupDefinitions(m, ui, bytes, at, v, failed)) return false;
  ReadHistory(m, bytes, at);

  switch (ReadDemographics(t, ui, bytes, at, sectorsUnsorted)) {
    case DemographicsRead::Refused: return false;
    case DemographicsRead::FileEnds:
      // The oldest files stop before the demographics.
      ChainsFromNames(m, nFacilities);
      h.SiteCount = 0;
      ui.Yield();
      return !failed;
    case DemographicsRead::Read: break;
  }
  ReadFacilityTexts(m, bytes, at, v);
  if (!ReadOlderSites(m, ui, bytes, at, v)) return false;

  ui.Yield();
  return !failed;
}

}  // namespace tavri
