#include "model/model_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <utility>

#include "base/codec.h"
#include "base/dates.h"
#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/paths.h"
#include "base/records.h"
#include "base/runtime_error.h"
#include "base/ui.h"
#include "model/field_bounds.h"
#include "model/legacy_model_file.h"
#include "model/redim_model.h"
#include "model/repair_header.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace vesk {

std::optional<int32_t> EncodePos(int64_t plain, int32_t offset) {
  int64_t stored = plain + offset;
  if (stored < std::numeric_limits<int32_t>::min() || stored > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(stored);
}

int32_t CheckValueOf(int64_t plainSectorPos) {
  return static_cast<int32_t>(std::lround(static_cast<double>(plainSectorPos) * kCheckFactor + kCheckAddend));
}

int16_t BiasCount(int16_t count, int16_t bias) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(count) + static_cast<uint16_t>(bias)));
}

int16_t UnbiasCount(int16_t stored, int16_t bias) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(stored) - static_cast<uint16_t>(bias)));
}

bool DistancesPresent(int32_t storedDistancesPos) {
  return static_cast<int64_t>(storedDistancesPos) - kDistancesPosOffset >= 1;
}

bool VolumesPresent(int32_t storedVolumesPos) { return storedVolumesPos >= kVolumesPresentThreshold; }

// Sentinels must fail the presence tests and every real position pass them; the smallest offset
// any section can start at is the header's size.
static_assert(static_cast<int64_t>(kNoDistancesPos) - kDistancesPosOffset < 1);
static_assert(kNoVolumesPos < kVolumesPresentThreshold);
static_assert(kCheckFactor > 0 && kCheckFactor * 2147483647.0 + kCheckAddend < 2147483647.0);

}  // namespace vesk

namespace {

constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();
constexpr size_t kSectorBytes = SectorRec::kSize + SectorDemo::kSize;
constexpr size_t kFacilityBytes = FacilityText::kSize + FacilityRec::kSize;
constexpr size_t kSisterBytes = SisterPair::kSize + BarrierRec::kSize;
constexpr size_t kHistoryBytes = kHistoryLines * kHistoryWidth;
constexpr size_t kExtraNamesBytes = kExtraColumns * kExtraColumnNameWidth;

// What decides the size of each section.
struct SectionCounts {
  uint64_t facilities = 0;
  uint64_t sectors = 0;
  bool distances = false;
  uint64_t barriers = 0;
  bool volumes = false;
  uint64_t radiusOverrides = 0;
  uint64_t curveOverrides = 0;
  uint64_t imageOverrides = 0;
  uint64_t sisterPairs = 0;
  uint64_t surveys = 0;
  uint64_t facilityGroups = 0;
  uint64_t sectorGroups = 0;
  uint64_t sites = 0;
  bool weights = true;
  uint64_t segments = 0;  // first x second lifestyle dimension
  bool extras = true;
};

// Plain 0-based offset at which each section starts, and the end of the last.
struct Layout {
  uint64_t sectors, facilities, distances, barriers, volumes, radius, curve, image, sisters, surveys, facilityGroups,
      sectorGroups, sites, history, weights, extras, end;
};

Layout LayoutOf(const SectionCounts& c) {
  Layout l{};
  uint64_t p = ModelHeader::kSize;
  auto next = [&p](uint64_t& start, uint64_t bytes) {
    start = p;
    p += bytes;
  };
  next(l.sectors, kSectorBytes * c.sectors);
  next(l.facilities, kFacilityBytes * c.facilities);
  next(l.distances, c.distances ? sizeof(float) * c.facilities * c.sectors : 0);
  next(l.barriers, BarrierRec::kSize * c.barriers);
  next(l.volumes, c.volumes ? sizeof(float) * c.facilities : 0);
  next(l.radius, OverrideRec::kSize * c.radiusOverrides);
  next(l.curve, OverrideRec::kSize * c.curveOverrides);
  next(l.image, OverrideRec::kSize * c.imageOverrides);
  next(l.sisters, kSisterBytes * c.sisterPairs);
  next(l.surveys, SurveyRec::kSize * c.surveys);
  next(l.facilityGroups, kGroupDefWidth * c.facilityGroups);
  next(l.sectorGroups, kGroupDefWidth * c.sectorGroups);
  next(l.sites, SiteEval::kSize * c.sites);
  next(l.history, kHistoryBytes);
  next(l.weights, c.weights ? sizeof(int16_t) * c.facilities * c.segments : 0);
  next(l.extras, c.extras ? ExtraSecCols::kSize * c.sectors + kExtraNamesBytes : 0);
  l.end = p;
  return l;
}

// Every present section must start where the header says: a count changed in the file would
// otherwise have every later section read from the wrong place. The header holds stored counts
// and positions (counts without their bias). A section absent by its count may keep any position.
// The refusal keeps the number a short file gives, with words that say which section is where.
void CheckStoredPositions(const ModelHeader& h, const SectionCounts& c, const Layout& l) {
  auto at = [](const char* section, int32_t stored, int32_t offset, uint64_t start) {
    const int64_t pos = static_cast<int64_t>(stored) - offset;
    if (pos == static_cast<int64_t>(start)) return;
    throw RuntimeError(kErrPastEnd, "The file's sections are out of place: its header puts the " +
                                        std::string(section) + " at byte " + std::to_string(pos) +
                                        ", its counts at byte " + std::to_string(start));
  };
  if (c.sectors > 0) at("sectors", h.SectorPos, vesk::kSectorPosOffset, l.sectors);
  if (c.facilities > 0) at("facilities", h.FacilityPos, vesk::kFacilityPosOffset, l.facilities);
  if (c.distances) at("distances", h.DistancesPos, vesk::kDistancesPosOffset, l.distances);
  if (c.barriers > 0) at("barriers", h.BarrierPos, vesk::kBarrierPosOffset, l.barriers);
  if (c.volumes) at("volumes", h.VolumesPos, vesk::kVolumesPosOffset, l.volumes);
  if (c.radiusOverrides > 0) at("radius overrides", h.RadiusOverridePos, 0, l.radius);
  if (c.curveOverrides > 0) at("curve overrides", h.CurveOverridePos, 0, l.curve);
  if (c.imageOverrides > 0) at("image overrides", h.ImageOverridePos, 0, l.image);
  if (c.sisterPairs > 0) at("sister pairs", h.SisterPairPos, vesk::kSisterPairPosOffset, l.sisters);
  if (c.surveys > 0) at("surveys", h.SurveyPos, 0, l.surveys);
  at("facility groups", h.FacilityGroupPos, vesk::kFacilityGroupPosOffset, l.facilityGroups);
  at("sector groups", h.SectorGroupPos, vesk::kSectorGroupPosOffset, l.sectorGroups);
  if (c.sites > 0) at("sites", h.SitePos, 0, l.sites);
  at("history", h.HistoryPos, 0, l.history);
}

bool OlderThan(const ModelHeader& h, int version, int release) {
  return h.FormatVersion < version || (h.FormatVersion == version && h.Release < release);
}

int16_t ValidScheme(int16_t scheme) { return scheme >= 0 && scheme <= 3 ? scheme : 0; }

uint64_t Segments(int16_t scheme) {
  SegmentPair d = SchemeDims(ValidScheme(scheme));
  return static_cast<uint64_t>(d.first) * static_cast<uint64_t>(d.second);
}

// Blank once trimmed: nothing but blanks, tabs and never-set NULs.
template <size_t N>
bool IsBlankText(const FixedText<N>& text) {
  for (uint8_t b : text.bytes()) {
    if (b != ' ' && b != '\t' && b != 0) return false;
  }
  return true;
}

// The highest group whose definition is not blank; 0 when all are.
int16_t LastGroupInUse(const Array1<FixedText<kGroupDefWidth>, kGroupDefCount>& defs) {
  for (size_t k = kGroupDefCount; k >= 1; --k) {
    if (!IsBlankText(defs[k])) return static_cast<int16_t>(k);
  }
  return 0;
}

int32_t NegatedArea(int32_t v) { return v > 0 ? -v : v; }
int32_t PositiveArea(int32_t v) {
  if (v >= 0) return v;
  return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -v;
}

[[noreturn]] void Overflow() { throw RuntimeError(kErrOverflow); }

int32_t Plain(uint64_t offset) {
  if (offset > static_cast<uint64_t>(kMaxPosition)) Overflow();
  return static_cast<int32_t>(offset);
}

int32_t Encoded(uint64_t offset, int32_t protection) {
  auto v = vesk::EncodePos(Plain(offset), protection);
  if (!v) Overflow();
  return *v;
}

// Collects the file record by record and hands it to the sink in large blocks.
class ChunkWriter {
 public:
  ChunkWriter(ByteSink& sink, uint64_t total) : sink_(sink) {
    buffer_.reserve(static_cast<size_t>(std::min<uint64_t>(total, kBlock + kBlock / 2)));
  }

