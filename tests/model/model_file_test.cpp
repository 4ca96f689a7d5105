/*
 * Saves models built by the fixture, then checks the written bytes and what a second session reads
 * back from them. A typical test builds a session, changes one thing, saves it, and either loads
 * the file into a fresh session or decodes it through the positions in its header. Rules of the
 * reader are also reached by editing saved bytes or their header before loading. Messages go to a
 * scripted ui, so a test that expects one queues an answer first and then compares the text. The
 * sessions of one test share its scratch folder.
 */
#include "model/model_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/records.h"
#include "base/runtime_error.h"
#include "calc/read_model.h"
#include "model/redim_model.h"
#include "model_file_fixture.h"
#include "support/case_names.h"
#include "support/failing_sink.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Reads little-endian bytes whatever the machine's own order and takes them as signed, which the
// negative sentinels need. The offset counts from the start of the file.
int32_t I32At(std::span<const uint8_t> b, size_t off) { return static_cast<int32_t>(LoadU32LE(b.data() + off)); }
int16_t I16At(std::span<const uint8_t> b, size_t off) { return static_cast<int16_t>(LoadU16LE(b.data() + off)); }

// Shared steps of the tests. A model saved by one session is found by another through dir, which
// both use as their system folder as well.
class ModelFileTest : public testing::Test {
 protected:
  // Saves s as name in the scratch folder; the file's bytes.
  std::vector<uint8_t> Save(Session& s, const std::string& name = "model.bal") {
    ScriptedUi ui;
    // EXPECT rather than ASSERT, because the function returns a value and a fatal assertion needs
    // a void function.
    EXPECT_TRUE(WriteData(s, ui, dir.File(name)));
    EXPECT_TRUE(ui.boxes.empty());
    return FileBytes(dir.File(name));
  }
  // A fresh session with the test environment, reading the file.
  bool Load(Session& t, ScriptedUi& ui, const std::string& name = "model.bal") {
    // Set before the read, so the session has its memory limit, clock and system settings. It also
    // overwrites any of these a test set earlier on the same session.
    SetFileTestEnvironment(t, dir);
    return ReadDataVesk(t, ui, dir.File(name));
  }
  // Goes through a file name of its own, so the model.bal written by Save stays as it was.
  bool LoadBytes(Session& t, ScriptedUi& ui, const std::vector<uint8_t>& bytes) {
    WriteBytes(dir.File("patched.bal"), bytes);
    return Load(t, ui, "patched.bal");
  }

  TempDir dir;
};

// Compares slots 1 to count, the ones in use; spare slots up to the maximum are left out. A count
// of 0 compares nothing, and it must not be negative, since the cast would make it huge.
template <class T>
void ExpectSameRecords(const Vec1<T>& a, const Vec1<T>& b, int16_t count, const char* what) {
  for (size_t i = 1; i <= static_cast<size_t>(count); ++i) EXPECT_TRUE(a[i] == b[i]) << what << " " << i;
}

TEST_F(ModelFileTest, EverySectionRoundTrips) {
  Session s;
  BuildFixtureModel(s, dir);
  Save(s);

  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(Load(t, ui));
  // boxes[0] is evaluated when the expectation fails, so an empty list is not indexed.
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;

  // The header read is the header written, but for the rules of the reader: the distance
  // position without its offset.
  ModelHeader expected = s.model.Header;
  // Save left the written positions in s.model.Header. In the fixture the distances start at 1024
  // + 4 x 112 + 3 x 432 = 2768, stored as 2768 + 2053 = 4821; the reader keeps 2768.
  expected.DistancesPos -= vesk::kDistancesPosOffset;
  EXPECT_TRUE(t.model.Header == expected);
  EXPECT_EQ(t.run.ModelKind, "Balance");
  EXPECT_TRUE(t.run.ModelLoaded);
  EXPECT_EQ(t.run.ModelPath, dir.File("model.bal"));

  const Model& a = s.model;
  const Model& b = t.model;
  const ModelHeader& h = a.Header;
  ExpectSameRecords(a.Sectors, b.Sectors, h.SectorCount, "sector");
  ExpectSameRecords(a.SectorDemos, b.SectorDemos, h.SectorCount, "demo");
  ExpectSameRecords(a.ExtraSecCols, b.ExtraSecCols, h.SectorCount, "extra columns");
  ExpectSameRecords(a.Facilities, b.Facilities, h.FacilityCount, "facility");
  ExpectSameRecords(a.FacilityTexts, b.FacilityTexts, h.FacilityCount, "facility text");
  ExpectSameRecords(a.ClosedFlag, b.ClosedFlag, h.FacilityCount, "closed");
  ExpectSameRecords(a.FacilitySize, b.FacilitySize, h.FacilityCount, "size");
  ExpectSameRecords(a.CrossStreet, b.CrossStreet, h.FacilityCount, "cross street");
  ExpectSameRecords(a.SisterMember, b.SisterMember, h.FacilityCount, "sister member");
  ExpectSameRecords(a.Barriers, b.Barriers, h.BarrierCount, "barrier");
  ExpectSameRecords(a.RadiusOverrides, b.RadiusOverrides, h.RadiusOverrideCount, "radius override");
  ExpectSameRecords(a.CurveOverrides, b.CurveOverrides, h.CurveOverrideCount, "curve override");
  ExpectSameRecords(a.ImageOverrides, b.ImageOverrides, h.ImageOverrideCount, "image override");
  ExpectSameRecords(a.SisterPairs, b.SisterPairs, h.SisterPairCount, "sister pair");
  ExpectSameRecords(a.SisterBarriers, b.SisterBarriers, h.SisterPairCount, "sister bar");
  ExpectSameRecords(a.Surveys, b.Surveys, h.SurveyCount, "survey");
  ExpectSameRecords(a.SiteEvals, b.SiteEvals, h.SiteCount, "site");
  EXPECT_TRUE(a.FacilityGroupDefs == b.FacilityGroupDefs);
  EXPECT_TRUE(a.SectorGroupDefs == b.SectorGroupDefs);
  EXPECT_TRUE(a.ModelHistory == b.ModelHistory);
  EXPECT_TRUE(a.ExtraSecColNames == b.ExtraSecColNames);
  for (size_t f = 1; f <= 3; ++f) {
    // Scheme 1 has 15 by 8 segments. ASSERT stops at the first mismatch instead of reporting up to
    // 360.
    for (int x = 1; x <= 15; ++x) {
      for (int y = 1; y <= 8; ++y) ASSERT_EQ(a.LifestyleWeights(x, y, f), b.LifestyleWeights(x, y, f));
    }
  }
  EXPECT_EQ(b.Lifestyle.SectorSegmentIndex[1], (SegmentPair{2, 3}));

  // Distances come back but count as stale; volumes are not current with sister pairs.
  for (size_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(t.calc.FacilityVolume[f], s.calc.FacilityVolume[f]);
    for (size_t j = 1; j <= 4; ++j) EXPECT_EQ(t.calc.DistanceMatrix(f, j), s.calc.DistanceMatrix(f, j));
  }
  EXPECT_FALSE(t.calc.DistancesCalculated);
  EXPECT_FALSE(t.calc.PullCalculated);
  EXPECT_FALSE(t.calc.MarketCalculated);
  // -1 marks a file that holds distances; one without them gives 0.
  EXPECT_EQ(t.sys.SysSettings.DistancesStored, -1);

  // What was read writes the same file again once the results count as current.
  t.calc.DistancesCalculated = true;
  t.calc.MarketCalculated = true;
  EXPECT_EQ(EncodeModelFile(t, MakeSaveStamp(t.env)), FileBytes(dir.File("model.bal")));
}

