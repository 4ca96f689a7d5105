/*
 * Pins down the byte form of ModelHeader: where its fields lie once encoded, that arbitrary bytes
 * survive a decode followed by an encode, and that a buffer one byte short is refused. Most checks
 * go through EncodeRecord and DecodeRecord; the error cases call Decode and Encode directly on a
 * reader or writer over a short buffer. Each test builds its own header and buffers, so they share
 * no state and can run in any order.
 */
#include "model/model_header.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "base/runtime_error.h"
#include "model/model_records.h"
#include "record_probe.h"

namespace tavri {
namespace {

using record_test::RandomBytes;
using record_test::RecordProbe;

// Every field at the offset the header's layout gives it, the reserved ranges included.
TEST(ModelHeaderTest, EveryFieldSitsAtItsOffset) {
  ModelHeader h;
  // The probe takes each offset together with its field before the header is encoded, and Verify
  // then holds the encoded bytes against those pairs. A probe line added after EncodeRecord would
  // come too late.
  RecordProbe p(ModelHeader::kSize);
  p.Text(0, h.Tag);
  p.I16(26, h.FormatVersion);
  p.I16(28, h.MaxFacilities);
  p.I16(30, h.FacilityCount);
  p.I16(32, h.SiteCount);
  // 34 is not a multiple of four: fields follow one another without alignment gaps, so an ordinary
  // struct copy would not give this layout.
  p.I32(34, h.SectorPosEcho);
  p.I16(38, h.MaxSectors);
  p.I16(40, h.SectorCount);
  p.I32(42, h.CheckValue);
  p.I16(46, h.MaxBarriers);
  p.I16(48, h.BarrierCount);
  p.I32(50, h.BarrierPos);
  p.I16(54, h.MaxCurveOverrides);
  p.I16(56, h.CurveOverrideCount);
  p.I32(58, h.CurveOverridePos);
  p.I16(62, h.MaxImageOverrides);
  p.I16(64, h.ImageOverrideCount);
  p.I32(66, h.ImageOverridePos);
  p.I16(70, h.MaxRadiusOverrides);
  p.I16(72, h.RadiusOverrideCount);
  p.I32(74, h.RadiusOverridePos);
  p.I16(78, h.MaxSurveys);
  p.I16(80, h.SurveyCount);
  p.I32(82, h.SurveyPos);
  p.I32(86, h.FacilityGroupPos);
  p.I32(90, h.SectorGroupPos);
  p.I32(94, h.GeneralGroupPos);
  p.Text(98, h.ProjectNumber);
  p.Text(120, h.Location);
  p.Text(152, h.Analyst);
  p.Text(184, h.Client);
  p.I16(216, h.FieldMonth);
  p.I16(218, h.FieldYear);
  p.I16(220, h.CensusYear);
  p.I16(222, h.SecondPopYears);
  p.I16(224, h.ThirdPopYears);
  p.I16(226, h.DistanceUnit);
  p.I16(228, h.AreaUnit);
  p.I16(230, h.SizeBasis);
  p.Raw(232, h.Reserved232);
  p.F32(234, h.DistanceFactor);
  p.F32(238, h.AreaFactor);
  p.I16(242, h.MaxFIPages);
  p.F32(244, h.DefaultRadius);
  p.F32(248, h.InflationPct);
  p.F32(252, h.MapScale);
  p.I16(256, h.MonthsToMarket);
  p.F32(258, h.HighImage);
  p.F32(262, h.LowImage);
  p.Text(266, h.ProgramDate);
  p.Text(274, h.SaveDate);
  p.I16(282, h.LifestyleDim1);
  p.I16(284, h.LifestyleDim2);
  p.I16(286, h.LifestyleScheme);
  p.I16(288, h.ExtraColumnCount);
  p.F32(290, h.FitTolerance);
  p.Text(294, h.WriterName);
  p.Raw(308, h.Reserved308);
  p.I16(314, h.RatingsScale);
  p.I32(316, h.OldTextsPos);
  p.I32(320, h.VolumesPos);
  p.I32(324, h.DistancesPos);
  p.I32(328, h.HistoryPos);
  p.I16(332, h.DistancesSaved);
  p.Raw(334, h.Reserved334);
  p.I16(336, h.VolumePeriod);
  p.I16(338, h.DefaultStoreClass);
  p.I16(340, h.Coordinates);
  p.I32(342, h.MarketVolume);
  p.I16(346, h.MaxSisterPairs);
  p.I16(348, h.SisterPairCount);
  p.I32(350, h.SisterPairPos);
  p.I32(354, h.SectorPos);
  p.F32(358, h.RegionPce);
  p.F32(362, h.RegionHouseholdSize);
  p.F32(366, h.RegionHouseholdIncome);
  p.I16(370, h.Release);
  p.I16(372, h.RatingsKind);
  p.I16(374, h.VocabularySet);
  p.I16(376, h.MaxSites);
  p.I16(378, h.MaxPullDistance);
  p.Raw(380, h.Reserved380);
  p.F32(382, h.LowVolume);
  p.Raw(386, h.Reserved386);
  p.Text(398, h.MapFolder);
  p.I16(464, h.SpareFlag);
  p.I32(466, h.FacilityPos);
  p.I16(470, h.PriceWeight);
  p.I32(472, h.SitePos);
  p.Raw(476, h.Reserved476);
  // Arrays are indexed from 1 but stored from their first byte, hence k - 1. LayerPresent[7] lies
  // at 484 + 12 = 496 and ends at 498, where LayerFiles starts; LayerFiles[7] lies at 498 + 396 =
  // 894 and ends at 960, where MarketNumbers starts.
  for (size_t k = 1; k <= 7; ++k) p.I16(484 + 2 * (k - 1), h.LayerPresent[k]);
  for (size_t k = 1; k <= 7; ++k) p.Text(498 + 66 * (k - 1), h.LayerFiles[k]);
  for (size_t k = 1; k <= 4; ++k) p.I16(960 + 2 * (k - 1), h.MarketNumbers[k]);
  p.I16(968, h.FacilityGroupCount);
  p.I16(970, h.SectorGroupCount);
  for (size_t k = 1; k <= 5; ++k) p.I16(972 + 2 * (k - 1), h.IpaWeights[k]);
  p.Text(982, h.FormatWord);
  p.Text(986, h.Reserved986);

  auto bytes = EncodeRecord(h);
  p.Verify(bytes);
  // Equality after decoding is not enough alone, since an offset wrong in both directions would
  // still round-trip; Verify catches that case.
  EXPECT_EQ(DecodeRecord<ModelHeader>(bytes), h);
}

TEST(ModelHeaderTest, FormatWordAndTextsAreRawBytes) {
  ModelHeader h;
  h.FormatWord.set("Vesk");
  h.Tag.set("QXM VMZ LT : TAVRI 2007**");
  auto bytes = EncodeRecord(h);
  EXPECT_EQ(std::memcmp(bytes.data() + 982, "Vesk", 4), 0);
  // 25 characters blank-padded to 26; a field never set is written as NULs.
  EXPECT_EQ(std::memcmp(bytes.data(), "QXM VMZ LT : TAVRI 2007** ", 26), 0);
  // Counting from zero, index 9 is the T of "LT", so the text starts at byte 0 with no length
  // prefix.
  EXPECT_EQ(bytes[9], 'T');
  // Bytes 98 to 119 are ProjectNumber, left unset above; Location starts at 120.
  for (size_t k = 98; k < 120; ++k) EXPECT_EQ(bytes[k], 0) << k;
}

// Whatever a file holds, reserved ranges, NaN payloads and NULs in texts included, is written
// back exactly as read.
TEST(ModelHeaderTest, AnyBytesRoundTrip) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    auto bytes = RandomBytes(ModelHeader::kSize, seed);
    // A quiet NaN with payload bits, planted for every seed so the case does not depend on what
    // the random bytes hold.
    const uint32_t nan = 0x7FC12345;
    std::memcpy(bytes.data() + 244, &nan, 4);  // DefaultRadius
    ModelHeader h = DecodeRecord<ModelHeader>(bytes);
    auto back = EncodeRecord(h);
    ASSERT_TRUE(std::equal(back.begin(), back.end(), bytes.begin())) << "seed " << seed;
    // Compared as bits because a NaN never equals itself as a float.
    EXPECT_EQ(std::bit_cast<uint32_t>(h.DefaultRadius), nan);
  }
}

TEST(ModelHeaderTest, ShortInputIsRefusedWithTheHeaderUnchanged) {
  std::vector<uint8_t> bytes(ModelHeader::kSize - 1, 0x11);
  ModelHeader h;
  // A marker value: had the 0x11 bytes been stored, this field would read 0x1111, which is 4369.
  h.MaxFacilities = 7;
  try {
    Decode(RecordReader(bytes), h);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrPastEnd);
  }
  EXPECT_EQ(h.MaxFacilities, 7);

  // Encoding must fail before its first write: a partly written header would replace some of the
  // 0x22 filler.
  std::vector<uint8_t> out(ModelHeader::kSize - 1, 0x22);
  RecordWriter w(out);
  EXPECT_THROW(Encode(w, h), RuntimeError);
  EXPECT_EQ(out, std::vector<uint8_t>(ModelHeader::kSize - 1, 0x22));
}

}  // namespace
}  // namespace tavri
