/*
 * Checks how a model file of the older layout is read: which parts the stamp switches on or off,
 * what is repaired, what is refused and what state is left behind. Most tests start from
 * SmallLegacyModel, change a record, a header field or a section, and let the fixture turn the
 * result into bytes and read them into its session. They then compare the model, the run and
 * calculation flags and the texts of the message boxes. A session lives for one test, so several
 * tests first put stale values into it to prove that the read replaces them. Parameter tables
 * cover stamps, section size words and damaged files.
 */
#include "model/legacy_model_file.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/read_model.h"
#include "legacy_model_builder.h"
#include "model/model_file.h"
#include "model_file_fixture.h"
#include "support/case_names.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

// Noon, with daylight saving left for mktime to settle, keeps the local calendar day the one asked
// for. A failed utime throws, so that a test stops here instead of comparing against the wrong
// date.
void SetFileDate(const std::string& path, int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  utimbuf times{t, t};
  if (::utime(path.c_str(), &times) != 0) throw std::runtime_error("utime failed");
}

// Builds the whole text, so the tests match it letter for letter. With "barrier structure size is
// ", 0 and 150 it begins "barrier structure size is 0 - only 150 is recognized."
std::string SizeMessage(const std::string& opening, int found, int expected) {
  return opening + std::to_string(found) + " - only " + std::to_string(expected) +
         " is recognized.  Make sure you have opened a tavri model file.";
}

// The width is deduced from the argument, so the same check serves the 500-character group
// definitions and the 64-character history lines.
template <size_t N>
bool IsBlank(const FixedText<N>& t) {
  return t == FixedText<N>("");
}

// Holds one session and one scripted user for the length of a test. A second Read in the same test
// starts from what the first one left in the session, which the tests of leftover values depend
// on.
class LegacyModelFileTest : public testing::Test {
 protected:
  void SetUp() override {
    SetFileTestEnvironment(t, dir);
    // Warnings wait for an answer; with OK given to all of them, a read that merely warns goes on
    // to its end.
    ui.AnswerAllWith(Answer::OK);
  }

  // Clearing the boxes first makes the recorded messages those of this read alone. The session is
  // deliberately not reset.
  bool Read(const std::vector<uint8_t>& bytes) {
    ui.boxes.clear();
    return ReadModelBytes(t, ui, bytes, path);
  }
  // The overloads form a chain: a model becomes a builder, the builder becomes bytes, the bytes
  // are read. File() sets header counts from the records, so a test that wants a count at odds
  // with its records has to patch the builder's header instead.
  bool Read(const LegacyFileBuilder& b) { return Read(b.Build()); }
  bool Read(const LegacyModel& m) { return Read(m.File()); }

  TempDir dir;
  // The bytes are passed in memory, so this path is not where they come from; it is what a
  // successful read records as ModelPath.
  const std::string path = "/models/old.bal";
  Session t;
  ScriptedUi ui;
};

// --- Stamp rules -------------------------------------------------------------------------------

struct StampRow {
  const char* name;
  // Text rather than a number, because one row uses a year that is not numeric.
  const char* year;
  // Compared together with the year: within 2001 and 2002 a rule can change from one release to
  // the next.
  int16_t version, release;
  // Which rules hold, each named by its effect.
  bool beforeRatingsKinds, noOtherPct, facilityTexts, sites, singleMarket, olderGroups, noSaveStamp, weeklyVolumes,
      noStreetLayers, evenIpaWeights;
};
TAVRI_CASE_PRINTS_ITS_NAME(StampRow)

class LegacyStampRules : public LegacyModelFileTest, public testing::WithParamInterface<StampRow> {};

// The same model is stamped differently for each row, so a difference between rows comes from the
// stamp and not from the data. A rule's threshold is the row where its column flips: sites, for
// example, are ignored for 2001 version 1 release 2 and read for release 3.
TEST_P(LegacyStampRules, EachRuleShowsByItsEffect) {
  const StampRow& row = GetParam();
  LegacyModel m = SmallLegacyModel();
  SetLegacyStamp(m.header, row.year, row.version, row.release);
  // The stamp decides which group form the reader looks for, so a file with an early stamp must
  // also carry the older blocks.
  if (row.olderGroups) {
    m.olderGroups = true;
    m.facilityGroups = {"F1", "F2"};
    m.sectorGroups = {"S1"};
    m.generalGroups = {"G1"};
  }
  // This test goes through a real file because the save date of an unstamped model falls back on
  // the file's own date. The date has to be set after the write, which would otherwise move it to
  // the present.
  WriteBytes(dir.File("old.bal"), m.File().Build());
  SetFileDate(dir.File("old.bal"), 2009, 11, 5);

  ASSERT_TRUE(ReadDataVesk(t, ui, dir.File("old.bal")));
  // The streamed text is evaluated only when the expectation fails, that is when there is a first
  // box to show.
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
  const ModelHeader& h = t.model.Header;
  const Model& r = t.model;

  // The earliest stamps get a fixed ratings kind of 1 and lose the release, the pull distance and
  // the later sector fields. A year that is not a number falls under the same rule as 1999.
  EXPECT_EQ(h.RatingsKind, row.beforeRatingsKinds ? 1 : 3);
  EXPECT_EQ(h.Release, row.beforeRatingsKinds ? 0 : row.release);
  EXPECT_EQ(h.MaxPullDistance, row.beforeRatingsKinds ? 0 : 250);
  // The model's arrays count from 1, while the record vectors of the builder count from 0:
  // Sectors[1] is the first record of the file.
  for (size_t i = 1; i <= 3; ++i) {
    const SectorRec& s = r.Sectors[i];
    EXPECT_EQ(s.CensusTract, row.beforeRatingsKinds ? 0.0f : 101.5f);
    EXPECT_EQ(s.CollegePct, row.beforeRatingsKinds ? 0 : 12);
    EXPECT_EQ(s.MilitaryPct, row.beforeRatingsKinds ? 0 : 13);
    EXPECT_EQ(s.FixedFloat, row.beforeRatingsKinds ? 0 : 1);
    // This field has a later threshold than the ones above. A 2000 file keeps CollegePct at 12 but
    // has OtherPct cleared; from 2001 version 1 release 2 on, the stored 11 stays.
    EXPECT_EQ(s.OtherPct, row.noOtherPct ? 0 : 11);
  }

  // Facility texts: a blank chain takes the name; without the section every chain is the name.
  EXPECT_EQ(r.FacilityTexts[1].Chain.trimmed(), row.facilityTexts ? "Chain 1" : "Corner Mart");
  EXPECT_EQ(r.FacilityTexts[2].Chain.trimmed(), "Valley Fresh");
  EXPECT_EQ(r.FacilityTexts[1].Address.trimmed(), row.facilityTexts ? "1 Market Road" : "");

  // When the stamp rules sites out, the count in memory drops to 0 although the file holds a site,
  // so later code does not walk over an unread record.
  EXPECT_EQ(h.SiteCount, row.sites ? 1 : 0);
  EXPECT_EQ(r.SiteEvals[1].SiteName.trimmed(), row.sites ? "SITE-A" : "");

  EXPECT_EQ(h.MarketNumbers[1], 7);
  // Files from before 2002 version 1 release 2 keep the first market number, and the second is
  // cleared.
  EXPECT_EQ(h.MarketNumbers[2], row.singleMarket ? 0 : 8);

  // The facility block takes slots 1 to 9 even though two texts are given, so the first general
  // group lands in slot 10.
  if (row.olderGroups) {
    EXPECT_EQ(r.FacilityGroupDefs[1].trimmed(), "F1");
    EXPECT_EQ(r.FacilityGroupDefs[10].trimmed(), "G1");
    EXPECT_EQ(r.SectorGroupDefs[1].trimmed(), "S1");
  } else {
    // In the newer form a definition may be blank and still take a slot: here the first is blank
    // and the second holds the range.
    EXPECT_TRUE(IsBlank(r.FacilityGroupDefs[1]));
    EXPECT_EQ(r.FacilityGroupDefs[2].trimmed(), "1050-2050");
    EXPECT_EQ(r.SectorGroupDefs[1].trimmed(), "*");
  }
  // The count is the position of the last group defined, not the number of texts. F1, F2 and G1
  // are three texts, but G1 stands in slot 10, so the count is 10.
  EXPECT_EQ(h.FacilityGroupCount, row.olderGroups ? 10 : 2);
  EXPECT_EQ(h.SectorGroupCount, 1);

  // Among the files without a save stamp, those whose year is 1999 or unreadable name their writer
  // as "Unknown"; the later ones get the program's own name.
  const bool unstamped = std::string(row.year) == "1999" || std::string(row.year) == "20x4";
  // The field holds eight characters, so the file date 11/5/2009 is cut to "11/5/200". A stored
  // date shorter than that is padded with blanks.
  EXPECT_EQ(h.SaveDate.str(), row.noSaveStamp ? "11/5/200" : "3/1/04  ");
  EXPECT_EQ(h.ProgramDate.str(), row.noSaveStamp ? "Unknown " : "2/2/04  ");
  EXPECT_EQ(h.WriterName.trimmed(), row.noSaveStamp ? (unstamped ? "Unknown" : "Tavri") : "oldprog");

  // Up to 2002 version 1 release 5 the stored period of 1 is replaced by 0; from release 6 on it
  // is kept.
  EXPECT_EQ(h.VolumePeriod, row.weeklyVolumes ? 0 : 1);
  EXPECT_EQ(h.LayerPresent[1], row.noStreetLayers ? 0 : 1);
  EXPECT_EQ(h.LayerFiles[1].trimmed(), row.noStreetLayers ? "" : "streets.map");
  // Of the stamps tried, the 2004 one alone keeps the stored weights. The first and fifth are
  // checked because 40 and 10 both differ from the even 20.
  EXPECT_EQ(h.IpaWeights[1], row.evenIpaWeights ? 20 : 40);
  EXPECT_EQ(h.IpaWeights[5], row.evenIpaWeights ? 20 : 10);
}