TEST_F(ModelFileTest, VolumesAreCurrentAfterReadingWithoutSisterPairs) {
  Session s;
  BuildFixtureModel(s, dir);
  // Lowering the count is enough to drop the pairs. SisterMember is still true in s, so the false
  // expected in t at the end comes from the read.
  s.model.Header.SisterPairCount = 0;
  // Leaves the distances out while the volumes stay in, since MarketCalculated is still true from
  // the fixture.
  s.calc.DistancesCalculated = false;
  std::vector<uint8_t> file = Save(s);
  EXPECT_FALSE(vesk::DistancesPresent(FileHeader(file).DistancesPos));

  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(Load(t, ui));
  EXPECT_TRUE(t.calc.MarketCalculated);
  EXPECT_FALSE(t.calc.DistancesCalculated);
  EXPECT_EQ(t.calc.FacilityVolume[3], s.calc.FacilityVolume[3]);
  EXPECT_EQ(t.sys.SysSettings.DistancesStored, 0);
  EXPECT_FALSE(t.model.SisterMember[1]);
}

TEST_F(ModelFileTest, EmptyModelIs3192BytesAndReadsBackWithItsHeader) {
  Session s;
  BuildEmptyModel(s, dir);
  std::vector<uint8_t> file = Save(s);
  // 1024 for the header, 2048 for the history and 120 for the extra column names; the other
  // sections take no room.
  EXPECT_EQ(file.size(), 3192u);

  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(Load(t, ui));
  ModelHeader expected = s.model.Header;
  expected.DistancesPos -= vesk::kDistancesPosOffset;
  EXPECT_TRUE(t.model.Header == expected);
  EXPECT_EQ(t.model.Header.FacilityCount, 0);
  EXPECT_EQ(t.model.Header.SectorCount, 0);
}

// Where every section of the fixture stands, found through the header's decoded positions.
TEST_F(ModelFileTest, SectionsStandWhereTheirPositionsSay) {
  Session s;
  BuildFixtureModel(s, dir);
  std::vector<uint8_t> file = Save(s);
  const ModelHeader h = FileHeader(file);
  const Model& m = s.model;

  auto at = [&](int64_t pos, const auto& rec) {
    auto bytes = EncodeRecord(rec);
    // The length is checked before the comparison, so memcmp can't run past the file. A failure
    // here leaves the lambda, not the test.
    ASSERT_LE(pos + static_cast<int64_t>(bytes.size()), static_cast<int64_t>(file.size()));
    EXPECT_EQ(0, std::memcmp(file.data() + pos, bytes.data(), bytes.size())) << "at " << pos;
  };
  at(int64_t{h.SectorPos} - vesk::kSectorPosOffset, m.Sectors[1]);
  at(int64_t{h.SectorPos} - vesk::kSectorPosOffset + SectorRec::kSize, m.SectorDemos[1]);
  at(int64_t{h.FacilityPos} - vesk::kFacilityPosOffset, m.FacilityTexts[1]);
  // Each facility takes 432 bytes, its text followed by its record, and the distances begin right
  // behind the third.
  EXPECT_EQ(h.DistancesPos - vesk::kDistancesPosOffset, h.FacilityPos - vesk::kFacilityPosOffset + 3 * 432);
  float d11 = std::bit_cast<float>(LoadU32LE(file.data() + h.DistancesPos - vesk::kDistancesPosOffset));
  EXPECT_EQ(d11, s.calc.DistanceMatrix(1, 1));
  // Within a facility the sector runs fastest, so the distance to sector 2 lies 4 bytes after the
  // one to sector 1.
  float d12 = std::bit_cast<float>(LoadU32LE(file.data() + h.DistancesPos - vesk::kDistancesPosOffset + 4));
  EXPECT_EQ(d12, s.calc.DistanceMatrix(1, 2));
  at(int64_t{h.BarrierPos} - vesk::kBarrierPosOffset, m.Barriers[1]);
  float v1 = std::bit_cast<float>(LoadU32LE(file.data() + h.VolumesPos - vesk::kVolumesPosOffset));
  EXPECT_EQ(v1, s.calc.FacilityVolume[1]);
  at(h.RadiusOverridePos, m.RadiusOverrides[1]);
  at(h.CurveOverridePos, m.CurveOverrides[1]);
  at(h.ImageOverridePos, m.ImageOverrides[1]);
  at(int64_t{h.SisterPairPos} - vesk::kSisterPairPosOffset, m.SisterPairs[1]);
  // The pairs stand together and their bars follow, so the first bar comes after both pairs.
  at(int64_t{h.SisterPairPos} - vesk::kSisterPairPosOffset + 2 * SisterPair::kSize, m.SisterBarriers[1]);
  at(h.SurveyPos, m.Surveys[1]);
  // The blank definition 1 is written too, which puts definition 2 500 bytes into the section.
  EXPECT_EQ(0, std::memcmp(file.data() + h.FacilityGroupPos - vesk::kFacilityGroupPosOffset + 500,
                           m.FacilityGroupDefs[2].bytes().data(), 500));
  EXPECT_EQ(0, std::memcmp(file.data() + h.SectorGroupPos - vesk::kSectorGroupPosOffset,
                           m.SectorGroupDefs[1].bytes().data(), 500));
  at(h.SitePos, m.SiteEvals[1]);
  EXPECT_EQ(0, std::memcmp(file.data() + h.HistoryPos, m.ModelHistory[1].bytes().data(), 64));
  // Sections 15 and 16 follow the history.
  const size_t weights = static_cast<size_t>(h.HistoryPos) + 2048;
  EXPECT_EQ(I16At(file, weights), m.LifestyleWeights(1, 1, 1));
  // 3 facilities x 120 weights x 2 bytes, then 4 sectors x 40 bytes of extra columns, then 120
  // bytes of column names, with nothing behind them.
  EXPECT_EQ(file.size(), weights + 3 * 120 * 2 + 4 * 40 + 120);
}