  template <class Rec>
  void Record(const Rec& rec) {
    auto bytes = EncodeRecord(rec);
    Bytes(bytes.data(), bytes.size());
  }
  template <size_t N>
  void Text(const FixedText<N>& t) {
    Bytes(t.bytes().data(), N);
  }
  void F32(float v) {
    uint8_t b[4];
    StoreU32LE(b, std::bit_cast<uint32_t>(v));
    Bytes(b, 4);
  }
  void I16(int16_t v) {
    uint8_t b[2];
    StoreU16LE(b, static_cast<uint16_t>(v));
    Bytes(b, 2);
  }
  void Bytes(const uint8_t* p, size_t n) {
    buffer_.insert(buffer_.end(), p, p + n);
    if (buffer_.size() >= kBlock) Flush();
  }
  void Flush() {
    if (!buffer_.empty()) sink_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

 private:
  static constexpr size_t kBlock = 1 << 20;
  ByteSink& sink_;
  std::vector<uint8_t> buffer_;
};

// Counts of the model in memory as the writer will write them.
SectionCounts SaveCounts(const Session& s, int16_t facilityGroups, int16_t sectorGroups) {
  const ModelHeader& h = s.model.Header;
  auto count = [](int16_t v) { return v > 0 ? static_cast<uint64_t>(v) : 0; };
  SectionCounts c;
  c.facilities = count(h.FacilityCount);
  c.sectors = count(h.SectorCount);
  c.distances = s.calc.DistancesCalculated;
  c.barriers = count(h.BarrierCount);
  c.volumes = s.calc.MarketCalculated;
  c.radiusOverrides = count(h.RadiusOverrideCount);
  c.curveOverrides = count(h.CurveOverrideCount);
  c.imageOverrides = count(h.ImageOverrideCount);
  c.sisterPairs = count(h.SisterPairCount);
  c.surveys = count(h.SurveyCount);
  c.facilityGroups = count(facilityGroups);
  c.sectorGroups = count(sectorGroups);
  c.sites = count(h.SiteCount);
  c.segments = Segments(h.LifestyleScheme);
  return c;
}

// Every count must lie within the array it counts, so the writer never reads past one.
void CheckWritable(const Session& s, const SectionCounts& c) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  auto within = [](int16_t count, size_t size) {
    if (count < 0 || static_cast<size_t>(count) > size) throw RuntimeError(kErrSubscript);
  };
  within(h.FacilityCount, std::min(m.Facilities.size(), m.FacilityTexts.size()));
  within(h.FacilityCount, m.ClosedFlag.size());
  within(h.SectorCount, std::min({m.Sectors.size(), m.SectorDemos.size(), m.ExtraSecCols.size()}));
  within(h.BarrierCount, m.Barriers.size());
  within(h.RadiusOverrideCount, m.RadiusOverrides.size());
  within(h.CurveOverrideCount, m.CurveOverrides.size());
  within(h.ImageOverrideCount, m.ImageOverrides.size());
  within(h.SisterPairCount, std::min(m.SisterPairs.size(), m.SisterBarriers.size()));
  within(h.SurveyCount, m.Surveys.size());
  within(h.SiteCount, m.SiteEvals.size());
  if (c.distances && (c.facilities > s.calc.DistanceMatrix.rows() || c.sectors > s.calc.DistanceMatrix.cols())) {
    throw RuntimeError(kErrSubscript);
  }
  if (c.volumes && c.facilities > s.calc.FacilityVolume.size()) throw RuntimeError(kErrSubscript);
  SegmentPair dims = SchemeDims(ValidScheme(h.LifestyleScheme));
  if (c.facilities > 0 && (m.LifestyleWeights.firstCount() != static_cast<size_t>(dims.first) ||
                           m.LifestyleWeights.secondCount() != static_cast<size_t>(dims.second) ||
                           m.LifestyleWeights.facilities() < c.facilities)) {
    throw RuntimeError(kErrSubscript);
  }
}

// The file holds the distances facility by facility, the matrix sector by sector: a band of
// facilities is gathered at a time so that both sides are walked in order.
constexpr size_t kDistanceBand = 16;

void WriteDistances(const Matrix1<float>& d, size_t facilities, size_t sectors, ChunkWriter& out) {
  std::vector<uint8_t> band(kDistanceBand * sectors * sizeof(float));
  const float* m = d.raw();
  const size_t rows = d.rows();
  for (size_t f0 = 0; f0 < facilities; f0 += kDistanceBand) {
    const size_t f1 = std::min(facilities, f0 + kDistanceBand);
    for (size_t j = 0; j < sectors; ++j) {
      const float* column = m + j * rows;
      for (size_t f = f0; f < f1; ++f) {
        StoreU32LE(band.data() + ((f - f0) * sectors + j) * sizeof(float), std::bit_cast<uint32_t>(column[f]));
      }
    }
    out.Bytes(band.data(), (f1 - f0) * sectors * sizeof(float));
  }
}

// The inverse of WriteDistances; the caller has checked that the bytes hold the whole section.
void ReadDistances(const uint8_t* section, size_t facilities, size_t sectors, Matrix1<float>& d) {
  if (facilities > d.rows() || sectors > d.cols()) throw RuntimeError(kErrSubscript);
  float* m = d.raw();
  const size_t rows = d.rows();
  for (size_t f0 = 0; f0 < facilities; f0 += kDistanceBand) {
    const size_t f1 = std::min(facilities, f0 + kDistanceBand);
    for (size_t j = 0; j < sectors; ++j) {
      float* column = m + j * rows;
      for (size_t f = f0; f < f1; ++f) {
        column[f] = std::bit_cast<float>(LoadU32LE(section + (f * sectors + j) * sizeof(float)));
      }
    }
  }
}

std::string ProgramPathOf(const Environment& env) { return env.programPath.empty() ? ProgramPath() : env.programPath; }

}  // namespace

