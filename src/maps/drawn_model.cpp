/*
 * Reduces the parts of the session that a map window shows to one number, and remembers the record
 * keys of the last drawing. Drawn() stores both, Changed() compares a fresh number with the stored
 * one, and the ...Now() methods translate old positions into present ones. Call those before the
 * next Drawn(), which replaces the remembered keys.
 */
#include "maps/drawn_model.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "maps/drawing_key.h"
#include "session/session.h"

namespace tavri {

namespace {

template <class T>
size_t InUse(const Vec1<T>& v, int count) {
  // A negative count becomes 0 and one beyond the table is cut to its size: count 12 over 10
  // records gives 10, so the 1-based loops stay inside.
  return std::min(static_cast<size_t>(std::max(count, 0)), v.size());
}

void AddOverrides(DrawingKey& k, const Vec1<OverrideRec>& rows, int16_t count) {
  // The count comes before the rows, so a row moving from one override list to the next changes
  // the number even though the lists are hashed back to back.
  k.Add(count);
  for (size_t i = 1; i <= InUse(rows, count); ++i) {
    k.Add(rows[i].FacilityKey);
    k.Add(rows[i].SectorKey);
  }
}

// A text field by its raw bytes: the number is taken at every command of a window, so it makes
// no string of its own.
template <size_t N>
void AddText(DrawingKey& k, const FixedText<N>& text) {
  for (size_t i = 0; i < N; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.bytes().data() + i, std::min<size_t>(8, N - i));
    k.Add(word);
  }
}

// Where a record is drawn, and under which key.
template <class Rec>
void AddPlace(DrawingKey& k, const Rec& r) {
  k.Add(r.MapKey);
  k.Add(r.X);
  k.Add(r.Y);
}

}  // namespace

uint64_t DrawnModelStamp(const Session& s) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  DrawingKey k;
  k.Add(h.FacilityCount);
  for (size_t f = 1; f <= InUse(m.Facilities, h.FacilityCount); ++f) {
    AddPlace(k, m.Facilities[f]);
    AddText(k, m.Facilities[f].Name);
    // These side tables may be shorter than the facility table, so each index is checked against
    // its own table before it is read.
    if (f <= m.FacilityTexts.size()) AddText(k, m.FacilityTexts[f].Chain);
    if (f <= m.ClosedFlag.size()) k.Add(m.ClosedFlag[f]);
    if (f <= m.FacilityOrder.size()) k.Add(m.FacilityOrder[f]);
    if (f <= s.calc.FacilityVolume.size()) k.Add(s.calc.FacilityVolume[f]);
  }
  k.Add(h.SectorCount);
  // The extra columns on show are labels the Path window offers, with their values.
  const int extra = std::clamp<int>(h.ExtraColumnCount, 0, 10);
  // Clamped to 0 to 10 before it bounds the column loop below: a header count of 12 reads ten
  // values.
  k.Add(extra);
  for (size_t i = 1; i <= InUse(m.Sectors, h.SectorCount); ++i) {
    AddPlace(k, m.Sectors[i]);
    if (i <= m.SectorOrder.size()) k.Add(m.SectorOrder[i]);
    if (i <= s.calc.SectorDemand.size()) k.Add(s.calc.SectorDemand[i]);
    if (i <= m.ExtraSecCols.size())
      for (int c = 1; c <= extra; ++c) k.Add(m.ExtraSecCols[i].Values[static_cast<size_t>(c)]);
  }
  AddOverrides(k, m.CurveOverrides, h.CurveOverrideCount);
  AddOverrides(k, m.ImageOverrides, h.ImageOverrideCount);
  AddOverrides(k, m.RadiusOverrides, h.RadiusOverrideCount);
  k.Add(s.run.FacColumnSorted);
  k.Add(s.run.SecColumnSorted);
  return k.Value();
}

namespace {

template <class Rec>
std::vector<int32_t> KeysInUse(const Vec1<Rec>& records, int count) {
  std::vector<int32_t> keys;
  for (size_t i = 1; i <= InUse(records, count); ++i) keys.push_back(records[i].MapKey);
  return keys;
}

template <class Rec>
std::vector<int16_t> NowOf(const std::vector<int32_t>& drawnKeys, const Vec1<Rec>& records, int count) {
  std::unordered_map<int32_t, int16_t> at;
  // emplace keeps the first entry, so where two records share a key the lower position wins.
  for (size_t i = 1; i <= InUse(records, count); ++i) at.emplace(records[i].MapKey, static_cast<int16_t>(i));
  // Slot 0 is unused, to match 1-based records. With keys 7 and 9 drawn and only 9 left, now at
  // position 1, the result is {0, 0, 1}.
  std::vector<int16_t> now(drawnKeys.size() + 1, 0);
  for (size_t d = 0; d < drawnKeys.size(); ++d)
    if (const auto found = at.find(drawnKeys[d]); found != at.end()) now[d + 1] = found->second;
  return now;
}

}  // namespace

bool DrawnModel::Commit() const { return s_.mainEdit.CommitPending(); }

// 0 stands for nothing drawn, which is why Forget() resets to it.
bool DrawnModel::Changed() const { return drawn_ != 0 && DrawnModelStamp(s_) != drawn_; }

void DrawnModel::Drawn() {
  // The number and the keys must come from the same state of the model, or a window would map its
  // choices from records it did not draw.
  drawn_ = DrawnModelStamp(s_);
  facKeys_ = KeysInUse(s_.model.Facilities, s_.model.Header.FacilityCount);
  secKeys_ = KeysInUse(s_.model.Sectors, s_.model.Header.SectorCount);
}

void DrawnModel::Forget() {
  drawn_ = 0;
  facKeys_.clear();
  secKeys_.clear();
}

std::vector<int16_t> DrawnModel::FacilitiesNow() const {
  return NowOf(facKeys_, s_.model.Facilities, s_.model.Header.FacilityCount);
}

std::vector<int16_t> DrawnModel::SectorsNow() const {
  return NowOf(secKeys_, s_.model.Sectors, s_.model.Header.SectorCount);
}

int16_t RecordNow(const std::vector<int16_t>& now, int drawn) {
  return drawn >= 1 && static_cast<size_t>(drawn) < now.size() ? now[static_cast<size_t>(drawn)] : 0;
}

}  // namespace tavri