//                        year    V  R  ratings other  texts  sites  market groups stamp weekly layers ipa
INSTANTIATE_TEST_SUITE_P(
    Stamps, LegacyStampRules,
    testing::Values(
        StampRow{"Y1999", "1999", 1, 1, true, true, false, false, true, true, true, true, true, true},
        StampRow{"YearNotANumber", "20x4", 1, 1, true, true, false, false, true, true, true, true, true, true},
        StampRow{"Y2000", "2000", 1, 1, false, true, false, false, true, true, true, true, true, true},
        StampRow{"Y2001_1_1", "2001", 1, 1, false, true, false, false, true, true, true, true, true, true},
        StampRow{"Y2001_1_2", "2001", 1, 2, false, false, true, false, true, true, true, true, true, true},
        StampRow{"Y2001_1_3", "2001", 1, 3, false, false, true, true, true, true, true, true, true, true},
        StampRow{"Y2001_2_0", "2001", 2, 0, false, false, true, true, true, true, true, true, true, true},
        StampRow{"Y2002_1_1", "2002", 1, 1, false, false, true, true, true, true, true, true, false, true},
        StampRow{"Y2002_1_2", "2002", 1, 2, false, false, true, true, false, true, true, true, false, true},
        StampRow{"Y2002_1_3", "2002", 1, 3, false, false, true, true, false, false, true, true, false, true},
        StampRow{"Y2002_1_4", "2002", 1, 4, false, false, true, true, false, false, false, true, false, true},
        StampRow{"Y2002_1_5", "2002", 1, 5, false, false, true, true, false, false, false, true, false, true},
        StampRow{"Y2002_1_6", "2002", 1, 6, false, false, true, true, false, false, false, false, false, true},
        StampRow{"Y2002_2_0", "2002", 2, 0, false, false, true, true, false, false, false, false, false, true},
        StampRow{"Y2003", "2003", 1, 1, false, false, true, true, false, false, false, false, false, true},
        StampRow{"Y2004", "2004", 1, 1, false, false, true, true, false, false, false, false, false, false}),
    [](const testing::TestParamInfo<StampRow>& info) { return std::string(info.param.name); });

// Bytes from memory have no file date to fall back on, so the date comes from the test
// environment's clock. It is cut to eight characters like a file date, which leaves three digits
// of the year.
TEST_F(LegacyModelFileTest, UnstampedFileReadFromMemoryTakesTodaysDate) {
  LegacyModel m = SmallLegacyModel();
  SetLegacyStamp(m.header, "2001", 1, 1);
  // A 2001 stamp makes the reader expect the older group blocks.
  m.olderGroups = true;
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(t.model.Header.SaveDate.str(), "4/27/201");
}

// The small model's weights add to 100 and raise no warning, so lowering the fifth from 10 to 5
// leaves 95. The read still succeeds, and the odd total is kept rather than corrected.
TEST_F(LegacyModelFileTest, AlignmentWeightsNotAddingTo100WarnInTheVocabularyAndStay) {
  struct Case {
    int16_t set;
    const char* word;
  };
  for (Case c : {Case{1, "Image"}, Case{2, "Flavor"}}) {
    LegacyModel m = SmallLegacyModel();
    m.header.IpaWeights[5] = 5;
    // The vocabulary set chooses the first word of the warning. It belongs to the session and not
    // to the file, so it must be set before the read.
    t.sys.SysHeader.VocabularySet = c.set;
    ASSERT_TRUE(Read(m));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              std::string(c.word) + " Performance Alignment variables (Proj Info tab) do not add to 100 - Warning");
    EXPECT_EQ(t.model.Header.IpaWeights[5], 5);
    EXPECT_EQ(t.model.Header.IpaWeights[1], 40);
  }
}

// --- Mode ---------------------------------------------------------------------------------------

