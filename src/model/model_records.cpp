/*
 * Turns model records into their file bytes and back. Each record type has one Fields overload
 * that lists its fields with their byte offsets; DecodeFields and EncodeFields walk that list with
 * a reading or a writing callback, and the static_asserts check the lists at compile time. The
 * public Decode and Encode overloads only forward to those two templates. The functions at the end
 * share out a 32-character cross street between two text fields of a facility record.
 */
#include "model/model_records.h"

#include <algorithm>

#include "model/record_fields.h"

namespace tavri {

namespace {

// The requires clause picks the overload by record type. Stripping const lets one list serve the
// decoder, which passes a mutable record, and the encoder, which passes a const one.
template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, FacilityRec> {
  f(0, r.MapKey);
  f(4, r.X);
  f(8, r.Y);
  f(12, r.SalesArea);
  f(16, r.TotalArea);
  f(20, r.ObservedVolume);
  f(24, r.DrawPct);
  f(28, r.Image);
  f(32, r.Curve);
  f(36, r.Radius);
  f(40, r.Name);
  f(56, r.CrossStreetHead);
  f(78, r.IpaRankText);
  f(84, r.Parking);
  f(86, r.InteriorCondition);
  f(88, r.Checkouts);
  f(90, r.Hours);
  f(122, r.Operation);
  f(126, r.ExteriorCondition);
  f(130, r.Rating1);
  f(134, r.Rating2);
  f(138, r.Rating3);
  // Offsets must rise down the list because FieldsTile compares each with the end of the field
  // before it: Rating5 at 142 takes 4 bytes, so Rating4 follows at 146.
  f(142, r.Rating5);
  f(146, r.Rating4);
  f(150, r.AdjacentRetail1);
  f(182, r.AdjacentRetail2);
  f(214, r.Comment);
  f(246, r.Reserved246);
  f(248, r.StoreClass);
  f(250, r.Reserved250);
  f(254, r.BaseDraw);
  f(258, r.HiLite);
  f(260, r.Reserved260);
  f(262, r.ImageRank);
  f(264, r.Reserved264);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, FacilityText> {
  f(0, r.Address);
  f(30, r.Quadrant);
  f(32, r.City);
  // City starts at 32 and takes 25 bytes, so State falls on the odd offset 57. Offsets are file
  // positions, independent of how the compiler lays out the struct.
  f(57, r.State);
  f(59, r.Zip);
  f(69, r.Phone);
  f(81, r.CenterName);
  f(106, r.Supplier);
  f(126, r.Chain);
  f(142, r.FacilityType);
  f(147, r.LocationType);
  f(152, r.Age);
  f(154, r.RemodelYear);
  f(156, r.QxcId);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, SectorRec> {
  f(0, r.MapKey);
  f(4, r.X);
  f(8, r.Y);
  f(12, r.BasePop);
  f(14, r.CurrentPop);
  f(16, r.BasePce);
  f(20, r.Pce);
  f(24, r.BaseFloatPct);
  f(28, r.FloatPct);
  f(32, r.SecondPop);
  f(34, r.ThirdPop);
  f(36, r.Area);
  f(40, r.Comment);
  f(60, r.OtherPct);
  f(62, r.FixedFloat);
  f(64, r.CollegePct);
  f(66, r.MilitaryPct);
  f(68, r.CensusTract);
  f(72, r.County);
  f(74, r.NatProp);
  f(78, r.HiLite);
  f(80, r.State);
  f(82, r.PopLimit);
  f(84, r.Radius);
  f(88, r.LifestyleCode);
  f(90, r.Reserved90);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, SectorDemo> {
  f(0, r.CensusPop);
  f(2, r.WhitePct);
  f(4, r.BlackPct);
  f(6, r.AsianPct);
  f(8, r.HispanicPct);
  f(10, r.HouseholdSize);
  f(12, r.Under18Pct);
  f(14, r.Over65Pct);
  f(16, r.MedianIncome);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, ExtraSecCols> {
  f(0, r.Values);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, BarrierRec> {
  f(0, r.BarrierKey);
  f(4, r.X1);
  f(8, r.Y1);
  f(12, r.X2);
  f(16, r.Y2);
  f(20, r.SideX);
  f(24, r.SideY);
  f(28, r.Weight1);
  f(32, r.Weight2);
  f(36, r.CrossX);
  f(76, r.CrossY);
  f(116, r.CrossCount);
  f(118, r.Description);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, OverrideRec> {
  f(0, r.FacilityKey);
  f(4, r.SectorKey);
  f(8, r.Value);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, SisterPair> {
  f(0, r.PairKey);
  f(4, r.Facility1Key);
  f(8, r.Facility2Key);
  f(12, r.Strength1);
  f(16, r.Strength2);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, SurveyRow> {
  f(0, r.SectorKey);
  f(4, r.Customers);
  f(8, r.AvgPurchase);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, SurveyRec> {
  f(0, r.FacilityKey);
  f(4, r.ColumnCount);
  f(6, r.RowCount);
  f(8, r.ExcludedVolume);
  // All 500 rows travel whatever RowCount holds: 12 + 500 x 12 = 6012, the record's size.
  f(12, r.Rows);
}

template <class R, class F>
constexpr void Fields(R& r, F&& f) requires std::is_same_v<std::remove_const_t<R>, SiteEval> {
  f(0, r.SiteName);
  f(8, r.TrafficYear);
  f(12, r.Texts);
  // 18 texts of 64 bytes take 1152, which puts Analysis at 12 + 1152 = 1164.
  f(1164, r.Analysis);
  f(2164, r.ReservedText);
}

// An overload set cannot be passed as a function argument, so this generic lambda wraps it and
// lets the record type choose Fields at the call.
constexpr auto kVisit = [](auto& rec, auto&& f) { Fields(rec, f); };
// A wrong offset, a gap or a changed width stops the build here. Swapping two neighbours of the
// same width still tiles, so their order needs checking by eye.
static_assert(record_fields::FieldsTile<FacilityRec>(kVisit));
static_assert(record_fields::FieldsTile<FacilityText>(kVisit));
static_assert(record_fields::FieldsTile<SectorRec>(kVisit));
static_assert(record_fields::FieldsTile<SectorDemo>(kVisit));
static_assert(record_fields::FieldsTile<ExtraSecCols>(kVisit));
static_assert(record_fields::FieldsTile<BarrierRec>(kVisit));
static_assert(record_fields::FieldsTile<OverrideRec>(kVisit));
static_assert(record_fields::FieldsTile<SisterPair>(kVisit));
static_assert(record_fields::FieldsTile<SurveyRow>(kVisit));
static_assert(record_fields::FieldsTile<SurveyRec>(kVisit));
static_assert(record_fields::FieldsTile<SiteEval>(kVisit));

// The size check comes before the first Get, so a short buffer leaves rec as it was. Get is chosen
// by each field's type.
template <class Rec>
void DecodeFields(const RecordReader& r, Rec& rec) {
  record_fields::RequireRecord(r, Rec::kSize);
  Fields(rec, [&](size_t off, auto& v) { record_fields::Get(r, off, v); });
}

// Here rec is const, so Fields hands out const references and Put only reads them; a short buffer
// is refused before the first byte is written.
template <class Rec>
void EncodeFields(RecordWriter& w, const Rec& rec) {
  record_fields::RequireRecord(w, Rec::kSize);
  Fields(rec, [&](size_t off, const auto& v) { record_fields::Put(w, off, v); });
}

}  // namespace

void Decode(const RecordReader& r, FacilityRec& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const FacilityRec& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, FacilityText& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const FacilityText& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, SectorRec& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const SectorRec& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, SectorDemo& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const SectorDemo& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, ExtraSecCols& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const ExtraSecCols& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, BarrierRec& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const BarrierRec& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, OverrideRec& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const OverrideRec& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, SisterPair& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const SisterPair& rec) { EncodeFields(w, rec); }
// SurveyRec's codec also comes here, once per row: Get builds a reader at the row's offset and
// calls this overload, so the size check runs again for each row.
void Decode(const RecordReader& r, SurveyRow& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const SurveyRow& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, SurveyRec& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const SurveyRec& rec) { EncodeFields(w, rec); }
void Decode(const RecordReader& r, SiteEval& rec) { DecodeFields(r, rec); }
void Encode(RecordWriter& w, const SiteEval& rec) { EncodeFields(w, rec); }

namespace {

// The head takes the cross street's first characters and the comment's tail the rest; the tail
// starts in the comment at the same position as in the cross street.
constexpr size_t kHead = decltype(FacilityRec::CrossStreetHead)::size();
// The head and the comment are both 22 characters wide, so the cross street's tail begins right
// behind the comment.
static_assert(kHead == kFacilityCommentWidth);
static_assert(decltype(FacilityRec::Comment)::size() == kCrossStreetWidth);

}  // namespace

// Bytes 0-21 go to CrossStreetHead and bytes 22-31 to the same positions in Comment. The first 22
// bytes of Comment stay as they are, so this and SetFacilityComment can run in either order.
void SplitCrossStreet(const FixedText<kCrossStreetWidth>& crossStreet, FacilityRec& rec) {
  const auto& src = crossStreet.bytes();
  std::copy_n(src.begin(), kHead, rec.CrossStreetHead.bytes().begin());
  std::copy(src.begin() + kHead, src.end(), rec.Comment.bytes().begin() + kHead);
}

FixedText<kCrossStreetWidth> JoinCrossStreet(const FacilityRec& rec) {
  FixedText<kCrossStreetWidth> out;
  auto& dst = out.bytes();
  std::copy_n(rec.CrossStreetHead.bytes().begin(), kHead, dst.begin());
  std::copy(rec.Comment.bytes().begin() + kHead, rec.Comment.bytes().end(), dst.begin() + kHead);
  return out;
}

FixedText<kFacilityCommentWidth> FacilityComment(const FacilityRec& rec) {
  FixedText<kFacilityCommentWidth> out;
  std::copy_n(rec.Comment.bytes().begin(), kFacilityCommentWidth, out.bytes().begin());
  return out;
}

// The text first goes into a 22-byte field, so the copy ends before byte 22 of Comment, where the
// cross street's tail begins.
void SetFacilityComment(FacilityRec& rec, std::string_view utf8) {
  FixedText<kFacilityCommentWidth> head(utf8);
  std::copy(head.bytes().begin(), head.bytes().end(), rec.Comment.bytes().begin());
}

}  // namespace tavri
