/*
 * Checks the byte layout of the model's records, the codec that reads and writes them at a base
 * offset, and the helpers that share one text field between a comment and part of a cross street.
 * The layout tests hand a probe explicit offsets, encode the record, verify the bytes and decode
 * them again. Typed tests then put the listed record types through arbitrary bytes and short
 * input. The cross-street tests run the helpers in differing orders, because setting the comment
 * and splitting the street both write to FacilityRec::Comment.
 */
#include "model/model_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "record_probe.h"

namespace tavri {
namespace {

using record_test::RandomBytes;
using record_test::RecordProbe;

TEST(FacilityRecTest, EveryFieldSitsAtItsOffset) {
  FacilityRec r;
  RecordProbe p(FacilityRec::kSize);
  p.I32(0, r.MapKey);
  p.F32(4, r.X);
  p.F32(8, r.Y);
  p.I32(12, r.SalesArea);
  p.I32(16, r.TotalArea);
  p.F32(20, r.ObservedVolume);
  p.F32(24, r.DrawPct);
  p.F32(28, r.Image);
  p.F32(32, r.Curve);
  p.F32(36, r.Radius);
  p.Text(40, r.Name);
  // The head is 22 bytes wide, 56 up to 78. The remaining 10 of a 32-character cross street go at
  // the end of Comment, which spans 214 up to 246.
  p.Text(56, r.CrossStreetHead);
  p.Text(78, r.IpaRankText);
  p.I16(84, r.Parking);
  p.I16(86, r.InteriorCondition);
  p.I16(88, r.Checkouts);
  p.Text(90, r.Hours);
  p.F32(122, r.Operation);
  p.F32(126, r.ExteriorCondition);
  p.F32(130, r.Rating1);
  p.F32(134, r.Rating2);
  p.F32(138, r.Rating3);
  // Rating5 is stored before Rating4, at 142 and 146. Putting these two lines in numeric order
  // without swapping the offsets would break the layout.
  p.F32(142, r.Rating5);
  p.F32(146, r.Rating4);
  p.Text(150, r.AdjacentRetail1);
  p.Text(182, r.AdjacentRetail2);
  p.Text(214, r.Comment);
  p.Raw(246, r.Reserved246);
  p.I16(248, r.StoreClass);
  p.Raw(250, r.Reserved250);
  p.F32(254, r.BaseDraw);
  p.I16(258, r.HiLite);
  p.Raw(260, r.Reserved260);
  p.I16(262, r.ImageRank);
  p.Raw(264, r.Reserved264);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<FacilityRec>(bytes), r);
}

TEST(FacilityTextTest, EveryFieldSitsAtItsOffset) {
  FacilityText r;
  RecordProbe p(FacilityText::kSize);
  p.Text(0, r.Address);
  p.Text(30, r.Quadrant);
  p.Text(32, r.City);
  // City ends at an odd offset, so State starts at 57 and Zip at 59; no padding is inserted
  // between texts.
  p.Text(57, r.State);
  p.Text(59, r.Zip);
  p.Text(69, r.Phone);
  p.Text(81, r.CenterName);
  p.Text(106, r.Supplier);
  p.Text(126, r.Chain);
  p.Text(142, r.FacilityType);
  p.Text(147, r.LocationType);
  p.I16(152, r.Age);
  p.I16(154, r.RemodelYear);
  p.Text(156, r.QxcId);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<FacilityText>(bytes), r);
}

TEST(SectorRecTest, EveryFieldSitsAtItsOffset) {
  SectorRec r;
  RecordProbe p(SectorRec::kSize);
  p.I32(0, r.MapKey);
  p.F32(4, r.X);
  p.F32(8, r.Y);
  p.I16(12, r.BasePop);
  p.I16(14, r.CurrentPop);
  p.F32(16, r.BasePce);
  p.F32(20, r.Pce);
  p.F32(24, r.BaseFloatPct);
  p.F32(28, r.FloatPct);
  p.I16(32, r.SecondPop);
  p.I16(34, r.ThirdPop);
  p.F32(36, r.Area);
  p.Text(40, r.Comment);
  p.I16(60, r.OtherPct);
  p.I16(62, r.FixedFloat);
  p.I16(64, r.CollegePct);
  p.I16(66, r.MilitaryPct);
  p.F32(68, r.CensusTract);
  p.I16(72, r.County);
  p.F32(74, r.NatProp);
  p.I16(78, r.HiLite);
  p.I16(80, r.State);
  p.I16(82, r.PopLimit);
  p.F32(84, r.Radius);
  p.Text(88, r.LifestyleCode);
  p.Text(90, r.Reserved90);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<SectorRec>(bytes), r);
}