TEST_F(LegacyModelFileTest, ModeComesFromColumn10Then9Then13UpperCaseOnly) {
  struct Case {
    char col9, col10, col13;
    const char* kind;
  };
  // The first two cases show column 10 winning over column 9. The third finds no letter in column
  // 10 and takes column 9 before column 13. The last two hold lower-case letters in front, which
  // are passed over, so column 13 decides.
  for (Case c : {Case{'L', 'T', ' ', "Tactics"}, Case{'T', 'B', ' ', "Balance"}, Case{'T', 'x', 'B', "Tactics"},
                 Case{'t', 'b', 'B', "Balance"}, Case{'b', 'x', 'T', "Tactics"}}) {
    LegacyModel m = SmallLegacyModel();
    // Columns count from 1 and bytes from 0, so columns 9, 10 and 13 are bytes 8, 9 and 12.
    m.header.Tag.bytes()[8] = static_cast<uint8_t>(c.col9);
    m.header.Tag.bytes()[9] = static_cast<uint8_t>(c.col10);
    m.header.Tag.bytes()[12] = static_cast<uint8_t>(c.col13);
    ASSERT_TRUE(Read(m)) << c.col9 << c.col10 << c.col13;
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(t.run.ModelKind, c.kind) << c.col9 << c.col10 << c.col13;
    // The version survives as long as one of the three columns gives a mode; it is cleared when
    // none does.
    EXPECT_EQ(t.model.Header.FormatVersion, 1);
  }
}

// The current layout takes the mode from column 10 alone, so the tag in memory carries the mode
// the older reader took there, assumed Balance included, and a save reads back in that mode.
TEST_F(LegacyModelFileTest, ASavedModelReadsBackInTheModeTaken) {
  struct Case {
    char col9, col10, col13;
    const char* kind;
  };
  // The first two cases hold no usable letter and end in the assumed Balance. The third takes its
  // mode from column 9 and the fourth from column 13, so in all four the letter in column 10 has
  // to be put there by the read.
  for (Case c : {Case{' ', 'x', ' ', "Balance"}, Case{'t', 'b', ' ', "Balance"}, Case{'T', 'x', ' ', "Tactics"},
                 Case{' ', ' ', 'B', "Balance"}}) {
    LegacyModel m = SmallLegacyModel();
    m.header.Tag.bytes()[8] = static_cast<uint8_t>(c.col9);
    m.header.Tag.bytes()[9] = static_cast<uint8_t>(c.col10);
    m.header.Tag.bytes()[12] = static_cast<uint8_t>(c.col13);
    const std::vector<uint8_t> file = m.File().Build();
    ASSERT_TRUE(Read(file)) << c.col9 << c.col10 << c.col13;
    // The kind's first letter, B or T, is exactly the mode letter expected in column 10.
    EXPECT_EQ(t.model.Header.Tag.bytes()[9], c.kind[0]);
    EXPECT_EQ(file[9], static_cast<uint8_t>(c.col10));  // the file's own tag is as it was
    Session again;
    SetFileTestEnvironment(again, dir);
    // Starting the second session in the opposite mode means the right kind cannot be a leftover;
    // it has to come from the saved tag.
    again.run.ModelKind = c.kind[0] == 'B' ? "Tactics" : "Balance";
    ASSERT_TRUE(ReadModelBytes(again, ui, EncodeModelFile(t, MakeSaveStamp(t.env)), "/models/saved.bal"))
        << c.col9 << c.col10 << c.col13;
    EXPECT_EQ(again.run.ModelKind, c.kind);
    EXPECT_EQ(again.model.Header.FacilityCount, t.model.Header.FacilityCount);
    EXPECT_EQ(again.model.FacilityTexts[1].Chain, t.model.FacilityTexts[1].Chain);
  }
}

// Without a mode letter the version and release are cleared before the stamp rules see them: a
// 2001 file of release 3 then counts as one without facility texts and sites.
TEST_F(LegacyModelFileTest, NoModeLetterAssumesBalanceAndClearsVersionAndRelease) {
  LegacyModel m = SmallLegacyModel();
  SetLegacyStamp(m.header, "2001", 1, 3);
  m.olderGroups = true;
  // The lower-case letter replaces the model's one mode letter, so the search through the three
  // columns finds nothing.
  m.header.Tag.bytes()[9] = 'b';
  // Set to the other mode beforehand, so that Balance below is the read's doing.
  t.run.ModelKind = "Tactics";
  ASSERT_TRUE(Read(m));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " There is not a B or T in col 9, 10 or 13 - assuming balance mode");
  EXPECT_EQ(t.run.ModelKind, "Balance");
  EXPECT_EQ(t.model.Header.FormatVersion, 0);
  EXPECT_EQ(t.model.Header.Release, 0);
  EXPECT_EQ(t.model.FacilityTexts[1].Chain.trimmed(), "Corner Mart");
  EXPECT_EQ(t.model.Header.SiteCount, 0);
  // A 2001 file of version 1 release 1 loses this value, yet it stays here with both numbers
  // cleared to 0. The rule for this field therefore does not treat the cleared numbers like that
  // early release, unlike the rules for facility texts and sites.
  EXPECT_EQ(t.model.Sectors[1].OtherPct, 11);
}

// The same file is read in both modes. Balance sets the current population back to the base
// population of 2000 and leaves base draws alone; Tactics keeps the stored 2007 and replaces a
// very low base draw.
TEST_F(LegacyModelFileTest, TacticsKeepsCurrentPopulationsAndFillsLowBaseDraws) {
  for (bool tactics : {false, true}) {
    LegacyModel m = SmallLegacyModel();
    m.header.Tag.bytes()[9] = tactics ? 'T' : 'B';
    // Record 1 of the vector is facility 2 in the model. Its 70 is not low and stays in both
    // modes, while the 0.5 of facility 1 becomes 80 in Tactics.
    m.facilities[1].BaseDraw = 70;
    ASSERT_TRUE(Read(m));
    EXPECT_EQ(t.model.Sectors[2].CurrentPop, tactics ? 2007 : 2000);
    EXPECT_EQ(t.model.Facilities[1].BaseDraw, tactics ? 80.0f : 0.5f);
    EXPECT_EQ(t.model.Facilities[2].BaseDraw, 70.0f);
  }
}

// --- Size words ---------------------------------------------------------------------------------

struct SizeWordRow {
  const char* name;
  LegacySection section;
  // Selects both an early stamp and the older blocks, since a group section is looked for only
  // under the matching stamp.
  bool olderGroups;
  // Changes the wording for two sections: with set 2 the curve overrides are called norm overrides
  // and the image overrides flavor overrides.
  int16_t vocabulary;
  // Matched letter for letter up to the size found, with the spelling and capitals of the message
  // as they are.
  const char* opening;
  // The size named in the message as the recognized one, for instance 1800 for an older group
  // block of nine 200-character texts.
  int expected;
  bool goesOn;  // a later section's message still appears
};
TAVRI_CASE_PRINTS_ITS_NAME(SizeWordRow)

class LegacySizeWords : public LegacyModelFileTest, public testing::WithParamInterface<SizeWordRow> {};