std::string TwoDigitYearDate(const std::string& shortDate) {
  if (shortDate.size() < 8) return shortDate;
  return shortDate.substr(0, shortDate.size() - 4) + shortDate.substr(shortDate.size() - 2);
}

SaveStamp MakeSaveStamp(const Environment& env) {
  SaveStamp stamp;
  stamp.SaveDate = TwoDigitYearDate(ShortDate(env.today()));
  std::string program = ProgramPathOf(env);
  auto modified = FileModifiedDate(program);
  stamp.ProgramDate = modified ? TwoDigitYearDate(ShortDate(*modified)) : stamp.SaveDate;
  stamp.WriterName = FileNoExt(FileNameOf(program));
  return stamp;
}

std::optional<std::string> LifestyleWeightFault(const Model& m) {
  const LifestyleWeightArray& w = m.LifestyleWeights;
  size_t facilities = std::min<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0), w.facilities());
  size_t segments = w.firstCount() * w.secondCount();
  for (size_t f = 1; f <= facilities; ++f) {
    const int16_t* weights = w.facility(f);
    for (size_t k = 0; k < segments; ++k) {
      if (kLifestyleWeightBounds.Holds(weights[k])) continue;
      int first = static_cast<int>(k / w.secondCount()) + 1;
      int second = static_cast<int>(k % w.secondCount()) + 1;
      int32_t key = f <= m.Facilities.size() ? m.Facilities[f].MapKey : 0;
      return "Lifestyle weight " + MakeLifestyleCode(m.Lifestyle, first, second) + " for facility " + MapKeyText(key) +
             " is out of range (" + std::to_string(static_cast<int>(kLifestyleWeightBounds.min)) + "-" +
             std::to_string(static_cast<int>(kLifestyleWeightBounds.max)) + ")." +
             "  Check all the facility lifestyle weights before saving the model.";
    }
  }
  return std::nullopt;
}