// The protection constants are frozen: these are the header bytes every saved model carries.
TEST_F(ModelFileTest, ProtectionFieldsOfAnEmptyModel) {
  Session s;
  BuildEmptyModel(s, dir);
  std::vector<uint8_t> file = Save(s);
  EXPECT_EQ(I16At(file, 30), 1207);  // FacilityCount 0 + bias
  EXPECT_EQ(I16At(file, 40), 3319);  // SectorCount 0 + bias
  EXPECT_EQ(I32At(file, 34), 777);   // SectorPosEcho: OldTextsPos without facilities
  EXPECT_EQ(I32At(file, 42), -3);    // CheckValue sentinel
  EXPECT_EQ(I32At(file, 354), -2);   // SectorPos sentinel
  EXPECT_EQ(I32At(file, 466), -4);   // FacilityPos sentinel
  EXPECT_EQ(I32At(file, 50), -5);    // BarrierPos sentinel
  EXPECT_EQ(I32At(file, 324), -6);   // DistancesPos sentinel
  EXPECT_EQ(I32At(file, 320), -7);   // VolumesPos sentinel
  // The group sections have no sentinel: without definitions they still point at the next free
  // byte, 1024, giving 2325 and 927.
  EXPECT_EQ(I32At(file, 86), 1024 + 1301);
  EXPECT_EQ(I32At(file, 90), 1024 - 97);
  EXPECT_EQ(I32At(file, 328), 1024);  // HistoryPos, plain
  EXPECT_EQ(I32At(file, 58), 0);      // no curve overrides
  EXPECT_EQ(I32At(file, 74), 0);      // no radius overrides
  EXPECT_EQ(std::string(file.begin() + 982, file.begin() + 986), "Vesk");
}

// With one record of each kind every position can be worked out by hand: 1024 + 112 = 1136, + 432
// = 1568, + 4 = 1572, + 4 = 1576. Groups take no room, so they share 1576 with the history.
TEST_F(ModelFileTest, ProtectionFieldsOfOneFacilityAndOneSector) {
  Session s;
  BuildEmptyModel(s, dir);
  s.model.Header.FacilityCount = 1;
  s.model.Header.SectorCount = 1;
  s.model.Facilities[1].MapKey = 100;
  s.model.Sectors[1].MapKey = 100;
  s.model.Sectors[1].LifestyleCode.set("A1");
  // Once the model has a facility its weights are checked, and one outside 1-300 would refuse the
  // save.
  s.model.LifestyleWeights.fill(100);
  s.calc.DistancesCalculated = true;
  s.calc.MarketCalculated = true;
  std::vector<uint8_t> file = Save(s);
  // Sectors at 1024, the facility at 1136, distances at 1568, volumes at 1572, groups and
  // history at 1576.
  EXPECT_EQ(I16At(file, 30), 1208);
  EXPECT_EQ(I16At(file, 40), 3320);
  EXPECT_EQ(I32At(file, 354), 1541);  // 1024 + 517
  // 1024 x 0.618 = 632.832; adding 2741 and rounding to nearest gives 3374.
  EXPECT_EQ(I32At(file, 42), 3374);   // 1024 x 0.618 + 2741 = 3373.832
  EXPECT_EQ(I32At(file, 466), 825);   // 1136 - 311
  // The echo is built on the stored sector position, offset included, not on the plain 1024.
  EXPECT_EQ(I32At(file, 34), 8542);   // 1541 + 7001
  EXPECT_EQ(I32At(file, 324), 3621);  // 1568 + 2053
  EXPECT_EQ(I32At(file, 50), -5);
  EXPECT_EQ(I32At(file, 320), 5671);  // 1572 + 4099
  EXPECT_EQ(I32At(file, 86), 2877);   // 1576 + 1301
  EXPECT_EQ(I32At(file, 90), 1479);   // 1576 - 97
  EXPECT_EQ(I32At(file, 328), 1576);
  EXPECT_EQ(I16At(file, 332), -1);  // DistancesSaved
}

TEST(VeskProtection, SentinelsFailAndRealPositionsPassThePresenceTests) {
  EXPECT_FALSE(vesk::DistancesPresent(vesk::kNoDistancesPos));
  EXPECT_FALSE(vesk::VolumesPresent(vesk::kNoVolumesPos));
  // The last value is the largest plain position that still fits in 32 bits once the volumes
  // offset of 4099 is added.
  for (int64_t plain : {int64_t{1024}, int64_t{1025}, int64_t{5000000}, int64_t{2147483647} - 4099}) {
    EXPECT_TRUE(vesk::DistancesPresent(*vesk::EncodePos(plain, vesk::kDistancesPosOffset))) << plain;
    EXPECT_TRUE(vesk::VolumesPresent(*vesk::EncodePos(plain, vesk::kVolumesPosOffset))) << plain;
  }
  EXPECT_FALSE(vesk::EncodePos(2147483647, vesk::kVolumesPosOffset).has_value());
  // Biased counts come back exactly, wrapping included.
  for (int16_t count : {int16_t{0}, int16_t{1}, int16_t{32767}, int16_t{-1}}) {
    // 32767 + 1207 = 33974 doesn't fit in 16 bits and wraps to -31562; taking the bias away wraps
    // back to 32767.
    EXPECT_EQ(vesk::UnbiasCount(vesk::BiasCount(count, vesk::kFacilityCountBias), vesk::kFacilityCountBias), count);
  }
  // 2147483647 x 0.618 + 2741 = 1327147634.846, rounded up. Single precision could not hold this
  // result exactly.
  EXPECT_EQ(vesk::CheckValueOf(2147483647), 1327147635);
}