// The row's section gets the wrong size 77 and the site section, near the end, gets 99 as a probe.
// If the reader goes on after the first message, the probe adds a second one; if it stops, the
// first stands alone. The read fails in both cases.
TEST_P(LegacySizeWords, UnknownSizeFailsWithItsMessage) {
  const SizeWordRow& row = GetParam();
  LegacyModel m = SmallLegacyModel();
  if (row.olderGroups) {
    // In the stamp table this is the latest stamp that still has older groups, and it already has
    // sites, which the probe needs.
    SetLegacyStamp(m.header, "2002", 1, 2);  // older groups, and sites
    m.olderGroups = true;
  }
  t.sys.SysHeader.VocabularySet = row.vocabulary;
  LegacyFileBuilder b = m.File();
  b.Part(row.section).sizeWord = 77;
  // The row for the sites themselves goes without the probe, which would overwrite its 77.
  const bool probe = row.section != LegacySection::Sites;
  if (probe) b.Part(LegacySection::Sites).sizeWord = 99;

  EXPECT_FALSE(Read(b));
  // The whole list of texts is compared, so an extra message fails the test just as a missing one
  // does. The facilities row expects 77 against 266 and then 99 against 2228.
  std::vector<std::string> expected{SizeMessage(row.opening, 77, row.expected)};
  if (row.goesOn) expected.push_back(SizeMessage("site structure size is ", 99, 2228));
  EXPECT_EQ(ui.Texts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, LegacySizeWords,
    testing::Values(
        SizeWordRow{"Facilities", LegacySection::Facilities, false, 1, "facilty structure size is ", 266, true},
        SizeWordRow{"Sectors", LegacySection::Sectors, false, 1, "sector structure size is ", 92, false},
        SizeWordRow{"Barriers", LegacySection::Barriers, false, 1, "barrier structure size is ", 150, false},
        SizeWordRow{"CurveOverrides", LegacySection::CurveOverrides, false, 1, "Curve override structure size is ", 12,
                    false},
        SizeWordRow{"NormOverrides", LegacySection::CurveOverrides, false, 2, "Norm override structure size is ", 12,
                    false},
        SizeWordRow{"ImageOverrides", LegacySection::ImageOverrides, false, 1, "image override structure size is ", 12,
                    false},
        SizeWordRow{"FlavorOverrides", LegacySection::ImageOverrides, false, 2, "flavor override structure size is ",
                    12, false},
        SizeWordRow{"RadiusOverrides", LegacySection::RadiusOverrides, false, 1, "radius override structure size is ",
                    12, false},
        SizeWordRow{"SisterPairs", LegacySection::SisterPairs, false, 1, "sister pairs structure size is ", 20, false},
        SizeWordRow{"Surveys", LegacySection::Surveys, false, 1, "customer survey structure size is ", 6012, false},
        SizeWordRow{"OlderFacilityGroups", LegacySection::OlderFacilityGroups, true, 1,
                    "facility group structure size is ", 1800, true},
        SizeWordRow{"OlderSectorGroups", LegacySection::OlderSectorGroups, true, 1, "sector group structure size is ",
                    1800, false},
        SizeWordRow{"GeneralGroups", LegacySection::GeneralGroups, true, 1, "general group structure size is ", 1800,
                    false},
        SizeWordRow{"FacilityGroups", LegacySection::FacilityGroups, false, 1, "facility group structure size is ", 500,
                    false},
        SizeWordRow{"SectorGroups", LegacySection::SectorGroups, false, 1, "Sector group structure size is ", 500,
                    false},
        SizeWordRow{"SectorDemos", LegacySection::SectorDemos, false, 1, "trade area structure size is ", 20, false},
        SizeWordRow{"Sites", LegacySection::Sites, false, 1, "site structure size is ", 2228, false}),
    [](const testing::TestParamInfo<SizeWordRow>& info) { return std::string(info.param.name); });

// At a position of 33,554,432, far behind the rest, the builder writes just the position field.
// The missing size word counts as 0 and gives the ordinary size message; volumes placed at the
// same position end in error 62 instead.
TEST_F(LegacyModelFileTest, SizeWordPastTheEndReadsAsZero) {
  LegacyFileBuilder b = SmallLegacyModel().File();
  b.Part(LegacySection::Barriers).at = 1 << 25;
  EXPECT_FALSE(Read(b));
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{SizeMessage("barrier structure size is ", 0, 150)});
}

// A facility text section with another size word gives every facility its name as chain, silently.
TEST_F(LegacyModelFileTest, FacilityTextsOfAnotherSizeGiveChainsTheNames) {
  LegacyFileBuilder b = SmallLegacyModel().File();
  // Unlike the sections in the table above, a wrong size here neither fails the read nor raises a
  // message.
  b.Part(LegacySection::FacilityTexts).sizeWord = 160;
  ASSERT_TRUE(Read(b));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(t.model.FacilityTexts[1].Chain.trimmed(), "Corner Mart");
  EXPECT_TRUE(t.model.FacilityTexts[1].Address.isNull());
}

// --- Surveys ------------------------------------------------------------------------------------

TEST_F(LegacyModelFileTest, ShortSurveysFillTheFirst150Rows) {
  LegacyModel m = SmallLegacyModel();
  // Makes File() write 150 rows per survey, which also changes the distance from one survey to the
  // next in the file.
  m.shortSurveys = true;
  m.surveys.resize(2);
  for (size_t k = 1; k <= 2; ++k) {
    SurveyRec& s = m.surveys[k - 1];
    s.FacilityKey = static_cast<int32_t>(1000 * k + 50);
    s.RowCount = 150;
    // All 500 rows are filled although the short form writes 150 of them. Empty rows from 151 on
    // then show that the reader did not run on into the next record. The second value is the
    // survey's number, so rows of the two surveys cannot be confused.
    for (size_t row = 1; row <= 500; ++row) s.Rows[row] = SurveyRow{static_cast<int32_t>(row), 1.0f * k, 2};
  }
  // The stored maximum has to be below the two surveys of this file, or the check that the read
  // raises it would prove nothing.
  ASSERT_EQ(m.header.MaxSurveys, 1);
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(t.model.Header.SurveyCount, 2);
  EXPECT_EQ(t.model.Header.MaxSurveys, 2);
  const SurveyRec& second = t.model.Surveys[2];
  // A correct key in the second survey shows that the reader stepped over the first by the short
  // record size.
  EXPECT_EQ(second.FacilityKey, 2050);
  EXPECT_EQ(second.RowCount, 150);
  EXPECT_EQ(second.Rows[150], (SurveyRow{150, 2.0f, 2}));
  EXPECT_EQ(second.Rows[151], SurveyRow{});
  EXPECT_EQ(second.Rows[500], SurveyRow{});
  EXPECT_EQ(t.model.Surveys[1].Rows[1], (SurveyRow{1, 1.0f, 2}));
}

// --- Groups -------------------------------------------------------------------------------------