ModelHeader PrepareSaveHeader(const Session& s, const SaveStamp& stamp) {
  ModelHeader h = s.model.Header;
  h.DistancesSaved = s.calc.DistancesCalculated ? -1 : 0;
  h.FormatWord.set("Vesk");
  h.SaveDate.set(stamp.SaveDate);
  h.ProgramDate.set(stamp.ProgramDate);
  h.WriterName.set(stamp.WriterName);
  h.FacilityGroupCount = LastGroupInUse(s.model.FacilityGroupDefs);
  h.SectorGroupCount = LastGroupInUse(s.model.SectorGroupDefs);

  SectionCounts c = SaveCounts(s, h.FacilityGroupCount, h.SectorGroupCount);
  Layout l = LayoutOf(c);
  if (l.end > static_cast<uint64_t>(kMaxPosition)) Overflow();

  if (c.sectors == 0) {
    h.SectorPos = vesk::kNoSectorPos;
    h.CheckValue = vesk::kNoSectorCheck;
  } else {
    h.SectorPos = Encoded(l.sectors, vesk::kSectorPosOffset);
    h.CheckValue = vesk::CheckValueOf(Plain(l.sectors));
  }
  if (c.facilities == 0) {
    h.SectorPosEcho = h.OldTextsPos;
    h.FacilityPos = vesk::kNoFacilityPos;
  } else {
    h.FacilityPos = Encoded(l.facilities, vesk::kFacilityPosOffset);
    auto echo = vesk::EncodePos(h.SectorPos, vesk::kSectorPosEchoAmount);
    if (!echo) Overflow();
    h.SectorPosEcho = *echo;
  }
  h.DistancesPos = c.distances ? Encoded(l.distances, vesk::kDistancesPosOffset) : vesk::kNoDistancesPos;
  h.BarrierPos = c.barriers > 0 ? Encoded(l.barriers, vesk::kBarrierPosOffset) : vesk::kNoBarrierPos;
  h.VolumesPos = c.volumes ? Encoded(l.volumes, vesk::kVolumesPosOffset) : vesk::kNoVolumesPos;
  h.RadiusOverridePos = c.radiusOverrides > 0 ? Plain(l.radius) : 0;
  h.CurveOverridePos = c.curveOverrides > 0 ? Plain(l.curve) : 0;
  if (c.imageOverrides > 0) h.ImageOverridePos = Plain(l.image);
  if (c.sisterPairs > 0) h.SisterPairPos = Encoded(l.sisters, vesk::kSisterPairPosOffset);
  if (c.surveys > 0) h.SurveyPos = Plain(l.surveys);
  h.FacilityGroupPos = Encoded(l.facilityGroups, vesk::kFacilityGroupPosOffset);
  h.SectorGroupPos = Encoded(l.sectorGroups, vesk::kSectorGroupPosOffset);
  if (c.sites > 0) h.SitePos = Plain(l.sites);
  h.HistoryPos = Plain(l.history);
  return h;
}

void WriteModelFile(const Session& s, const ModelHeader& header, ByteSink& sink) {
  const Model& m = s.model;
  SectionCounts c = SaveCounts(s, header.FacilityGroupCount, header.SectorGroupCount);
  CheckWritable(s, c);
  const bool balance = !IsTactics(s.run);

  ChunkWriter out(sink, LayoutOf(c).end);
  ModelHeader stored = header;
  stored.FacilityCount = vesk::BiasCount(header.FacilityCount, vesk::kFacilityCountBias);
  stored.SectorCount = vesk::BiasCount(header.SectorCount, vesk::kSectorCountBias);
  out.Record(stored);

  for (size_t i = 1; i <= c.sectors; ++i) {
    out.Record(m.Sectors.unchecked(i));
    out.Record(m.SectorDemos.unchecked(i));
  }
  for (size_t f = 1; f <= c.facilities; ++f) {
    FacilityRec rec = m.Facilities.unchecked(f);
    if (m.ClosedFlag.unchecked(f)) {
      rec.SalesArea = NegatedArea(rec.SalesArea);
      rec.TotalArea = NegatedArea(rec.TotalArea);
    }
    if (balance) rec.BaseDraw = rec.DrawPct;
    out.Record(m.FacilityTexts.unchecked(f));
    out.Record(rec);
  }
  if (c.distances) WriteDistances(s.calc.DistanceMatrix, c.facilities, c.sectors, out);
  for (size_t i = 1; i <= c.barriers; ++i) out.Record(m.Barriers.unchecked(i));
  if (c.volumes) {
    for (size_t f = 1; f <= c.facilities; ++f) out.F32(s.calc.FacilityVolume.unchecked(f));
  }
  for (size_t i = 1; i <= c.radiusOverrides; ++i) out.Record(m.RadiusOverrides.unchecked(i));
  for (size_t i = 1; i <= c.curveOverrides; ++i) out.Record(m.CurveOverrides.unchecked(i));
  for (size_t i = 1; i <= c.imageOverrides; ++i) out.Record(m.ImageOverrides.unchecked(i));
  for (size_t i = 1; i <= c.sisterPairs; ++i) out.Record(m.SisterPairs.unchecked(i));
  for (size_t i = 1; i <= c.sisterPairs; ++i) out.Record(m.SisterBarriers.unchecked(i));
  for (size_t i = 1; i <= c.surveys; ++i) out.Record(m.Surveys.unchecked(i));
  for (size_t k = 1; k <= c.facilityGroups; ++k) out.Text(m.FacilityGroupDefs[k]);
  for (size_t k = 1; k <= c.sectorGroups; ++k) out.Text(m.SectorGroupDefs[k]);
  for (size_t i = 1; i <= c.sites; ++i) out.Record(m.SiteEvals.unchecked(i));
  for (const auto& line : m.ModelHistory) out.Text(line);
  for (size_t f = 1; f <= c.facilities; ++f) {
    const int16_t* w = m.LifestyleWeights.facility(f);
    for (size_t k = 0; k < c.segments; ++k) out.I16(w[k]);
  }
  for (size_t i = 1; i <= c.sectors; ++i) out.Record(m.ExtraSecCols.unchecked(i));
  for (const auto& name : m.ExtraSecColNames) out.Text(name);
  out.Flush();
}

std::vector<uint8_t> EncodeModelFile(const Session& s, const SaveStamp& stamp) {
  ModelHeader h = PrepareSaveHeader(s, stamp);
  VectorSink sink;
  WriteModelFile(s, h, sink);
  return sink.take();
}