TEST_F(ModelFileTest, ClosedFacilityIsWrittenNegatedAndStaysPositiveInMemory) {
  Session s;
  BuildFixtureModel(s, dir);
  std::vector<uint8_t> file = Save(s);
  const ModelHeader h = FileHeader(file);
  // Skips facility 1 (432 bytes) and then the text of facility 2 to reach its record.
  const size_t rec2 = static_cast<size_t>(h.FacilityPos - vesk::kFacilityPosOffset) + 432 + FacilityText::kSize;
  FacilityRec stored = DecodeRecord<FacilityRec>(file, rec2);
  EXPECT_EQ(stored.SalesArea, -20002);
  EXPECT_EQ(stored.TotalArea, -30002);
  EXPECT_EQ(s.model.Facilities[2].SalesArea, 20002);
  EXPECT_EQ(s.model.Facilities[2].TotalArea, 30002);
  EXPECT_TRUE(s.model.ClosedFlag[2]);
}

// The copy happens in the session as well as in the file, so both are checked in each mode.
TEST_F(ModelFileTest, BalanceSaveCopiesDrawToBaseDrawTacticsDoesNot) {
  for (bool tactics : {false, true}) {
    Session s;
    BuildFixtureModel(s, dir, {.tactics = tactics});
    // Differs from DrawPct, which is 81 for facility 1, so a copy can be told from a value left
    // alone.
    s.model.Facilities[1].BaseDraw = 3;
    std::vector<uint8_t> file = Save(s);
    const ModelHeader h = FileHeader(file);
    const size_t rec1 = static_cast<size_t>(h.FacilityPos - vesk::kFacilityPosOffset) + FacilityText::kSize;
    float expected = tactics ? 3.0f : s.model.Facilities[1].DrawPct;
    EXPECT_EQ(DecodeRecord<FacilityRec>(file, rec1).BaseDraw, expected) << tactics;
    EXPECT_EQ(s.model.Facilities[1].BaseDraw, expected) << tactics;
  }
}

// Definitions 1 to 3 are blank but lie below 4, so four are written. Definition 6 holds spaces and
// 7 was cleared; neither counts as in use, or the count would be 6 or 7.
TEST_F(ModelFileTest, GroupCountIsTheHighestDefinitionInUseWithBlankOnesBelowWritten) {
  Session s;
  BuildEmptyModel(s, dir);
  s.model.FacilityGroupDefs[4].set("1-5");
  s.model.FacilityGroupDefs[6].set("   ");
  s.model.FacilityGroupDefs[7].clear();  // never set
  std::vector<uint8_t> file = Save(s);
  const ModelHeader h = FileHeader(file);
  EXPECT_EQ(h.FacilityGroupCount, 4);
  EXPECT_EQ(h.SectorGroupCount, 0);
  EXPECT_EQ(s.model.Header.FacilityGroupCount, 4);
  EXPECT_EQ(file.size(), 3192u + 4 * 500);
  const size_t start = static_cast<size_t>(h.FacilityGroupPos - vesk::kFacilityGroupPosOffset);
  EXPECT_EQ(std::string(file.begin() + start, file.begin() + start + 3), "   ");
  // Definition 4 starts 3 x 500 bytes into the section.
  EXPECT_EQ(std::string(file.begin() + start + 1500, file.begin() + start + 1503), "1-5");
}

// A clock date and the save date expected from it, without the padding the header field adds.
struct StampCase {
  Date today;
  const char* saveDate;
};
TAVRI_CASE_WORDS(StampCase, std::string("Saved ") + c.saveDate)

class SaveDateTest : public ModelFileTest, public testing::WithParamInterface<StampCase> {};

TEST_P(SaveDateTest, ShortDateWithTwoDigitYear) {
  Session s;
  BuildEmptyModel(s, dir);
  // Replaced after the build, because building the model sets the clock to 4/27/2010.
  s.env.today = FixedClock(GetParam().today);
  std::vector<uint8_t> file = Save(s);
  const ModelHeader h = FileHeader(file);
  // The field is 8 characters wide and padded with spaces: 1/1/10 gets two, 12/31/10 none.
  EXPECT_EQ(h.SaveDate.str(),
            std::string(GetParam().saveDate) + std::string(8 - std::strlen(GetParam().saveDate), ' '));
  EXPECT_EQ(h.ProgramDate.str(), "3/9/08  ");
  EXPECT_EQ(h.WriterName.str(), "tavri         ");
}

INSTANTIATE_TEST_SUITE_P(Dates, SaveDateTest,
                         testing::Values(StampCase{{2010, 4, 27}, "4/27/10"}, StampCase{{2010, 1, 1}, "1/1/10"},
                                         StampCase{{2010, 12, 31}, "12/31/10"}),
                         NamedCase{});

// The program path names no existing file, so there is no date to take from it. The writer name
// still comes from the path, without folder and extension.
TEST_F(ModelFileTest, ProgramDateFallsBackOnTheSaveDate) {
  Session s;
  BuildEmptyModel(s, dir);
  s.env.programPath = dir.File("missing/tavri-pro.bin");
  SaveStamp stamp = MakeSaveStamp(s.env);
  EXPECT_EQ(stamp.SaveDate, "4/27/10");
  EXPECT_EQ(stamp.ProgramDate, "4/27/10");
  EXPECT_EQ(stamp.WriterName, "tavri-pro");
  EXPECT_EQ(TwoDigitYearDate("1/1/99"), "1/1/99");
}

// 0 and 301 are the nearest values outside the range on either side. The refusal comes before a
// file is created, which the last check shows.
TEST_F(ModelFileTest, WeightOutOfRangeRefusesTheSaveWithoutTouchingTheFile) {
  for (int16_t weight : {int16_t{0}, int16_t{301}}) {
    Session s;
    BuildFixtureModel(s, dir);
    // Keys are in hundredths, so 1250 appears as 12.5 in the message. Segment (1, 1) appears as
    // A1.
    s.model.Facilities[2].MapKey = 1250;
    s.model.LifestyleWeights(1, 1, 2) = weight;
    ScriptedUi ui;
    ui.Answer(Answer::OK);
    EXPECT_FALSE(WriteData(s, ui, dir.File("refused.bal")));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Lifestyle weight A1 for facility 12.5 is out of range (1-300).  Check all the facility lifestyle "
              "weights before saving the model.");
    EXPECT_FALSE(FileExists(dir.File("refused.bal")));
  }
}