TEST_F(LegacyModelFileTest, OlderGroupBlocksFillFacilityAndSectorGroups) {
  // Each older block has nine slots. The facility block fills facility slots 1 to 9 and the sector
  // block sector slots 1 to 9; the general block is split, its first five texts going to facility
  // slots 10 to 14 and its last four to sector slots 10 to 13.
  LegacyModel m = SmallLegacyModel();
  SetLegacyStamp(m.header, "2001", 1, 3);
  m.olderGroups = true;
  // A zero here must not hide the groups: in the older form the count is worked out from the
  // texts.
  m.header.FacilityGroupCount = 0;
  m.header.SectorGroupCount = 99;  // not the older form's to give
  m.facilityGroups.clear();
  m.sectorGroups.clear();
  for (int k = 1; k <= 9; ++k) {
    m.facilityGroups.push_back("F" + std::to_string(k));
    m.sectorGroups.push_back("S" + std::to_string(k));
    m.generalGroups.push_back("G" + std::to_string(k));
  }
  // A text that starts with a NUL byte counts as blank, whatever follows it. This empties the
  // third facility text, the fourth sector text and the ninth general text.
  m.facilityGroups[2] = std::string(1, '\0') + "F3";
  m.sectorGroups[3] = std::string(1, '\0') + "S4";
  m.generalGroups[8] = std::string(1, '\0') + "G9";
  ASSERT_TRUE(Read(m));

  const Model& r = t.model;
  std::vector<std::string> facility, sector;
  for (size_t k = 1; k <= 75; ++k) {
    facility.push_back(r.FacilityGroupDefs[k].trimmed());
    sector.push_back(r.SectorGroupDefs[k].trimmed());
    // The last byte shows that a 200-character text is padded with blanks over the full 500
    // characters.
    EXPECT_EQ(r.FacilityGroupDefs[k].bytes()[499], ' ') << k;
    EXPECT_EQ(r.SectorGroupDefs[k].bytes()[499], ' ') << k;
  }
  std::vector<std::string> expectedFacility{"F1", "F2", "",   "F4", "F5", "F6", "F7",
                                            "F8", "F9", "G1", "G2", "G3", "G4", "G5"};
  // Growing the list to 75 with empty texts makes the comparison demand that all remaining slots
  // are blank.
  expectedFacility.resize(75);
  std::vector<std::string> expectedSector{"S1", "S2", "S3", "", "S5", "S6", "S7", "S8", "S9", "G6", "G7", "G8", ""};
  expectedSector.resize(75);
  EXPECT_EQ(facility, expectedFacility);
  EXPECT_EQ(sector, expectedSector);
  // The counts name the last group defined, so the grids show the groups and a save keeps them.
  EXPECT_EQ(r.Header.FacilityGroupCount, 14);
  // The ninth general text would be sector slot 13, but it is blank, so the last group defined is
  // G8 in slot 12. A gap further down, such as slot 4, does not lower the count.
  EXPECT_EQ(r.Header.SectorGroupCount, 12);
}

// The newer form reads as many definitions as the header counts. The leading NUL blanks the second
// of three without moving the third, and slot 4 lies behind the count.
TEST_F(LegacyModelFileTest, NewerGroupsReadTheirCountsAndBlankTheRest) {
  LegacyModel m = SmallLegacyModel();
  m.facilityGroups = {"A", std::string(1, '\0') + "B", "C"};
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(t.model.FacilityGroupDefs[1].trimmed(), "A");
  EXPECT_TRUE(IsBlank(t.model.FacilityGroupDefs[2]));
  EXPECT_EQ(t.model.FacilityGroupDefs[3].trimmed(), "C");
  EXPECT_TRUE(IsBlank(t.model.FacilityGroupDefs[4]));
  EXPECT_EQ(t.model.SectorGroupDefs[1].trimmed(), "*");

  // A model without sector groups after one that had them: all 75 blank.
  m.sectorGroups.clear();
  // Fills the model in memory first, so the blanks below must have been written by the second read
  // and not left by the first.
  for (auto& def : t.model.SectorGroupDefs) def.set("left over");
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(t.model.Header.SectorGroupCount, 0);
  for (size_t k = 1; k <= 75; ++k) EXPECT_TRUE(IsBlank(t.model.SectorGroupDefs[k])) << k;
}

// --- Sister pairs -------------------------------------------------------------------------------

// Five pairs stored, the third with key 0: two are kept and their bars start where the third
// stood. The section ends the file right after those two bars, so reading them anywhere else
// runs past the end.
TEST_F(LegacyModelFileTest, SisterPairsEndAtKeyZeroAndTheirBarsStartThere) {
  LegacyModel m = SmallLegacyModel();
  // Raised so that the stored count of 5 is within the maximum and the key of 0, not the maximum,
  // ends the pairs.
  m.header.MaxSisterPairs = 5;
  m.sisterPairs = {SisterPair{100, 1050, 2050, 1.25f, 1.5f}, SisterPair{200, 2050, 3050, 1.5f, 1.25f}};
  // Keeps its default key of 0. The two pairs take 20 bytes each, so this bar begins at byte 40
  // after the size word, where the reader looks for the third pair's key.
  BarrierRec first;  // its key 0 is the pair key of the third record
  first.Description.set("bar 1");
  BarrierRec second;
  second.BarrierKey = 200;
  m.sisterBars = {first, second};
  LegacyFileBuilder b = m.File();
  // File() counted the two records it was given; the higher count has to be set on the builder
  // afterwards.
  b.header.SisterPairCount = 5;
  // Taking the part out and adding it again puts it last. Its position is worked out anew by
  // Build(), and no bytes of another section follow the second bar.
  LegacyPart pairs = b.Part(LegacySection::SisterPairs);
  b.Remove(LegacySection::SisterPairs);
  b.parts.push_back(pairs);
  std::vector<uint8_t> file = b.Build();

  ASSERT_TRUE(Read(file)) << (ui.boxes.empty() ? "" : ui.boxes[0].text);
  EXPECT_EQ(t.model.Header.SisterPairCount, 2);
  EXPECT_EQ(t.model.SisterPairs[2], m.sisterPairs[1]);
  EXPECT_EQ(t.model.SisterPairs[3], SisterPair{});
  // The pairs join 1050 with 2050 and 2050 with 3050, so all three facilities are members.
  for (size_t f = 1; f <= 3; ++f) EXPECT_TRUE(t.model.SisterMember[f]) << f;
  // The bars are built again from the pairs, which makes the results stale.
  EXPECT_EQ(t.model.SisterBarriers[1].BarrierKey, 100);
  EXPECT_FALSE(t.calc.MarketCalculated);
  EXPECT_FALSE(t.calc.DistancesCalculated);

  // One byte less cuts into the second bar. This proves that the successful read above used the
  // file to its very last byte.
  file.pop_back();
  EXPECT_FALSE(Read(file));
  ASSERT_EQ(ui.boxes.size(), 1u);
  // A search that may match only at position 0 is a test for the beginning of the text; what
  // follows the prefix is left open.
  EXPECT_EQ(ui.boxes[0].text.rfind(" Sub ReadDataVesk - Error # 62 was generated by Tavri\r", 0), 0u);
}