TEST(SectorDemoTest, EveryFieldSitsAtItsOffset) {
  SectorDemo r;
  RecordProbe p(SectorDemo::kSize);
  p.I16(0, r.CensusPop);
  p.I16(2, r.WhitePct);
  p.I16(4, r.BlackPct);
  p.I16(6, r.AsianPct);
  p.I16(8, r.HispanicPct);
  p.I16(10, r.HouseholdSize);
  p.I16(12, r.Under18Pct);
  p.I16(14, r.Over65Pct);
  p.I32(16, r.MedianIncome);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<SectorDemo>(bytes), r);
}

TEST(ExtraSecColsTest, EveryValueSitsAtItsOffset) {
  ExtraSecCols r;
  RecordProbe p(ExtraSecCols::kSize);
  // Values run from index 1, so Values[1] is at offset 0 and Values[10] at 36.
  for (size_t k = 1; k <= 10; ++k) p.F32(4 * (k - 1), r.Values[k]);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<ExtraSecCols>(bytes), r);
}

TEST(BarrierRecTest, EveryFieldSitsAtItsOffset) {
  BarrierRec r;
  RecordProbe p(BarrierRec::kSize);
  p.I32(0, r.BarrierKey);
  p.F32(4, r.X1);
  p.F32(8, r.Y1);
  p.F32(12, r.X2);
  p.F32(16, r.Y2);
  p.F32(20, r.SideX);
  p.F32(24, r.SideY);
  p.F32(28, r.Weight1);
  p.F32(32, r.Weight2);
  // The ten X values come first, then the ten Y values, not X and Y in pairs. CrossX[10] ends at
  // 76, where CrossY begins, and CrossY[10] ends at 116, where CrossCount sits.
  for (size_t k = 1; k <= 10; ++k) p.F32(36 + 4 * (k - 1), r.CrossX[k]);
  for (size_t k = 1; k <= 10; ++k) p.F32(76 + 4 * (k - 1), r.CrossY[k]);
  p.I16(116, r.CrossCount);
  p.Text(118, r.Description);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<BarrierRec>(bytes), r);
}

TEST(OverrideRecTest, EveryFieldSitsAtItsOffset) {
  OverrideRec r;
  RecordProbe p(OverrideRec::kSize);
  p.I32(0, r.FacilityKey);
  p.I32(4, r.SectorKey);
  p.F32(8, r.Value);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<OverrideRec>(bytes), r);
}

TEST(SisterPairTest, EveryFieldSitsAtItsOffset) {
  SisterPair r;
  RecordProbe p(SisterPair::kSize);
  p.I32(0, r.PairKey);
  p.I32(4, r.Facility1Key);
  p.I32(8, r.Facility2Key);
  p.F32(12, r.Strength1);
  p.F32(16, r.Strength2);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<SisterPair>(bytes), r);
}

TEST(SurveyRecTest, EveryFieldAndRowSitsAtItsOffset) {
  SurveyRec r;
  RecordProbe p(SurveyRec::kSize);
  p.I32(0, r.FacilityKey);
  p.I16(4, r.ColumnCount);
  p.I16(6, r.RowCount);
  p.F32(8, r.ExcludedVolume);
  for (size_t k = 1; k <= 500; ++k) {
    // Rows follow a 12-byte head and take 12 bytes each: row 1 starts at 12, row 2 at 24 and row
    // 500 at 6000. The probe covers all 500 rows whatever RowCount holds.
    size_t row = 12 + 12 * (k - 1);
    p.I32(row, r.Rows[k].SectorKey);
    p.F32(row + 4, r.Rows[k].Customers);
    p.F32(row + 8, r.Rows[k].AvgPurchase);
  }
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<SurveyRec>(bytes), r);
}

TEST(SiteEvalTest, EveryFieldSitsAtItsOffset) {
  SiteEval r;
  RecordProbe p(SiteEval::kSize);
  p.Text(0, r.SiteName);
  p.Text(8, r.TrafficYear);
  // Eighteen texts of 64 bytes fill 12 up to 1164, the offset of Analysis; Texts[18] starts at
  // 1100.
  for (size_t k = 1; k <= 18; ++k) p.Text(12 + 64 * (k - 1), r.Texts[k]);
  p.Text(1164, r.Analysis);
  p.Text(2164, r.ReservedText);
  auto bytes = EncodeRecord(r);
  p.Verify(bytes);
  EXPECT_EQ(DecodeRecord<SiteEval>(bytes), r);
}

// Whatever bytes a file holds come back exactly, NaN payloads in the floats included.
template <class Rec>
class RecordRoundTripTest : public ::testing::Test {};

using AllRecords = ::testing::Types<FacilityRec, FacilityText, SectorRec, SectorDemo, ExtraSecCols, BarrierRec,
                                    OverrideRec, SisterPair, SurveyRow, SurveyRec, SiteEval>;
// A record type gets the two typed tests below only by being in this list. SurveyRow is here in
// its own right, though its offsets are checked only inside SurveyRec.
TYPED_TEST_SUITE(RecordRoundTripTest, AllRecords);