TEST_F(ModelFileTest, FailedSaveShowsTheMessageAndLeavesTheTargetAsItWas) {
  Session s;
  BuildFixtureModel(s, dir);
  dir.Write("old.bal", "the old model");
  const ModelHeader before = s.model.Header;
  // The fixture has room for 3 sister pairs, so the fourth is a subscript error, number 9.
  s.model.Header.SisterPairCount = 4;  // more than the arrays hold
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(WriteData(s, ui, dir.File("old.bal")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            " Sub WriteData - Error # 9 was generated by Tavri\rSubscript out of range  Please note that the model "
            "(if any) just generated has invalid data");
  EXPECT_EQ(ui.boxes[0].title, "Error");
  EXPECT_EQ(dir.Read("old.bal"), "the old model");
  // With the count put back the whole header must match, which shows that the failed save stored
  // no positions, counts or dates in the session.
  s.model.Header.SisterPairCount = before.SisterPairCount;
  EXPECT_TRUE(s.model.Header == before);

  ScriptedUi ui2;
  ui2.Answer(Answer::OK);
  EXPECT_FALSE(WriteData(s, ui2, dir.File("no-such-folder/x.bal")));
  ASSERT_EQ(ui2.boxes.size(), 1u);
  // rfind with position 0 matches at the start of the text or not at all, so this tests a prefix.
  EXPECT_EQ(ui2.boxes[0].text.rfind(" Sub WriteData - Error # 53 was generated by Tavri\r", 0), 0u);
}

// The target exists but has no write permission. The save has to report error 70 and keep the old
// content, not put a new file in its place.
TEST_F(ModelFileTest, SavingOverAReadOnlyModelIsRefusedAndWritesNothing) {
  Session s;
  BuildFixtureModel(s, dir);
  dir.Write("locked.bal", "the old model");
  ::chmod(dir.File("locked.bal").c_str(), 0444);
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(WriteData(s, ui, dir.File("locked.bal")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            " Sub WriteData - Error # 70 was generated by Tavri\rPermission denied  Please note that the model "
            "(if any) just generated has invalid data");
  EXPECT_EQ(dir.Read("locked.bal"), "the old model");
}

TEST_F(ModelFileTest, AModelTooLargeForItsPositionsFailsToSave) {
  Session s;
  BuildEmptyModel(s, dir);
  // Weights in range, so that the size is what stops the save and not the weight message.
  s.model.LifestyleWeights.fill(100);
  // 32767 x 32767 distances take more than 2^31 bytes; the header is checked before any record.
  s.model.Header.FacilityCount = 32767;
  // 32767 x 32767 x 4 bytes is 4,294,705,156, about twice what a signed 32-bit position can hold.
  // The arrays still have the fixture's few slots, so reaching for records would give error 9
  // instead of 6.
  s.model.Header.SectorCount = 32767;
  s.calc.DistancesCalculated = true;
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(WriteData(s, ui, dir.File("huge.bal")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text.rfind(" Sub WriteData - Error # 6 was generated by Tavri\rOverflow  Please note", 0), 0u)
      << ui.boxes[0].text;
  EXPECT_FALSE(FileExists(dir.File("huge.bal")));
}

// WriteModelFile has no ui to report with, so a failed write leaves it as a RuntimeError. It is
// WriteData that turns failures into a message. The header is prepared first, because the writer
// takes it as an argument.
TEST_F(ModelFileTest, AFailingSinkPassesTheFailureOn) {
  Session s;
  BuildFixtureModel(s, dir);
  ModelHeader h = PrepareSaveHeader(s, MakeSaveStamp(s.env));
  VectorSink inner;
  FailingSink sink(inner, 5000);
  EXPECT_THROW(WriteModelFile(s, h, sink), RuntimeError);
}

TEST_F(ModelFileTest, SavingOverALongerFileLeavesNothingOfItsTail) {
  Session s;
  BuildFixtureModel(s, dir);
  dir.Write("model.bal", std::string(100000, 'x'));
  std::vector<uint8_t> file = Save(s);
  // An exact match with the encoded model leaves no room for old bytes at the end. The size check
  // after it confirms that the old file was the longer one.
  EXPECT_EQ(file, EncodeModelFile(s, MakeSaveStamp(s.env)));
  EXPECT_LT(file.size(), 100000u);
}

// Reader rules, each on a written file changed in one place.

TEST_F(ModelFileTest, SectorsOutOfOrderComeBackSortedWithTheirDemographicsAndExtraColumns) {
  Session s;
  BuildFixtureModel(s, dir);
  // File order: keys 425, 125, 325, 125 (two equal keys keep their order).
  s.model.Sectors[1].MapKey = 425;
  s.model.Sectors[2].MapKey = 125;
  s.model.Sectors[4].MapKey = 125;
  Save(s);
  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(Load(t, ui));
  EXPECT_TRUE(ui.boxes.empty());
  // The file record expected in each slot. Slots 1 and 2 both have key 125 and keep the order 2,
  // 4. Demographics and extra columns sit in arrays of their own, so the sort has to move them
  // along with the sectors.
  const size_t fileOrder[] = {2, 4, 3, 1};
  for (size_t k = 0; k < 4; ++k) {
    size_t from = fileOrder[k];
    EXPECT_TRUE(t.model.Sectors[k + 1] == s.model.Sectors[from]) << k;
    EXPECT_TRUE(t.model.SectorDemos[k + 1] == s.model.SectorDemos[from]) << k;
    EXPECT_TRUE(t.model.ExtraSecCols[k + 1] == s.model.ExtraSecCols[from]) << k;
  }
}

// The keys run 1050, 50, 20, so the order breaks twice but one box appears. Unlike sectors,
// facilities are not moved.
TEST_F(ModelFileTest, FacilitiesOutOfOrderWarnOnceAndKeepFileOrder) {
  Session s;
  BuildFixtureModel(s, dir);
  s.model.Facilities[2].MapKey = 50;
  s.model.Facilities[3].MapKey = 20;
  // The pairs refer to facilities by keys 2050 and 3050, which no longer exist here.
  s.model.Header.SisterPairCount = 0;
  Save(s);
  Session t;
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  ASSERT_TRUE(Load(t, ui));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Warning - Facility is not sorted by map key - Please report to Helmsby Zirezezid");
  EXPECT_EQ(t.model.Facilities[2].MapKey, 50);
  EXPECT_EQ(t.model.Facilities[3].MapKey, 20);
}

// Uses a Tactics model, because a Balance save would copy DrawPct over the BaseDraw values set
// below.
TEST_F(ModelFileTest, FacilityFixUps) {
  Session s;
  BuildFixtureModel(s, dir, {.tactics = true});
  auto& names = s.model.Facilities[1].Name.bytes();
  // The NUL sits inside the 16 bytes, so memcpy is used with an explicit length; a plain string
  // copy would stop at it.
  std::memcpy(names.data(), "Alpha\0Beta      ", 16);
  s.model.FacilityTexts[1].Chain.set("   ");
  s.model.FacilityTexts[2].Chain.clear();
  s.model.Facilities[3].BaseDraw = 0.5f;
  s.model.Facilities[1].BaseDraw = 1;
  Save(s);
  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(Load(t, ui));
  EXPECT_EQ(t.run.ModelKind, "Tactics");
  EXPECT_EQ(t.model.Facilities[1].Name.str(), "Alpha           ");
  // The blank chain takes the name after its repair, Alpha and not the raw bytes, so the name has
  // to be mended first.
  EXPECT_EQ(t.model.FacilityTexts[1].Chain.str(), "Alpha           ");
  EXPECT_EQ(t.model.FacilityTexts[2].Chain.str(), "Corner Mart     ");
  // 0.5 is replaced by DrawPct, 83 for facility 3, while exactly 1 is kept.
  EXPECT_EQ(t.model.Facilities[3].BaseDraw, s.model.Facilities[3].DrawPct);
  EXPECT_EQ(t.model.Facilities[1].BaseDraw, 1.0f);
}

// CurrentPop 7 survives in a Tactics model and goes back to the base of 1000 in a Balance one.
// HiLite is cleared in both.
TEST_F(ModelFileTest, BalanceReadSetsCurrentPopulationToBase) {
  for (bool tactics : {false, true}) {
    Session s;
    BuildFixtureModel(s, dir, {.tactics = tactics});
    s.model.Sectors[1].CurrentPop = 7;
    s.model.Sectors[2].HiLite = 5;
    Save(s);
    Session t;
    ScriptedUi ui;
    ASSERT_TRUE(Load(t, ui));
    EXPECT_EQ(t.model.Sectors[1].CurrentPop, tactics ? 7 : 1000) << tactics;
    EXPECT_EQ(t.model.Sectors[2].HiLite, 0);
  }
}

// A closed facility is marked by negated areas, but 0 negated is still 0. The reader has to see
// the closing from TotalArea, stored as -30002, and turn it positive again.
TEST_F(ModelFileTest, ClosedFacilityWithNoSizeBasisAreaReadsClosed) {
  Session s;
  BuildFixtureModel(s, dir);
  s.model.Facilities[2].SalesArea = 0;  // the size basis
  s.model.Header.SisterPairCount = 0;
  Save(s);
  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(Load(t, ui));
  EXPECT_TRUE(t.model.ClosedFlag[2]);
  EXPECT_EQ(t.model.Facilities[2].SalesArea, 0);
  EXPECT_EQ(t.model.Facilities[2].TotalArea, 30002);
  EXPECT_EQ(t.model.FacilitySize[2], 0.0f);
  EXPECT_FALSE(t.model.ClosedFlag[1]);
}

// The read keeps the 2 pairs before the zero key, yet the file holds 5 pairs and 5 bars. The
// reader must step over them all by the stored count, or the surveys and everything behind them
// would be read from the wrong place.
TEST_F(ModelFileTest, ASisterPairWithKeyZeroEndsTheListAndTheRestReadsOn) {
  Session s;
  BuildFixtureModel(s, dir);
  // The fixture allows 3 pairs. The maximum, both arrays and the count are raised together so that
  // all five can be saved.
  s.model.Header.MaxSisterPairs = 5;
  Vec1<SisterPair> pairs(5);
  Vec1<BarrierRec> bars(5);
  for (size_t i = 1; i <= 5; ++i) {
    pairs[i] = SisterPair{static_cast<int32_t>(i * 100), 1050, 3050, 1, 1};
    bars[i].BarrierKey = static_cast<int32_t>(i * 100);
    bars[i].X1 = static_cast<float>(i);
  }
  pairs[3].PairKey = 0;
  s.model.SisterPairs = pairs;
  s.model.SisterBarriers = bars;
  s.model.Header.SisterPairCount = 5;
  Save(s);
  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(Load(t, ui));
  EXPECT_EQ(t.model.Header.SisterPairCount, 2);
  EXPECT_TRUE(t.model.SisterPairs[2] == pairs[2]);
  EXPECT_EQ(t.model.SisterBarriers[2].BarrierKey, 200);
  EXPECT_TRUE(t.model.Surveys[1] == s.model.Surveys[1]);
  EXPECT_TRUE(t.model.FacilityGroupDefs == s.model.FacilityGroupDefs);
  EXPECT_TRUE(t.model.SiteEvals[1] == s.model.SiteEvals[1]);
  EXPECT_TRUE(t.model.ModelHistory == s.model.ModelHistory);
  EXPECT_EQ(t.model.LifestyleWeights(15, 8, 3), s.model.LifestyleWeights(15, 8, 3));
  EXPECT_TRUE(t.model.ExtraSecCols[4] == s.model.ExtraSecCols[4]);
}

// Only the first byte becomes NUL and the rest of the old text stays behind it. The reader must
// blank the whole 500 characters, not just that byte.
TEST_F(ModelFileTest, GroupDefinitionStartingWithNulReadsBlank) {
  Session s;
  BuildFixtureModel(s, dir);
  s.model.FacilityGroupDefs[2].bytes()[0] = 0;
  Save(s);
  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(Load(t, ui));
  EXPECT_EQ(t.model.FacilityGroupDefs[2].str(), std::string(500, ' '));
  EXPECT_EQ(t.model.FacilityGroupDefs[3].str(), std::string(500, ' '));
  EXPECT_EQ(t.model.SectorGroupDefs[1].trimmed(), "*");
}

// Older versions: the header is patched and the sections the version lacks are cut off.
struct VersionCase {
  int16_t version;
  int16_t release;
  bool weights;  // section 15 present
  bool extras;   // section 16 present
  bool ratingsAndCodesCleared;
  bool reserved264Cleared;
};
TAVRI_CASE_WORDS(VersionCase, "Version " + std::to_string(c.version) + " release " + std::to_string(c.release))

class VersionGateTest : public ModelFileTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(VersionGateTest, ReadsWhatTheVersionHolds) {
  const VersionCase& v = GetParam();
  Session s;
  BuildFixtureModel(s, dir);
  s.model.Header.SisterPairCount = 0;
  std::vector<uint8_t> file = Save(s);
  ModelHeader h = FileHeader(file);
  h.FormatVersion = v.version;
  h.Release = v.release;
  PatchFileHeader(file, h);
  // HistoryPos is stored without an offset, so it can be used as it is. The history's 2048 bytes
  // are in each of these versions; the two sections after it depend on the case.
  size_t end = static_cast<size_t>(h.HistoryPos) + 2048;
  if (v.weights) end += 3 * 120 * 2;
  if (v.extras) end += 4 * 40 + 120;
  file.resize(end);

  Session t;
  SetFileTestEnvironment(t, dir);
  // Set to 10 so that a change to 5 can be seen. This is why the test calls ReadDataVesk itself:
  // Load would set up the environment again and lose the value.
  t.sys.SysHeader.RatingsScale = 10;
  WriteBytes(dir.File("old.bal"), file);
  ScriptedUi ui;
  ASSERT_TRUE(ReadDataVesk(t, ui, dir.File("old.bal")));
  EXPECT_TRUE(ui.boxes.empty());
  const Model& m = t.model;
  EXPECT_EQ(m.Header.LifestyleScheme, v.extras ? 1 : 0);
  EXPECT_EQ(m.Header.ExtraColumnCount, v.extras ? 2 : 0);
  EXPECT_EQ(m.ExtraSecColNames[1].str(), v.extras ? "Extra 1     " : std::string(12, ' '));
  // Sector 2, column 1 was filled with 2 x 10 + 1 = 21.
  EXPECT_EQ(m.ExtraSecCols[2].Values[1], v.extras ? 21.0f : 0.0f);
  // Without section 15 each weight falls back on 100.
  EXPECT_EQ(m.LifestyleWeights(2, 3, 1), v.weights ? s.model.LifestyleWeights(2, 3, 1) : 100);
  EXPECT_EQ(m.Header.LifestyleDim1, 15);
  EXPECT_EQ(m.Header.LifestyleDim2, 8);
  EXPECT_EQ(m.Header.RatingsScale, v.ratingsAndCodesCleared ? 5 : 10);
  EXPECT_EQ(t.sys.SysHeader.RatingsScale, v.ratingsAndCodesCleared ? 5 : 10);
  EXPECT_EQ(m.Sectors[1].County, v.ratingsAndCodesCleared ? 0 : 31);
  EXPECT_EQ(m.Sectors[1].State, v.ratingsAndCodesCleared ? 0 : 6);
  // Files without weights get the last segment: O is the 15th letter, so O8 is (15, 8).
  EXPECT_EQ(m.Sectors[1].LifestyleCode.str(), v.weights ? "B3" : "O8");
  EXPECT_EQ(m.Lifestyle.SectorSegmentIndex[1], v.weights ? (SegmentPair{2, 3}) : (SegmentPair{15, 8}));
  uint8_t r264 = v.reserved264Cleared ? 0 : 7;
  EXPECT_EQ(m.Facilities[1].Reserved264[0], r264);
}

// The cases stand on both sides of each change: ratings and codes are kept from 7.2, weights
// appear in 8.1, extra columns and the scheme in 8.2, and the reserved bytes at 264 are kept from
// 9.3.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionGateTest,
    testing::Values(VersionCase{7, 1, false, false, true, true}, VersionCase{7, 2, false, false, false, true},
                    VersionCase{8, 1, true, false, false, true}, VersionCase{8, 2, true, true, false, true},
                    VersionCase{9, 2, true, true, false, true}, VersionCase{9, 3, true, true, false, false}),
    NamedCase{});

TEST_F(ModelFileTest, TagWithoutModeLetterIsRefusedAndTheModelStays) {
  Session s;
  BuildFixtureModel(s, dir);
  std::vector<uint8_t> file = Save(s);
  // Column 10 of the tag, counted from 1, is byte 9.
  file[9] = 'X';
  Session t;
  ScriptedUi ui;
  SetFileTestEnvironment(t, dir);
  // Gives t a model of its own, so there is something the refused read could have spoilt.
  BuildEmptyModel(t, dir);
  const ModelHeader before = t.model.Header;
  WriteBytes(dir.File("x.bal"), file);
  ui.Answer(Answer::OK);
  EXPECT_FALSE(ReadDataVesk(t, ui, dir.File("x.bal")));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Tavri Files should have a B or T in col 10 of the 1st record - invalid file ");
  EXPECT_TRUE(t.model.Header == before);
  EXPECT_FALSE(t.run.ModelLoaded);
}

// A blank path returns false without a message. A missing file and one of zero bytes both report
// that the file does not exist, which is why two answers are queued.
TEST_F(ModelFileTest, EntryChecks) {
  Session s;
  SetFileTestEnvironment(s, dir);
  ScriptedUi ui;
  EXPECT_FALSE(ReadDataVesk(s, ui, "   "));
  EXPECT_TRUE(ui.boxes.empty());
  ui.Answer(Answer::OK).Answer(Answer::OK);
  EXPECT_FALSE(ReadDataVesk(s, ui, dir.File("none.bal")));
  dir.Write("empty.bal", "");
  EXPECT_FALSE(ReadDataVesk(s, ui, dir.File("empty.bal")));
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{dir.File("none.bal") + " does not exist!",
                                                  dir.File("empty.bal") + " does not exist!"}));
  EXPECT_FALSE(s.run.ModelLoaded);
}