// A key of 0 in the first pair ends the list at once. With no pairs there are no bars to build
// again, so the stored volumes and distances still count as current.
TEST_F(LegacyModelFileTest, NoPairsLeftKeepsStoredResultsCurrent) {
  LegacyModel m = SmallLegacyModel();
  m.sisterPairs[0].PairKey = 0;
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(t.model.Header.SisterPairCount, 0);
  EXPECT_FALSE(t.model.SisterMember[1]);
  EXPECT_TRUE(t.calc.MarketCalculated);
  EXPECT_TRUE(t.calc.DistancesCalculated);
  // The older layout has sections for volumes and distances but none for the pull, so that result
  // is not current after a read.
  EXPECT_FALSE(t.calc.PullCalculated);
  EXPECT_EQ(t.sys.SysSettings.DistancesStored, -1);
  EXPECT_EQ(t.calc.FacilityVolume[3], 3500.5f);
  // Distances are indexed by facility and then sector, in the order the file stores them.
  EXPECT_EQ(t.calc.DistanceMatrix(2, 3), 2.375f);
}

TEST_F(LegacyModelFileTest, WithoutVolumesAndDistancesNothingCountsAsCurrent) {
  LegacyModel m = SmallLegacyModel();
  // Pairs would make the results stale by themselves; without them the flags below depend on the
  // two missing sections.
  m.sisterPairs.clear();
  m.volumes.clear();
  m.distances.clear();
  // Left over from an earlier model on purpose: the read has to take the setting back to 0.
  t.sys.SysSettings.DistancesStored = -1;
  ASSERT_TRUE(Read(m));
  EXPECT_FALSE(t.calc.MarketCalculated);
  EXPECT_FALSE(t.calc.DistancesCalculated);
  EXPECT_EQ(t.sys.SysSettings.DistancesStored, 0);
}

// --- Sector demographics ------------------------------------------------------------------------

LegacyModel SectorsOutOfOrder() {
  LegacyModel m = SmallLegacyModel();
  // Without pairs the stored distances stay current, so their order can be checked after the sort.
  m.sisterPairs.clear();
  // Out of order and with 100 twice, to show both the sorting and what happens to equal keys.
  const int32_t keys[] = {300, 100, 200, 100};
  m.sectors.resize(4, m.sectors[0]);
  m.demos.resize(4);
  m.distances.clear();
  for (size_t i = 0; i < 4; ++i) {
    m.sectors[i].MapKey = keys[i];
    // The comment and the population below both record the sector's place in the file, so a record
    // can be traced after it has moved.
    m.sectors[i].Comment.set("file " + std::to_string(i + 1));
    m.demos[i].CensusPop = static_cast<int16_t>(i + 1);
  }
  for (int f = 1; f <= 3; ++f) {
    // The tens digit is the facility and the units digit the sector's place in the file: 23 is
    // facility 2 and the third sector.
    for (int i = 1; i <= 4; ++i) m.distances.push_back(static_cast<float>(10 * f + i));
  }
  return m;
}

// Sorting the keys 300, 100, 200, 100 gives file places 2, 4, 3, 1. Sector, demographics and
// distance column have to move together; if one stayed behind, its data would belong to a
// different sector.
TEST_F(LegacyModelFileTest, DemographicsSortSectorsByKeyWithTheirRecords) {
  ASSERT_TRUE(Read(SectorsOutOfOrder()));
  EXPECT_TRUE(ui.boxes.empty());
  const size_t fileOrder[] = {2, 4, 3, 1};  // equal keys keep their order
  for (size_t i = 1; i <= 4; ++i) {
    const size_t from = fileOrder[i - 1];
    EXPECT_EQ(t.model.Sectors[i].Comment.trimmed(), "file " + std::to_string(from)) << i;
    EXPECT_EQ(t.model.SectorDemos[i].CensusPop, static_cast<int16_t>(from)) << i;
    // Stored distances stay with their sector.
    EXPECT_EQ(t.calc.DistanceMatrix(2, i), static_cast<float>(20 + from)) << i;
  }
}

// The oldest files end before the demographics: the read succeeds there, with chains from the
// names, no facility texts, no sites and the sectors as the file had them.
TEST_F(LegacyModelFileTest, FileEndingBeforeTheDemographicsIsComplete) {
  // A cut of 4 removes the whole size word of the demographics and a cut of 2 leaves half of it.
  // Both count as the end of the file.
  for (size_t cut : {size_t{4}, size_t{2}}) {
    LegacyFileBuilder b = SectorsOutOfOrder().File();
    b.Remove(LegacySection::FacilityTexts);
    b.Remove(LegacySection::Sites);
    // With the later sections removed and this body empty, the size word is the last thing in the
    // file, so the cut hits nothing else.
    b.Part(LegacySection::SectorDemos).body.clear();
    std::vector<uint8_t> file = b.Build();
    file.resize(file.size() - cut);
    ASSERT_TRUE(Read(file)) << cut;
    EXPECT_TRUE(ui.boxes.empty());
    // The sector with key 300 is still first, because without demographics the sectors are not
    // sorted.
    EXPECT_EQ(t.model.Sectors[1].Comment.trimmed(), "file 1");
    EXPECT_EQ(t.model.SectorDemos[1], SectorDemo{});
    EXPECT_EQ(t.model.FacilityTexts[1].Chain.trimmed(), "Corner Mart");
    EXPECT_TRUE(t.model.FacilityTexts[1].Address.isNull());
    EXPECT_EQ(t.model.Header.SiteCount, 0);
  }
}

// --- Facilities and sectors ---------------------------------------------------------------------

TEST_F(LegacyModelFileTest, FacilityFixUps) {
  LegacyModel m = SmallLegacyModel();
  m.header.Tag.bytes()[9] = 'T';
  FacilityRec& second = m.facilities[1];
  second.SalesArea = -500;  // closed with a total area of 0, the area on the size basis
  second.TotalArea = 0;
  // Above the highest curve the reader keeps, so it comes back as 99.99.
  second.Curve = 150;
  // The NUL ends the name after "Valle", and the Q set behind it checks that bytes after the NUL
  // are replaced by blanks too and do not show up again.
  second.Name.bytes()[5] = 0;
  second.Name.bytes()[7] = 'Q';
  ASSERT_TRUE(Read(m));
  const Model& r = t.model;

  EXPECT_FALSE(r.ClosedFlag[1]);
  EXPECT_TRUE(r.ClosedFlag[2]);
  // The minus sign of the stored area marks the facility as closed. The read moves that into
  // ClosedFlag and keeps the area itself as a positive number.
  EXPECT_EQ(r.Facilities[2].SalesArea, 500);
  EXPECT_EQ(r.Facilities[2].TotalArea, 0);
  EXPECT_TRUE(r.ClosedFlag[3]);
  EXPECT_EQ(r.Facilities[3].SalesArea, 20003);
  EXPECT_EQ(r.Facilities[3].TotalArea, 30003);
  EXPECT_EQ(r.FacilitySize[3], 30003.0f);  // size basis 0: total area
  EXPECT_EQ(r.Facilities[2].Name.str(), "Valle           ");
  EXPECT_EQ(r.Facilities[2].Curve, 99.99f);
  EXPECT_EQ(r.Facilities[1].Curve, 2.0f);
  EXPECT_EQ(r.CrossStreet[1].trimmed(), "Main Street and Long Avenue 1");
  for (size_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(r.Facilities[f].HiLite, 0);
    // The bounds 15 and 8 are the two lifestyle dimensions the read puts into the header; each
    // combination starts at 100 for each facility.
    for (int a = 1; a <= 15; ++a) {
      for (int c = 1; c <= 8; ++c) ASSERT_EQ(r.LifestyleWeights(a, c, f), 100);
    }
  }
}