bool WriteData(Session& s, Ui& ui, const std::string& path) {
  if (auto fault = LifestyleWeightFault(s.model)) {
    ui.MsgBox(*fault);
    return false;
  }
  ModelHeader written;
  try {
    try {
      written = PrepareSaveHeader(s, MakeSaveStamp(s.env));
      SaveFileAtomic(path, [&](ByteSink& sink) { WriteModelFile(s, written, sink); });
    } catch (const std::bad_alloc&) {
      throw RuntimeError(kErrOutOfMemory);
    }
  } catch (const RuntimeError& e) {
    ui.MsgBox(
        ErrorMessage(" Sub WriteData", e) + "  Please note that the model (if any) just generated has invalid data",
        MsgButtons::OK, "Error");
    return false;
  }
  s.model.Header = written;
  if (!IsTactics(s.run)) {
    for (size_t f = 1; f <= static_cast<size_t>(std::max<int16_t>(written.FacilityCount, 0)); ++f) {
      FacilityRec& rec = s.model.Facilities[f];
      rec.BaseDraw = rec.DrawPct;
    }
  }
  ui.Yield();
  return true;
}

namespace {

constexpr const char* kUnsortedFacilities =
    "Warning - Facility is not sorted by map key - Please report to Helmsby Zirezezid";
constexpr const char* kNoModeLetter = "Tavri Files should have a B or T in col 10 of the 1st record - invalid file ";

// Reads the records of a section one after another from its start.
class Cursor {
 public:
  Cursor(std::span<const uint8_t> bytes, uint64_t pos) : bytes_(bytes), pos_(pos) {}

  template <class Rec>
  void Record(Rec& rec) {
    Decode(RecordReader(bytes_, At(Rec::kSize)), rec);
    pos_ += Rec::kSize;
  }
  template <size_t N>
  void Text(FixedText<N>& t) {
    RecordReader(bytes_, 0).Bytes(At(N), t.bytes().data(), N);
    pos_ += N;
  }
  float F32() {
    float v = RecordReader(bytes_, 0).F32(At(4));
    pos_ += 4;
    return v;
  }
  int16_t I16() {
    int16_t v = RecordReader(bytes_, 0).I16(At(2));
    pos_ += 2;
    return v;
  }

 private:
  size_t At(size_t n) const {
    if (pos_ > bytes_.size() || bytes_.size() - pos_ < n) throw RuntimeError(kErrPastEnd);
    return static_cast<size_t>(pos_);
  }

  std::span<const uint8_t> bytes_;
  uint64_t pos_;
};

// The order that sorts sectors 1..n by key, equal keys keeping their order: the file position
// (from 1) of the sector that goes to each index.
std::vector<size_t> SectorOrderByKey(const Vec1<SectorRec>& sectors, size_t n) {
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{1});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sectors.unchecked(a).MapKey < sectors.unchecked(b).MapKey; });
  return order;
}

template <class T>
void Permute(Vec1<T>& items, const std::vector<size_t>& order) {
  std::vector<T> moved(order.size());
  for (size_t k = 0; k < order.size(); ++k) moved[k] = items.unchecked(order[k]);
  for (size_t k = 0; k < order.size(); ++k) items.unchecked(k + 1) = std::move(moved[k]);
}

void BlankFromFirstNul(FixedText<16>& name) {
  auto& b = name.bytes();
  auto nul = std::find(b.begin(), b.end(), uint8_t{0});
  std::fill(nul, b.end(), uint8_t{' '});
}

void ReadGroupDefs(Cursor& in, Array1<FixedText<kGroupDefWidth>, kGroupDefCount>& defs, int16_t count) {
  for (size_t k = 1; k <= kGroupDefCount; ++k) {
    if (k <= static_cast<size_t>(count)) {
      in.Text(defs[k]);
      if (defs[k].bytes()[0] == 0) defs[k].set("");
    } else {
      defs[k].set("");
    }
  }
}

// The model's kind from the letter in the file's tag; false, after saying so, for any other letter.
bool ReadModelKind(Session& t, Ui& ui) {
  switch (t.model.Header.Tag.bytes()[9]) {
    case 'T': t.run.ModelKind = "Tactics"; return true;
    case 'B': t.run.ModelKind = "Balance"; return true;
    default: ui.MsgBox(kNoModeLetter); return false;
  }
}

// How many records of each section the header says the file holds.
SectionCounts CountSections(const ModelHeader& h, int64_t distancesPos) {
  SectionCounts c;
  c.facilities = static_cast<uint64_t>(h.FacilityCount);
  c.sectors = static_cast<uint64_t>(h.SectorCount);
  c.distances = distancesPos >= 1;
  c.barriers = static_cast<uint64_t>(h.BarrierCount);
  c.volumes = vesk::VolumesPresent(h.VolumesPos);
  c.radiusOverrides = static_cast<uint64_t>(h.RadiusOverrideCount);
  c.curveOverrides = static_cast<uint64_t>(h.CurveOverrideCount);
  c.imageOverrides = static_cast<uint64_t>(h.ImageOverrideCount);
  c.sisterPairs = static_cast<uint64_t>(h.SisterPairCount);
  c.surveys = static_cast<uint64_t>(h.SurveyCount);
  c.facilityGroups = static_cast<uint64_t>(h.FacilityGroupCount);
  c.sectorGroups = static_cast<uint64_t>(h.SectorGroupCount);
  c.sites = static_cast<uint64_t>(h.SiteCount);
  c.weights = h.FormatVersion >= 8;
  c.segments = Segments(h.LifestyleScheme);
  c.extras = !OlderThan(h, 8, 2);
  return c;
}