// Bad files: one message in the reader's error form, the model as it was.
struct BadCase {
  const char* name;
  // Gets the header with plain counts and the file's bytes, and may change either. The test writes
  // the header back afterwards, so a patch should not edit header bytes directly.
  void (*patch)(ModelHeader&, std::vector<uint8_t>&);
  int error;
  const char* says = nullptr;  // how the description begins, where it says what is wrong
};
TAVRI_CASE_PRINTS_ITS_NAME(BadCase)

class BadFileTest : public ModelFileTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadFileTest, IsReportedAndChangesNothing) {
  Session s;
  BuildFixtureModel(s, dir);
  std::vector<uint8_t> file = Save(s);
  ModelHeader h = FileHeader(file);
  GetParam().patch(h, file);
  // A file cut below 1024 bytes has no room for a header, and writing one would undo the cut.
  if (file.size() >= 1024) PatchFileHeader(file, h);

  Session t;
  // A Tactics model, unlike the Balance file being read, so even a partly applied read would show
  // in the bytes or in ModelKind.
  BuildFixtureModel(t, dir, {.tactics = true});
  const std::vector<uint8_t> before = EncodeModelFile(t, MakeSaveStamp(t.env));
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  EXPECT_FALSE(LoadBytes(t, ui, file));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Error");
  std::string prefix = " Sub ReadDataVesk - Error # " + std::to_string(GetParam().error) + " was generated by Tavri\r";
  EXPECT_EQ(ui.boxes[0].text.rfind(prefix, 0), 0u) << ui.boxes[0].text;
  if (GetParam().says) {
    EXPECT_EQ(ui.boxes[0].text.rfind(prefix + GetParam().says, 0), 0u) << ui.boxes[0].text;
  }
  EXPECT_EQ(EncodeModelFile(t, MakeSaveStamp(t.env)), before);
  EXPECT_EQ(t.run.ModelKind, "Tactics");
}