// Facilities are left in file order, unlike sectors, which are sorted when demographics are
// present. The keys 3050, 2050, 1050 are out of order at two places, but one warning is expected.
TEST_F(LegacyModelFileTest, FacilitiesOutOfKeyOrderWarnOnceAndKeepTheirOrder) {
  LegacyModel m = SmallLegacyModel();
  m.sisterPairs.clear();
  m.facilities[0].MapKey = 3050;
  m.facilities[2].MapKey = 1050;
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                            "Warning - Facility is not sorted by map key - Please report to Helmsby Zirezezid"});
  EXPECT_EQ(t.model.Facilities[1].MapKey, 3050);
  EXPECT_EQ(t.model.Facilities[3].MapKey, 1050);
}

TEST_F(LegacyModelFileTest, SectorFixUps) {
  ASSERT_TRUE(Read(SmallLegacyModel()));
  const Model& r = t.model;
  for (size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(r.Sectors[i].HiLite, 0);
    EXPECT_EQ(r.Sectors[i].CurrentPop, r.Sectors[i].BasePop);
    // The letter counts from A, so O is 15 and the code O8 becomes the segment pair 15 and 8.
    EXPECT_EQ(r.Sectors[i].LifestyleCode.str(), "O8");
    EXPECT_EQ(r.Lifestyle.SectorSegmentIndex[i], (SegmentPair{15, 8}));
  }
}

// --- Header and what the read leaves --------------------------------------------------------------

TEST_F(LegacyModelFileTest, HeaderSetUpAndRepairs) {
  LegacyModel m = SmallLegacyModel();
  // The stored month counts from 0, so 12 would be a thirteenth month. The message speaks of
  // setting it to 1, which is stored as 0.
  m.header.FieldMonth = 12;
  // A leftover of an earlier model, which a successful read has to clear.
  t.run.ReportCode = "B1";
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Field date month is not between 1 and 12. It is being set to 1."});
  const ModelHeader& h = t.model.Header;
  EXPECT_EQ(h.MaxFIPages, 200);
  EXPECT_EQ(h.LifestyleScheme, 0);
  EXPECT_EQ(h.LifestyleDim1, 15);
  EXPECT_EQ(h.LifestyleDim2, 8);
  EXPECT_EQ(h.ExtraColumnCount, 0);
  for (const auto& name : t.model.ExtraSecColNames) EXPECT_TRUE(IsBlank(name));
  EXPECT_EQ(h.FieldMonth, 0);
  EXPECT_EQ(t.run.ReportCode, "");
  EXPECT_TRUE(t.run.ModelLoaded);
  EXPECT_EQ(t.run.ModelPath, path);
  EXPECT_EQ(t.run.ModelKind, "Balance");
  EXPECT_EQ(t.model.ModelHistory[32].trimmed(), "history line 32");
  EXPECT_EQ(t.model.Barriers[1].Description.trimmed(), "river");
  EXPECT_EQ(t.model.RadiusOverrides[1], (OverrideRec{3050, 325, 2.5f}));
  EXPECT_EQ(t.model.SiteEvals[1].Analysis.trimmed(), "A corner lot.");
}

// A word in lower case must lead to the same reader. A facility name that comes out right shows
// that the records were found through the older layout's position fields.
TEST_F(LegacyModelFileTest, LowerCaseFormatWordIsTheOlderLayout) {
  LegacyModel m = SmallLegacyModel();
  m.header.FormatWord.set("vesk");
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(t.model.Facilities[1].Name.trimmed(), "Corner Mart");
}

// The history and the five texts are read from every file; what a file lacks of them is blank.
TEST_F(LegacyModelFileTest, HistoryPastTheEndIsBlank) {
  LegacyFileBuilder b = SmallLegacyModel().File();
  LegacyPart history = b.Part(LegacySection::History);
  b.Remove(LegacySection::History);
  // A history line has 64 characters, so this leaves the first line whole and ten characters of
  // the second. The part is moved to the end so that the bytes after it are missing rather than
  // those of another section.
  history.body.resize(64 + 10);
  b.parts.push_back(history);
  ASSERT_TRUE(Read(b));
  EXPECT_EQ(t.model.ModelHistory[1].trimmed(), "history line 1");
  EXPECT_EQ(t.model.ModelHistory[2].str(), "history li" + std::string(54, ' '));
  EXPECT_TRUE(IsBlank(t.model.ModelHistory[3]));
}

// Read and saved in the current layout (as the save commands stamp it), then read again.
TEST_F(LegacyModelFileTest, ReadSavedAndReadAgainGivesTheSameModel) {
  // The unsorted sectors make the first read do real work: what is saved is the sorted model,
  // which the second read must leave as it is.
  LegacyModel m = SectorsOutOfOrder();
  // The pairs were dropped by SectorsOutOfOrder and are put back, so that they and their bars take
  // part in the comparison.
  m.sisterPairs = SmallLegacyModel().sisterPairs;
  ASSERT_TRUE(Read(m));
  ModelHeader& h = t.model.Header;
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  std::vector<uint8_t> saved = EncodeModelFile(t, MakeSaveStamp(t.env));
  // A Balance save keeps each draw as the base draw.
  for (size_t f = 1; f <= 3; ++f) t.model.Facilities[f].BaseDraw = t.model.Facilities[f].DrawPct;
  // The copy is taken after the base draws were adjusted, so it describes what the saved bytes
  // hold and not the model as first read.
  const Model first = t.model;

  Session again;
  SetFileTestEnvironment(again, dir);
  ScriptedUi ui2;
  ASSERT_TRUE(ReadModelBytes(again, ui2, saved, path));
  EXPECT_TRUE(ui2.boxes.empty()) << ui2.boxes[0].text;
  // Equal bytes cover whatever the save writes; the comparisons by element below help to find the
  // place of a difference.
  EXPECT_EQ(EncodeModelFile(again, MakeSaveStamp(again.env)), saved);
  const Model& second = again.model;
  // Compares elements 1 to n, since slot 0 is not a record. The count must not be negative,
  // because the conversion to size_t would turn it into a huge bound.
  auto same = [](const auto& a, const auto& b, int16_t n, const char* what) {
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) EXPECT_TRUE(a[i] == b[i]) << what << " " << i;
  };
  same(first.Facilities, second.Facilities, h.FacilityCount, "facility");
  same(first.FacilityTexts, second.FacilityTexts, h.FacilityCount, "facility text");
  same(first.ClosedFlag, second.ClosedFlag, h.FacilityCount, "closed");
  same(first.CrossStreet, second.CrossStreet, h.FacilityCount, "cross street");
  same(first.Sectors, second.Sectors, h.SectorCount, "sector");
  same(first.SectorDemos, second.SectorDemos, h.SectorCount, "demo");
  same(first.SisterPairs, second.SisterPairs, h.SisterPairCount, "pair");
  same(first.SisterBarriers, second.SisterBarriers, h.SisterPairCount, "sister bar");
  same(first.Surveys, second.Surveys, h.SurveyCount, "survey");
  same(first.SiteEvals, second.SiteEvals, h.SiteCount, "site");
  EXPECT_TRUE(first.FacilityGroupDefs == second.FacilityGroupDefs);
  EXPECT_TRUE(first.SectorGroupDefs == second.SectorGroupDefs);
  EXPECT_TRUE(first.ModelHistory == second.ModelHistory);
  EXPECT_EQ(second.Header.Location.trimmed(), "Old Town");
}