// Where each section starts, once everything the counts ask for is known to be in the file.
Layout CheckedLayout(const ModelHeader& h, const SectionCounts& c, std::span<const uint8_t> bytes) {
  const Layout l = LayoutOf(c);
  if (l.end > bytes.size()) {
    throw RuntimeError(kErrPastEnd, ErrorDescription(kErrPastEnd) + ": the counts in its header need " +
                                        std::to_string(l.end) + " bytes, the file holds " +
                                        std::to_string(bytes.size()));
  }
  if (l.end > static_cast<uint64_t>(kMaxPosition)) Overflow();
  CheckStoredPositions(h, c, l);
  return l;
}

// The sectors and their demographics, sorted by map key when the file has them out of order, with
// the fields older files lack set and each sector's lifestyle segment looked up. Returns the file
// position of the sector that went to each index, empty when they were in order.
std::vector<size_t> ReadSectors(Session& t, Ui& ui, std::span<const uint8_t> bytes, const Layout& l, size_t nSectors,
                                bool before72) {
  Model& m = t.model;
  const ModelHeader& h = m.Header;
  const bool balance = IsBalance(t.run);
  Cursor in(bytes, l.sectors);
  bool unsorted = false;
  int32_t previousKey = 0;
  for (size_t i = 1; i <= nSectors; ++i) {
    SectorRec& sec = m.Sectors[i];
    in.Record(sec);
    in.Record(m.SectorDemos[i]);
    if (balance) sec.CurrentPop = sec.BasePop;
    if (sec.HiLite != 1) sec.HiLite = 0;
    if (sec.MapKey < previousKey) unsorted = true;
    previousKey = sec.MapKey;
  }
  std::vector<size_t> order;
  if (unsorted && nSectors > 1) {
    order = SectorOrderByKey(m.Sectors, nSectors);
    Permute(m.Sectors, order);
    Permute(m.SectorDemos, order);
  }
  if (before72) {
    for (size_t i = 1; i <= nSectors; ++i) {
      m.Sectors[i].County = 0;
      m.Sectors[i].State = 0;
    }
  }
  if (h.FormatVersion >= 8) {
    int16_t errors = 0;
    for (size_t i = 1; i <= nSectors; ++i) {
      SectorRec& sec = m.Sectors[i];
      ChkSecLifestyle(m.Lifestyle, static_cast<int>(i), sec.LifestyleCode, sec.MapKey, errors, ui);
    }
  } else {
    for (size_t i = 1; i <= nSectors; ++i) {
      m.Sectors[i].LifestyleCode.set(m.Lifestyle.DefaultSegmentCode);
      m.Lifestyle.SectorSegmentIndex[i] = m.Lifestyle.DefaultSegmentIndex;
    }
  }
  return order;
}

// The facilities with their texts: blank chains take the name, the closed sign moves from the
// areas to the closed flag, and the size, cross street and base draw follow from the record. A
// warning when they are out of map-key order.
void ReadFacilities(Session& t, Ui& ui, std::span<const uint8_t> bytes, const Layout& l, size_t nFacilities,
                    bool before93) {
  Model& m = t.model;
  const ModelHeader& h = m.Header;
  const bool balance = IsBalance(t.run);
  Cursor in(bytes, l.facilities);
  bool unsorted = false;
  int32_t previousKey = 0;
  for (size_t f = 1; f <= nFacilities; ++f) {
    FacilityText& text = m.FacilityTexts[f];
    FacilityRec& rec = m.Facilities[f];
    in.Record(text);
    in.Record(rec);
    // The name is cleaned first so that a blank chain takes the name as it will be shown.
    BlankFromFirstNul(rec.Name);
    if (IsBlankText(text.Chain)) text.Chain.bytes() = rec.Name.bytes();
    if (rec.MapKey < previousKey) unsorted = true;
    previousKey = rec.MapKey;
    // A closed facility carries the sign on both areas; either one negative is enough, since an
    // area of 0 cannot carry it.
    m.SisterMember[f] = false;
    m.ClosedFlag[f] = rec.SalesArea < 0 || rec.TotalArea < 0;
    rec.SalesArea = PositiveArea(rec.SalesArea);
    rec.TotalArea = PositiveArea(rec.TotalArea);
    m.FacilitySize[f] = static_cast<float>(h.SizeBasis == 1 ? rec.SalesArea : rec.TotalArea);
    m.CrossStreet[f] = JoinCrossStreet(rec);
    if (!balance && rec.BaseDraw < 1) rec.BaseDraw = rec.DrawPct;
    if (before93) rec.Reserved264 = {};
  }
  if (unsorted && nFacilities > 1) ui.MsgBox(kUnsortedFacilities);
}

// The barriers, the stored volumes and the three override lists.
void ReadBarriersVolumesOverrides(Session& t, std::span<const uint8_t> bytes, const Layout& l, const SectionCounts& c) {
  Model& m = t.model;
  CalcState& calc = t.calc;
  Cursor in(bytes, l.barriers);
  for (size_t i = 1; i <= c.barriers; ++i) in.Record(m.Barriers[i]);

  calc.MarketCalculated = c.volumes;
  if (c.volumes) {
    in = Cursor(bytes, l.volumes);
    for (size_t f = 1; f <= c.facilities; ++f) calc.FacilityVolume[f] = in.F32();
  }

  in = Cursor(bytes, l.radius);
  for (size_t i = 1; i <= c.radiusOverrides; ++i) in.Record(m.RadiusOverrides[i]);
  in = Cursor(bytes, l.curve);
  for (size_t i = 1; i <= c.curveOverrides; ++i) in.Record(m.CurveOverrides[i]);
  in = Cursor(bytes, l.image);
  for (size_t i = 1; i <= c.imageOverrides; ++i) in.Record(m.ImageOverrides[i]);
}