// Error 9 is a count or maximum out of range, such as 7 sectors with room for 6; 7 is too much
// memory, 62 a file that is too short or whose sections don't match its counts, and 6 a position
// outside 32 bits. With one sector fewer the counts put the facilities at 1024 + 3 x 112 = 1360,
// while the header still says 1472.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    testing::Values(
        BadCase{"NegativeFacilityCount", [](ModelHeader& h, std::vector<uint8_t>&) { h.FacilityCount = -1; }, 9},
        BadCase{"SectorsAboveMaximum", [](ModelHeader& h, std::vector<uint8_t>&) { h.SectorCount = 7; }, 9},
        BadCase{"BarriersAboveMaximum", [](ModelHeader& h, std::vector<uint8_t>&) { h.BarrierCount = 4; }, 9},
        BadCase{"NegativeSurveys", [](ModelHeader& h, std::vector<uint8_t>&) { h.SurveyCount = -2; }, 9},
        BadCase{"GroupsAbove75", [](ModelHeader& h, std::vector<uint8_t>&) { h.SectorGroupCount = 76; }, 9},
        BadCase{"ZeroMaxFacilities",
                [](ModelHeader& h, std::vector<uint8_t>&) {
                  // The count goes to 0 as well, so it does not exceed the maximum and the zero
                  // maximum itself is what gets refused.
                  h.MaxFacilities = 0;
                  h.FacilityCount = 0;
                },
                9},
        BadCase{"NegativeMaxSites", [](ModelHeader& h, std::vector<uint8_t>&) { h.MaxSites = -1; }, 9},
        BadCase{"MaximaBeyondTheMemoryLimit",
                [](ModelHeader& h, std::vector<uint8_t>&) {
                  // A 4-byte distance for each of 32000 x 32000 pairs needs 4,096,000,000 bytes,
                  // far above the limit of 268,435,456.
                  h.MaxFacilities = 32000;
                  h.MaxSectors = 32000;
                },
                7},
        BadCase{"ShorterThanItsCounts", [](ModelHeader&, std::vector<uint8_t>& f) { f.pop_back(); }, 62,
                "Input past end of file: the counts in its header need "},
        BadCase{"MoreSurveysThanTheFileHolds", [](ModelHeader& h, std::vector<uint8_t>&) { h.SurveyCount = 2; }, 62,
                "Input past end of file: the counts in its header need "},
        BadCase{"ShorterThanAHeader", [](ModelHeader&, std::vector<uint8_t>& f) { f.resize(1000); }, 62},
        // A count lowered in the file puts every later section somewhere else than its position.
        BadCase{"OneSectorFewer", [](ModelHeader& h, std::vector<uint8_t>&) { --h.SectorCount; }, 62,
                "The file's sections are out of place: its header puts the facilities at byte "},
        BadCase{"NoSectors", [](ModelHeader& h, std::vector<uint8_t>&) { h.SectorCount = 0; }, 62},
        BadCase{"OneFacilityFewer", [](ModelHeader& h, std::vector<uint8_t>&) { --h.FacilityCount; }, 62},
        BadCase{"NoFacilities", [](ModelHeader& h, std::vector<uint8_t>&) { h.FacilityCount = 0; }, 62,
                "The file's sections are out of place: its header puts the "},
        BadCase{"OneBarrierFewer", [](ModelHeader& h, std::vector<uint8_t>&) { --h.BarrierCount; }, 62},
        BadCase{"NoSurveys", [](ModelHeader& h, std::vector<uint8_t>&) { h.SurveyCount = 0; }, 62},
        BadCase{"NoSites", [](ModelHeader& h, std::vector<uint8_t>&) { h.SiteCount = 0; }, 62},
        BadCase{"HistoryMoved", [](ModelHeader& h, std::vector<uint8_t>&) { h.HistoryPos += 64; }, 62,
                "The file's sections are out of place: its header puts the history at byte "},
        BadCase{"DistancePositionBeyond32Bits",
                [](ModelHeader& h, std::vector<uint8_t>&) { h.DistancesPos = -2147483647; }, 6}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The file is built with scheme 0, the value the reader falls back on, so its sections already