// --- Bad input ----------------------------------------------------------------------------------

struct BadLegacyCase {
  const char* name;
  // Works on the finished builder, after the counts were taken from the records, so a count it
  // sets reaches the file.
  void (*patch)(LegacyFileBuilder&);
  // In this table a negative position gives 5, a position running beyond 32 bits 6, maxima too
  // large for memory 7, a count or maximum out of its range 9, and data missing at the end 62.
  int error;
};
TAVRI_CASE_PRINTS_ITS_NAME(BadLegacyCase)

class LegacyBadInput : public LegacyModelFileTest, public testing::WithParamInterface<BadLegacyCase> {};

// A Tactics model is loaded first and the small Balance file is then damaged and read over it.
// Encoding the session before and after shows whether a failed read touched the model; the kind
// and path are checked separately.
TEST_P(LegacyBadInput, IsReportedAndChangesNothing) {
  Session s;
  BuildFixtureModel(s, dir, {.tactics = true});
  // The live model goes in through a read and not by direct setup, so that the session also has a
  // path and kind that a failed read could disturb.
  ASSERT_TRUE(ReadModelBytes(t, ui, EncodeModelFile(s, MakeSaveStamp(s.env)), "/models/live.p1"));
  const std::vector<uint8_t> before = EncodeModelFile(t, MakeSaveStamp(t.env));

  LegacyFileBuilder b = SmallLegacyModel().File();
  GetParam().patch(b);
  EXPECT_FALSE(Read(b));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "Error");
  const std::string prefix =
      " Sub ReadDataVesk - Error # " + std::to_string(GetParam().error) + " was generated by Tavri\r";
  EXPECT_EQ(ui.boxes[0].text.rfind(prefix, 0), 0u) << ui.boxes[0].text;
  EXPECT_EQ(EncodeModelFile(t, MakeSaveStamp(t.env)), before);
  EXPECT_EQ(t.run.ModelKind, "Tactics");
  EXPECT_EQ(t.run.ModelPath, "/models/live.p1");
}

// Used for positions that are valid themselves but whose data is not: a four-byte size word
// starting 2 below this value runs past it, as do the 36 bytes of nine distances starting 20 below
// it.
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Files, LegacyBadInput,
    testing::Values(
        BadLegacyCase{"NegativePosition", [](LegacyFileBuilder& b) { b.Part(LegacySection::Barriers).at = -8; }, 5},
        BadLegacyCase{"NegativeHistoryPosition", [](LegacyFileBuilder& b) { b.Part(LegacySection::History).at = -1; },
                      5},
        BadLegacyCase{"SizeWordBeyond32Bits",
                      [](LegacyFileBuilder& b) { b.Part(LegacySection::Barriers).at = kInt32Max - 2; }, 6},
        BadLegacyCase{"DistancesBeyond32Bits",
                      [](LegacyFileBuilder& b) { b.Part(LegacySection::Distances).at = kInt32Max - 20; }, 6},
        BadLegacyCase{"BarriersAboveMaximum", [](LegacyFileBuilder& b) { b.header.BarrierCount = 3; }, 9},
        BadLegacyCase{"NegativeFacilityCount", [](LegacyFileBuilder& b) { b.header.FacilityCount = -1; }, 9},
        BadLegacyCase{"NewerGroupsAbove75", [](LegacyFileBuilder& b) { b.header.FacilityGroupCount = 76; }, 9},
        BadLegacyCase{"ZeroMaxSectors",
                      [](LegacyFileBuilder& b) {
                        // The count of 0 would fit a maximum of 0, so this case shows that a zero
                        // maximum is refused on its own account.
                        b.header.MaxSectors = 0;
                        b.header.SectorCount = 0;
                      },
                      9},
        BadLegacyCase{"MaximaBeyondTheMemoryLimit",
                      [](LegacyFileBuilder& b) {
                        // The counts stay at three, so the refusal comes from the maxima alone:
                        // 32000 by 32000 would be 1,024,000,000 pairs of facility and sector.
                        b.header.MaxFacilities = 32000;
                        b.header.MaxSectors = 32000;
                      },
                      7},
        BadLegacyCase{"RecordsPastTheEnd",
                      [](LegacyFileBuilder& b) {
                        // Raised together with the count, or the read would stop with error 9
                        // before reaching the records.
                        b.header.MaxSectors = 5;
                        b.header.SectorCount = 5;
                        // At the end of the file the fourth and fifth sector are truly missing. In
                        // the usual place the reader would take the next section's bytes for them.
                        LegacyPart sectors = b.Part(LegacySection::Sectors);
                        b.Remove(LegacySection::Sectors);
                        b.parts.push_back(sectors);
                      },
                      62},
        BadLegacyCase{"VolumesPastTheEnd", [](LegacyFileBuilder& b) { b.Part(LegacySection::Volumes).at = 1 << 25; },
                      62}),
    [](const testing::TestParamInfo<BadLegacyCase>& info) { return std::string(info.param.name); });

// Counts the older program cut rather than refuse: sites and sister pairs to their maxima.
TEST_F(LegacyModelFileTest, SitesAndSisterPairsAboveTheirMaximaAreCut) {
  LegacyModel m = SmallLegacyModel();
  m.sites.push_back(m.sites[0]);
  m.sites[1].SiteName.set("SITE-B");
  // File() counts two sites, one more than this maximum. Barriers above their maximum are refused
  // with error 9, and a low survey maximum is raised; sites follow neither rule.
  m.header.MaxSites = 1;
  m.sisterPairs.push_back(SisterPair{200, 2050, 3050, 1, 1});
  // The section holds one bar per pair, so a second pair needs a second bar.
  m.sisterBars.push_back(BarrierRec{});
  m.header.MaxSisterPairs = 1;
  ASSERT_TRUE(Read(m));
  EXPECT_EQ(t.model.Header.SiteCount, 1);
  EXPECT_EQ(t.model.SiteEvals[1].SiteName.trimmed(), "SITE-A");
  EXPECT_EQ(t.model.Header.SisterPairCount, 1);
  EXPECT_EQ(t.model.SisterPairs[1].PairKey, 100);
}

}  // namespace
}  // namespace tavri