// Sister pairs: a key of 0 ends the list, and no more than the maximum are kept; their bars follow
// all the stored pairs.
void ReadSisterPairs(Model& m, std::span<const uint8_t> bytes, const Layout& l, size_t stored) {
  ModelHeader& h = m.Header;
  const size_t max = static_cast<size_t>(std::max<int16_t>(h.MaxSisterPairs, 0));
  size_t listed = 0;
  Cursor in(bytes, l.sisters);
  for (size_t i = 1; i <= stored; ++i) {
    SisterPair pair;
    in.Record(pair);
    if (pair.PairKey == 0) break;
    if (i <= max) m.SisterPairs[i] = pair;
    listed = i;
  }
  const size_t kept = std::min(listed, max);
  h.SisterPairCount = static_cast<int16_t>(kept);
  in = Cursor(bytes, l.sisters + SisterPair::kSize * stored);
  for (size_t i = 1; i <= kept; ++i) in.Record(m.SisterBarriers[i]);
}

// The surveys, the group definitions, the site evaluations and the model's history.
void ReadSurveysGroupsSitesHistory(Model& m, std::span<const uint8_t> bytes, const Layout& l, const SectionCounts& c) {
  const ModelHeader& h = m.Header;
  Cursor in(bytes, l.surveys);
  for (size_t i = 1; i <= c.surveys; ++i) in.Record(m.Surveys[i]);

  in = Cursor(bytes, l.facilityGroups);
  ReadGroupDefs(in, m.FacilityGroupDefs, h.FacilityGroupCount);
  in = Cursor(bytes, l.sectorGroups);
  ReadGroupDefs(in, m.SectorGroupDefs, h.SectorGroupCount);

  in = Cursor(bytes, l.sites);
  for (size_t i = 1; i <= static_cast<size_t>(h.SiteCount); ++i) in.Record(m.SiteEvals[i]);
  in = Cursor(bytes, l.history);
  for (auto& line : m.ModelHistory) in.Text(line);
}

// Each facility's lifestyle weights; files without them give every facility the neutral weight
// and the header the dimensions of the scheme in use.
void ReadLifestyleWeights(Model& m, std::span<const uint8_t> bytes, const Layout& l, const SectionCounts& c) {
  ModelHeader& h = m.Header;
  if (c.weights) {
    Cursor in(bytes, l.weights);
    for (size_t f = 1; f <= c.facilities; ++f) {
      int16_t* w = m.LifestyleWeights.facility(f);
      for (size_t k = 0; k < c.segments; ++k) w[k] = in.I16();
    }
  } else {
    h.LifestyleDim1 = m.Lifestyle.LifestyleDims.first;
    h.LifestyleDim2 = m.Lifestyle.LifestyleDims.second;
    for (size_t f = 1; f <= c.facilities; ++f) {
      int16_t* w = m.LifestyleWeights.facility(f);
      std::fill(w, w + c.segments, int16_t{100});
    }
  }
}

// The extra sector columns, in the sectors' order, and their names.
void ReadExtraSectorColumns(Model& m, std::span<const uint8_t> bytes, const Layout& l, size_t nSectors,
                            const std::vector<size_t>& sectorOrder) {
  Cursor in(bytes, l.extras);
  for (size_t i = 1; i <= nSectors; ++i) in.Record(m.ExtraSecCols[i]);
  if (!sectorOrder.empty()) Permute(m.ExtraSecCols, sectorOrder);
  for (auto& name : m.ExtraSecColNames) in.Text(name);
}

}  // namespace

bool ReadVeskFile(Session& t, Ui& ui, std::span<const uint8_t> bytes, const std::string& path,
                  SisterPairStep sisterPairs) {
  Model& m = t.model;
  ModelHeader& h = m.Header;
  CalcState& calc = t.calc;
  calc.DistancesCalculated = false;
  if (!ReadModelKind(t, ui)) return false;

  h.FacilityCount = vesk::UnbiasCount(h.FacilityCount, vesk::kFacilityCountBias);
  h.SectorCount = vesk::UnbiasCount(h.SectorCount, vesk::kSectorCountBias);
  CheckStoredCounts(h);
  const bool before72 = OlderThan(h, 7, 2);
  const bool before82 = OlderThan(h, 8, 2);
  const bool before93 = OlderThan(h, 9, 3);
  if (h.LifestyleScheme < 0 || h.LifestyleScheme > 3 || before82) h.LifestyleScheme = 0;
  if (h.ExtraColumnCount < 0 || h.ExtraColumnCount > 10) h.ExtraColumnCount = 0;

  const int64_t distancesPos = static_cast<int64_t>(h.DistancesPos) - vesk::kDistancesPosOffset;
  if (distancesPos < std::numeric_limits<int32_t>::min()) Overflow();

  // Everything the counts ask for must be in the file before a single array is sized.
  const SectionCounts c = CountSections(h, distancesPos);
  const Layout l = CheckedLayout(h, c, bytes);

  RepairHeaderBeforeRedim(t, path, ui);
  SetLifestyleDims(m.Lifestyle, h.LifestyleScheme, h.LifestyleDim1, h.LifestyleDim2);
  RedimModel(t);
  if (before82) {
    h.ExtraColumnCount = 0;
    for (auto& name : m.ExtraSecColNames) name.set("");
  }
  LoadLifestyleNames(m.Lifestyle, t.sys.SysFolder);
  RepairHeaderAfterRedim(t);
  if (before72) {
    h.RatingsScale = 5;
    t.sys.SysHeader.RatingsScale = 5;
  }

  const std::vector<size_t> sectorOrder = ReadSectors(t, ui, bytes, l, c.sectors, before72);
  ReadFacilities(t, ui, bytes, l, c.facilities, before93);

  // Distances: kept in the matrix, but they are measured again before they are next used.
  h.DistancesPos = static_cast<int32_t>(distancesPos);
  t.sys.SysSettings.DistancesStored = c.distances ? -1 : 0;
  if (c.distances) ReadDistances(bytes.data() + l.distances, c.facilities, c.sectors, calc.DistanceMatrix);

  ReadBarriersVolumesOverrides(t, bytes, l, c);
  ReadSisterPairs(m, bytes, l, c.sisterPairs);
  sisterPairs(t, ui);
  ReadSurveysGroupsSitesHistory(m, bytes, l, c);
  ReadLifestyleWeights(m, bytes, l, c);
  if (c.extras) ReadExtraSectorColumns(m, bytes, l, c.sectors, sectorOrder);
  return true;
}