// have the sizes that scheme calls for. A sector has 10 extra columns, so 11 is one too many.
TEST_F(ModelFileTest, SchemeAndExtraColumnCountOutOfRangeReadAsZero) {
  Session s;
  BuildFixtureModel(s, dir, {.scheme = 0});
  std::vector<uint8_t> file = Save(s);
  ModelHeader h = FileHeader(file);
  h.LifestyleScheme = 9;
  h.ExtraColumnCount = 11;
  PatchFileHeader(file, h);
  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(LoadBytes(t, ui, file));
  EXPECT_EQ(t.model.Header.LifestyleScheme, 0);
  EXPECT_EQ(t.model.Header.ExtraColumnCount, 0);
}

// Both sites are in the file but the patched maximum is 1. The second has to be stepped over
// rather than refused; the history and weights behind it show that the reader kept its place.
TEST_F(ModelFileTest, SitesAboveTheirMaximumAreWalkedAndTheFirstKept) {
  Session s;
  BuildFixtureModel(s, dir);
  s.model.SiteEvals[2] = s.model.SiteEvals[1];
  s.model.SiteEvals[2].SiteName.set("SITE-B");
  s.model.Header.SiteCount = 2;
  std::vector<uint8_t> file = Save(s);
  ModelHeader h = FileHeader(file);
  // Lowered after the save, since the session needs room for both sites while writing.
  h.MaxSites = 1;
  PatchFileHeader(file, h);
  Session t;
  ScriptedUi ui;
  ASSERT_TRUE(LoadBytes(t, ui, file));
  EXPECT_EQ(t.model.Header.SiteCount, 1);
  EXPECT_EQ(t.model.SiteEvals[1].SiteName.trimmed(), "SITE-A");
  EXPECT_TRUE(t.model.ModelHistory == s.model.ModelHistory);
  EXPECT_EQ(t.model.LifestyleWeights(3, 4, 2), s.model.LifestyleWeights(3, 4, 2));
}

}  // namespace
}  // namespace tavri
