/*
 * Maps the model file's 1024-byte header to and from a ModelHeader. One table pairs each field
 * with its byte offset, and both directions walk that table, so reading and writing cannot
 * disagree about the layout. Decode and Encode first check the record against the header size,
 * then hand each pair to a getter or putter. A compile-time check runs over the same table.
 */
#include "model/model_header.h"

#include "model/record_fields.h"

namespace tavri {

namespace {

// H is deduced as const ModelHeader when encoding and as plain ModelHeader when decoding, so one
// list serves both.
template <class H, class F>
constexpr void HeaderFields(H& h, F&& f) {
  f(0, h.Tag);
  f(26, h.FormatVersion);
  f(28, h.MaxFacilities);
  // Passes through as it stands: with the bias of 1207, 40 facilities are 1247 in the file, and
  // this table neither adds nor removes it.
  f(30, h.FacilityCount);
  f(32, h.SiteCount);
  // Four bytes at 34, up to 38, so not on a four-byte boundary; copying an ordinarily aligned
  // struct whole would misplace it.
  f(34, h.SectorPosEcho);
  f(38, h.MaxSectors);
  f(40, h.SectorCount);
  f(42, h.CheckValue);
  f(46, h.MaxBarriers);
  f(48, h.BarrierCount);
  f(50, h.BarrierPos);
  f(54, h.MaxCurveOverrides);
  f(56, h.CurveOverrideCount);
  f(58, h.CurveOverridePos);
  f(62, h.MaxImageOverrides);
  f(64, h.ImageOverrideCount);
  f(66, h.ImageOverridePos);
  f(70, h.MaxRadiusOverrides);
  f(72, h.RadiusOverrideCount);
  f(74, h.RadiusOverridePos);
  f(78, h.MaxSurveys);
  f(80, h.SurveyCount);
  f(82, h.SurveyPos);
  f(86, h.FacilityGroupPos);
  f(90, h.SectorGroupPos);
  f(94, h.GeneralGroupPos);
  f(98, h.ProjectNumber);
  f(120, h.Location);
  f(152, h.Analyst);
  f(184, h.Client);
  f(216, h.FieldMonth);
  f(218, h.FieldYear);
  f(220, h.CensusYear);
  f(222, h.SecondPopYears);
  f(224, h.ThirdPopYears);
  f(226, h.DistanceUnit);
  f(228, h.AreaUnit);
  f(230, h.SizeBasis);
  f(232, h.Reserved232);
  f(234, h.DistanceFactor);
  f(238, h.AreaFactor);
  f(242, h.MaxFIPages);
  f(244, h.DefaultRadius);
  f(248, h.InflationPct);
  f(252, h.MapScale);
  f(256, h.MonthsToMarket);
  f(258, h.HighImage);
  f(262, h.LowImage);
  f(266, h.ProgramDate);
  f(274, h.SaveDate);
  f(282, h.LifestyleDim1);
  f(284, h.LifestyleDim2);
  f(286, h.LifestyleScheme);
  f(288, h.ExtraColumnCount);
  f(290, h.FitTolerance);
  f(294, h.WriterName);
  f(308, h.Reserved308);
  f(314, h.RatingsScale);
  f(316, h.OldTextsPos);
  f(320, h.VolumesPos);
  f(324, h.DistancesPos);
  f(328, h.HistoryPos);
  f(332, h.DistancesSaved);
  f(334, h.Reserved334);
  f(336, h.VolumePeriod);
  f(338, h.DefaultStoreClass);
  f(340, h.Coordinates);
  f(342, h.MarketVolume);
  f(346, h.MaxSisterPairs);
  f(348, h.SisterPairCount);
  f(350, h.SisterPairPos);
  f(354, h.SectorPos);
  f(358, h.RegionPce);
  f(362, h.RegionHouseholdSize);
  f(366, h.RegionHouseholdIncome);
  f(370, h.Release);
  f(372, h.RatingsKind);
  f(374, h.VocabularySet);
  f(376, h.MaxSites);
  f(378, h.MaxPullDistance);
  f(380, h.Reserved380);
  f(382, h.LowVolume);
  f(386, h.Reserved386);
  f(398, h.MapFolder);
  f(464, h.SpareFlag);
  f(466, h.FacilityPos);
  f(470, h.PriceWeight);
  f(472, h.SitePos);
  f(476, h.Reserved476);
  f(484, h.LayerPresent);
  f(498, h.LayerFiles);
  f(960, h.MarketNumbers);
  f(968, h.FacilityGroupCount);
  f(970, h.SectorGroupCount);
  f(972, h.IpaWeights);
  f(982, h.FormatWord);
  // Runs from 986 to the end of the record, 38 bytes.
  f(986, h.Reserved986);
}

// A function template cannot itself be passed as an argument, so this lambda wraps it.
constexpr auto kVisit = [](auto& rec, auto&& f) { HeaderFields(rec, f); };
static_assert(record_fields::FieldsTile<ModelHeader>(kVisit));

}  // namespace

void Decode(const RecordReader& r, ModelHeader& h) {
  record_fields::RequireRecord(r, ModelHeader::kSize);
  HeaderFields(h, [&](size_t off, auto& v) { record_fields::Get(r, off, v); });
}

void Encode(RecordWriter& w, const ModelHeader& h) {
  record_fields::RequireRecord(w, ModelHeader::kSize);
  HeaderFields(h, [&](size_t off, const auto& v) { record_fields::Put(w, off, v); });
}

}  // namespace tavri