bool ReadModelBytes(Session& s, Ui& ui, std::span<const uint8_t> bytes, const std::string& path,
                    SisterPairStep sisterPairs) {
  // The scratch session starts as the live one, so that what a model file does not hold (the
  // forecasts, arrays whose maximum is 0) stays as it is; the calculation arrays start empty.
  auto t = std::make_unique<Session>();
  bool read = false;
  try {
    try {
      t->model = s.model;
      t->sys = s.sys;
      t->run = s.run;
      t->env = s.env;
      if (bytes.size() < ModelHeader::kSize) throw RuntimeError(kErrPastEnd);
      Decode(RecordReader(bytes, 0), t->model.Header);
      t->calc.PullCalculated = false;
      t->calc.MarketCalculated = false;
      const auto& word = t->model.Header.FormatWord.bytes();
      read = std::equal(word.begin(), word.end(), "Vesk") ? ReadVeskFile(*t, ui, bytes, path, sisterPairs)
                                                          : ReadPositionLayoutFile(*t, ui, bytes, path, sisterPairs);
    } catch (const std::bad_alloc&) {
      throw RuntimeError(kErrOutOfMemory);
    } catch (const std::length_error&) {
      throw RuntimeError(kErrOutOfMemory);
    } catch (const RuntimeError&) {
      throw;
    } catch (const std::exception& e) {
      // Nothing else is expected; should it come, the file is refused all the same.
      throw RuntimeError(kErrInvalidCall, e.what());
    }
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(" Sub ReadDataVesk", e), MsgButtons::OK, "Error");
    return false;
  }
  if (!read) return false;
  s.model = std::move(t->model);
  s.calc = std::move(t->calc);
  s.run = std::move(t->run);
  s.selection = std::move(t->selection);
  s.sys.SysSettings.DistancesStored = t->sys.SysSettings.DistancesStored;
  s.sys.SysHeader.RatingsScale = t->sys.SysHeader.RatingsScale;
  ui.Yield();
  return true;
}

namespace {

// A whole file in one block of its exact size, read once: a model file can be tens of megabytes,
// and growing a buffer as it is read would copy it several times.
struct FileBlock {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

FileBlock ReadFileBlock(const std::string& path) {
  int fd = OpenFileToRead(path);
  FileBlock block;
  try {
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowFileError(errno);
    const size_t size = static_cast<size_t>(std::max<off_t>(st.st_size, 0));
    try {
      block.data.reset(new uint8_t[size == 0 ? 1 : size]);
    } catch (const std::bad_alloc&) {
      throw RuntimeError(kErrOutOfMemory);
    }
    // The file may have changed size since fstat: what is read is what counts.
    while (block.size < size) {
      ssize_t n = ::read(fd, block.data.get() + block.size, size - block.size);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowFileError(errno);
      }
      if (n == 0) break;
      block.size += static_cast<size_t>(n);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return block;
}

}  // namespace

bool ReadDataVesk(Session& s, Ui& ui, const std::string& path, SisterPairStep sisterPairs) {
  if (Trim(path).empty()) return false;
  // Names from the recent list may carry blanks the file's own name does not.
  const std::string file = FileExists(path) ? path : Trim(path);
  FileBlock block;
  if (FileExists(file)) {
    try {
      block = ReadFileBlock(file);
    } catch (const RuntimeError& e) {
      ui.MsgBox(ErrorMessage(" Sub ReadDataVesk", e), MsgButtons::OK, "Error");
      return false;
    }
  }
  if (block.size == 0) {
    // A folder or a pipe chosen as the model is there, it is only no file.
    if (const std::string kind = NonFileKind(file); !kind.empty())
      ui.MsgBox("The model file " + path + " cannot be read.\rIt is " + kind + ", not a file.", MsgButtons::OK,
                "Error");
    else
      ui.MsgBox(path + " does not exist!");
    return false;
  }
  return ReadModelBytes(s, ui, std::span<const uint8_t>(block.data.get(), block.size), path, sisterPairs);
}

void CheckStoredCounts(const ModelHeader& h, bool groupCountsStored) {
  auto bad = [] { throw RuntimeError(kErrSubscript); };
  if (h.MaxFacilities < 1 || h.MaxSectors < 1) bad();
  for (int16_t max : {h.MaxBarriers, h.MaxCurveOverrides, h.MaxImageOverrides, h.MaxRadiusOverrides, h.MaxSurveys,
                      h.MaxSisterPairs, h.MaxSites}) {
    if (max < 0) bad();
  }
  auto within = [&](int16_t count, int16_t max) {
    if (count < 0 || count > max) bad();
  };
  within(h.FacilityCount, h.MaxFacilities);
  within(h.SectorCount, h.MaxSectors);
  within(h.BarrierCount, h.MaxBarriers);
  within(h.CurveOverrideCount, h.MaxCurveOverrides);
  within(h.ImageOverrideCount, h.MaxImageOverrides);
  within(h.RadiusOverrideCount, h.MaxRadiusOverrides);
  // RedimModel raises MaxSurveys to the count; the site and sister-pair counts are cut to their
  // maxima after the stored number of records has been walked.
  for (int16_t count : {h.SurveyCount, h.SiteCount, h.SisterPairCount}) {
    if (count < 0) bad();
  }
  if (groupCountsStored) {
    within(h.FacilityGroupCount, static_cast<int16_t>(kGroupDefCount));
    within(h.SectorGroupCount, static_cast<int16_t>(kGroupDefCount));
  }
}

}  // namespace tavri