TYPED_TEST(RecordRoundTripTest, AnyBytesComeBackExactly) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    auto bytes = RandomBytes(TypeParam::kSize, seed);
    // A signalling NaN with a payload, which a conversion through double would quieten. Offset
    // 8 is a float in most records; in the others the bytes are just one more pattern.
    if (TypeParam::kSize >= 12) {
      // The size guard keeps the four bytes at offset 8 inside the buffer. Bit 22 is clear here,
      // which makes the NaN signalling; quietening would set it and give 0x7FC12345, so the byte
      // comparison would fail.
      const uint32_t nan = 0x7F812345;
      std::memcpy(bytes.data() + 8, &nan, 4);
    }
    auto rec = DecodeRecord<TypeParam>(bytes);
    auto back = EncodeRecord(rec);
    // Bytes are compared instead of records, so NaN values cannot upset the result.
    ASSERT_TRUE(std::equal(back.begin(), back.end(), bytes.begin())) << "seed " << seed;
  }
}

TYPED_TEST(RecordRoundTripTest, ShortInputRaisesPastEnd) {
  std::vector<uint8_t> bytes(TypeParam::kSize - 1, 0x41);
  TypeParam rec;
  try {
    Decode(RecordReader(bytes), rec);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrPastEnd);
  }
  // The record must still equal a fresh one: fields filled from the 0x41 bytes before the error
  // was raised would show here.
  EXPECT_EQ(rec, TypeParam{});
}

TEST(RecordCodecTest, RecordsAreReadAndWrittenAtTheBase) {
  SectorRec a;
  a.MapKey = 1250;
  SectorRec b;
  b.MapKey = 1300;
  b.LifestyleCode.set("B3");
  ByteBuffer buf;
  // An odd base shows that records need no alignment: a starts at 3 and b at 3 + SectorRec::kSize.
  buf.AppendZeros(3);
  AppendRecord(buf, a);
  AppendRecord(buf, b);
  // Records are appended back to back with nothing in between. This is an ASSERT because the reads
  // below rely on both being there.
  ASSERT_EQ(buf.size(), 3 + 2 * SectorRec::kSize);
  EXPECT_EQ(DecodeRecord<SectorRec>(buf.bytes(), 3 + SectorRec::kSize), b);

  SectorRec c = b;
  c.MapKey = 1400;
  // A writer at base 3 overwrites the first record in place. Its key goes from 1250 to 1400, while
  // the neighbour must keep 1300.
  RecordWriter w = buf.Writer(3);
  Encode(w, c);
  EXPECT_EQ(DecodeRecord<SectorRec>(buf.bytes(), 3).MapKey, 1400);
  EXPECT_EQ(DecodeRecord<SectorRec>(buf.bytes(), 3 + SectorRec::kSize).MapKey, 1300);
}

TEST(CrossStreetTest, ThirtyCharactersSplitIntoHeadAndCommentTailAndJoinBack) {
  const std::string street = "Northwest Martin Luther King B";  // 30 characters
  ASSERT_EQ(street.size(), 30u);
  FacilityRec r;
  // The comment is set before the split here, so the split has to leave the first 22 characters of
  // Comment alone.
  SetFacilityComment(r, "near the old mill");
  FixedText<32> cross(street);
  SplitCrossStreet(cross, r);

  EXPECT_EQ(r.CrossStreetHead.str(), street.substr(0, 22));
  // The 17-character comment is padded to 22, then comes the tail "r King B" and the two blanks
  // that pad 30 characters to 32.
  EXPECT_EQ(r.Comment.str(), "near the old mill     " + street.substr(22) + "  ");
  EXPECT_EQ(FacilityComment(r).str(), "near the old mill     ");
  EXPECT_EQ(JoinCrossStreet(r).str(), street + "  ");
  EXPECT_EQ(JoinCrossStreet(r), cross);
}

// The reverse order: the split comes first, so setting the comment must not touch the last 10
// characters. The long comment is cut to its first 22, "a comment longer than " with its trailing
// blank, and raises no error.
TEST(CrossStreetTest, SettingTheCommentKeepsTheCrossStreetTail) {
  FacilityRec r;
  SplitCrossStreet(FixedText<32>("1234567890123456789012ABCDEFGHIJ"), r);
  SetFacilityComment(r, "a comment longer than twenty-two characters");
  EXPECT_EQ(r.Comment.str(), "a comment longer than ABCDEFGHIJ");
  EXPECT_EQ(JoinCrossStreet(r).str(), "1234567890123456789012ABCDEFGHIJ");
}

// Splitting an unset cross street must write NULs, not blanks, into both parts; otherwise a field
// that was never set would come back as one set to blanks.
TEST(CrossStreetTest, NeverSetStaysNul) {
  FacilityRec r;
  SplitCrossStreet(FixedText<32>{}, r);
  EXPECT_TRUE(JoinCrossStreet(r).isNull());
  EXPECT_TRUE(r.Comment.isNull());
}

}  // namespace
}  // namespace tavri
