/*
 * Checks how ApplySysSettings and ShowHeaderInfo treat a session whose system header and settings
 * start as the shipped defaults. Both return what the window should show and also repair values in
 * the session itself, so the tests look at the returned object and at the session after the call.
 * ApplySysSettings writes cell formats into the grids too, and ApplyToWindow then carries its
 * result on to the grids and a port that records what it is told. Whether a model is open decides
 * if the system header is copied over the model's header.
 */
#include "mainwindow/sys_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "model/system_file.h"
#include "recording_port.h"
#include "session/session.h"

namespace tavri {
namespace {

struct SysSettingsFixture : ::testing::Test {
  Session s;
  MainGrids grids;
  SysSettingsFixture() {
    s.sys.SysHeader = DefaultSysHeader();
    s.sys.SysSettings = DefaultSysSettings();
    s.sys.SysFolder = "/opt/tavri/";
  }
  // Returns a reference into the session, so a test sets values through it before a call and reads
  // the repaired ones through it afterwards.
  ModelHeader& h() { return s.sys.SysHeader; }
};

TEST_F(SysSettingsFixture, OlderLayoutFallsBackToTheFirstVocabulary) {
  // The tag marks the older layout. The next test stores the same vocabulary set 2 under the
  // default tag and keeps it, while here it drops to 1 together with the other three values.
  h().Tag.set("QXM VMZ LB : TAVRI 2007 ");
  h().VocabularySet = 2;
  h().RatingsKind = 3;
  h().Release = 3;
  s.sys.SysSettings.CorvellReportOption = 1;
  SysSettingsApplied a = ApplySysSettings(s, grids);
  EXPECT_EQ(h().RatingsKind, 1);
  EXPECT_EQ(h().Release, 0);
  EXPECT_EQ(h().VocabularySet, 1);
  EXPECT_EQ(s.sys.SysSettings.CorvellReportOption, 0);
  EXPECT_EQ(s.run.Vocabulary, MakeVocabularyWords(1));
  EXPECT_EQ(a.vocabulary, VocabularyTexts(1));
  // This runs after the repair, so the list shows entry 1 and not the 3 that was stored first.
  EXPECT_EQ(ShowHeaderInfo(s).Choice("cmbFacilRat"), 1);
}

TEST_F(SysSettingsFixture, CurrentLayoutKeepsTheSecondVocabulary) {
  h().VocabularySet = 2;
  SysSettingsApplied a = ApplySysSettings(s, grids);
  EXPECT_EQ(s.run.Vocabulary.ImageWord, "Flavor");
  EXPECT_EQ(a.vocabulary, VocabularyTexts(2));
  // 0 names no vocabulary, so even the current layout falls back to set 1.
  h().VocabularySet = 0;
  ApplySysSettings(s, grids);
  EXPECT_EQ(h().VocabularySet, 1);
}

// One setting changed on the shipped defaults, and what ApplySysSettings makes of it.
struct RepairCase {
  const char* name;
  // Runs on a fresh default header, before ApplySysSettings.
  std::function<void(ModelHeader&)> set;
  // Gets the header as ApplySysSettings left it, along with the value it returned.
  std::function<void(const ModelHeader&, const SysSettingsApplied&)> check;
};

TEST_F(SysSettingsFixture, Repairs) {
  const std::vector<RepairCase> cases = {
      {"weights not adding to 100",
       [](ModelHeader& h) {
         // 30 + 30 + 20 + 10 + 5 is 95, so the whole set is replaced by 20 each; no single weight
         // is adjusted to make up the missing 5.
         h.IpaWeights = {};
         h.IpaWeights[1] = 30;
         h.IpaWeights[2] = 30;
         h.IpaWeights[3] = 20;
         h.IpaWeights[4] = 10;
         h.IpaWeights[5] = 5;
       },
       [](const ModelHeader& h, const SysSettingsApplied&) {
         for (int16_t w : h.IpaWeights) EXPECT_EQ(w, 20);
       }},
      {"weights adding to 100",
       [](ModelHeader& h) {
         // 40 + 0 + 20 + 20 + 20 is 100. The total is what counts, so a weight of 0 is kept.
         h.IpaWeights[1] = 40;
         h.IpaWeights[2] = 0;
         h.IpaWeights[3] = 20;
         h.IpaWeights[4] = 20;
         h.IpaWeights[5] = 20;
       },
       [](const ModelHeader& h, const SysSettingsApplied&) {
         EXPECT_EQ(h.IpaWeights[1], 40);
         EXPECT_EQ(h.IpaWeights[2], 0);
       }},
      {"price weight 9", [](ModelHeader& h) { h.PriceWeight = 9; },
       [](const ModelHeader& h, const SysSettingsApplied& a) {
         // 9 is just below the lowest weight that is kept, and it becomes 100, not the nearer
         // limit of 10. The text for the window follows the repaired value.
         EXPECT_EQ(h.PriceWeight, 100);
         EXPECT_EQ(a.priceAdjustText, "100");
       }},
      {"price weight 101", [](ModelHeader& h) { h.PriceWeight = 101; },
       [](const ModelHeader& h, const SysSettingsApplied&) { EXPECT_EQ(h.PriceWeight, 100); }},
      {"price weight 10", [](ModelHeader& h) { h.PriceWeight = 10; },
       [](const ModelHeader& h, const SysSettingsApplied& a) {
         EXPECT_EQ(h.PriceWeight, 10);
         EXPECT_EQ(a.priceAdjustText, "10");
       }},
      {"ratings scale 7", [](ModelHeader& h) { h.RatingsScale = 7; },
       [](const ModelHeader& h, const SysSettingsApplied& a) {
         // A scale of 7 falls back to 5. The option is a position and not the scale: 0 stands for
         // 5 and 1 for 10.
         EXPECT_EQ(h.RatingsScale, 5);
         EXPECT_EQ(a.ratingOption, 0);
       }},
      {"ratings scale 10", [](ModelHeader& h) { h.RatingsScale = 10; },
       [](const ModelHeader& h, const SysSettingsApplied& a) {
         EXPECT_EQ(h.RatingsScale, 10);
         EXPECT_EQ(a.ratingOption, 1);
       }},
      {"lat/long with kilometres",
       [](ModelHeader& h) {
         h.Coordinates = 1;
         h.DistanceUnit = 0;
         // With latitude/longitude the unit dictates the scale, so this 7 must be overwritten: by
         // 1.6 for kilometres here and by 1 for miles in the next case. The scale box is disabled
         // in both.
         h.MapScale = 7;
       },
       [](const ModelHeader& h, const SysSettingsApplied& a) {
         EXPECT_FLOAT_EQ(h.MapScale, 1.6f);
         EXPECT_FALSE(a.scaleEnabled);
         // 0.625 is 1 / 1.6, the inverse of the scale forced above.
         EXPECT_FLOAT_EQ(h.DistanceFactor, 0.625f);
       }},
      {"lat/long with miles",
       [](ModelHeader& h) {
         h.Coordinates = 1;
         h.DistanceUnit = 1;
         h.MapScale = 7;
       },
       [](const ModelHeader& h, const SysSettingsApplied& a) {
         EXPECT_FLOAT_EQ(h.MapScale, 1);
         EXPECT_FALSE(a.scaleEnabled);
         EXPECT_FLOAT_EQ(h.DistanceFactor, 1);
       }},
      {"lat/long with no known unit keeps the scale",
       [](ModelHeader& h) {
         h.Coordinates = 1;
         // Unit 2 is neither kilometres nor miles, so neither forced scale applies and the 7
         // stays.
         h.DistanceUnit = 2;
         h.MapScale = 7;
       },
       [](const ModelHeader& h, const SysSettingsApplied&) { EXPECT_FLOAT_EQ(h.MapScale, 7); }},
      {"planar with scale 0",
       [](ModelHeader& h) {
         h.Coordinates = 0;
         h.MapScale = 0;
       },
       [](const ModelHeader& h, const SysSettingsApplied& a) {
         // Planar coordinates leave the scale to the user, so the box is enabled and just the
         // unusable 0 is replaced.
         EXPECT_FLOAT_EQ(h.MapScale, 1);
         EXPECT_TRUE(a.scaleEnabled);
       }},
      {"planar with scale 2.5",
       [](ModelHeader& h) {
         h.Coordinates = 0;
         h.MapScale = 2.5f;
       },
       [](const ModelHeader& h, const SysSettingsApplied&) { EXPECT_FLOAT_EQ(h.MapScale, 2.5f); }},
      {"lifestyle scheme 4", [](ModelHeader& h) { h.LifestyleScheme = 4; },
       [](const ModelHeader& h, const SysSettingsApplied&) { EXPECT_EQ(h.LifestyleScheme, 0); }},
      {"lifestyle scheme 3", [](ModelHeader& h) { h.LifestyleScheme = 3; },
       [](const ModelHeader& h, const SysSettingsApplied&) { EXPECT_EQ(h.LifestyleScheme, 3); }},
      {"format version 8",
       [](ModelHeader& h) {
         // Version 8 loses both values, although scheme 3 is kept under version 9 in the case
         // before.
         h.FormatVersion = 8;
         h.LifestyleScheme = 3;
         h.ExtraColumnCount = 4;
       },
       [](const ModelHeader& h, const SysSettingsApplied&) {
         EXPECT_EQ(h.LifestyleScheme, 0);
         EXPECT_EQ(h.ExtraColumnCount, 0);
       }},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.name);
    // ApplySysSettings repairs the header in place, so without this reset one case's repairs would
    // leak into the next.
    h() = DefaultSysHeader();
    // Set ahead of the case's own change, so that the version 8 case can still override it. Under
    // version 8 the scheme 3 case would fail, because its scheme would be reset to 0.
    h().FormatVersion = 9;
    c.set(h());
    SysSettingsApplied a = ApplySysSettings(s, grids);
    c.check(h(), a);
    // Comparing whole headers also shows that the copy holds the repaired values and not those the
    // case stored.
    EXPECT_EQ(s.model.Header, h()) << "copied into the model's header while no model is open";
  }
}

TEST_F(SysSettingsFixture, OlderVersionTakesTheModelsExtraColumnNames) {
  h().FormatVersion = 8;
  // No extra column name has been set in this session's model, so taking over the model's names
  // turns this one back to null.
  s.sys.SysSettings.DefaultExtraColumnNames[1].set("income");
  ApplySysSettings(s, grids);
  EXPECT_TRUE(s.sys.SysSettings.DefaultExtraColumnNames[1].isNull());
}

TEST_F(SysSettingsFixture, DerivedValuesAndTheRatingsClick) {
  h().RatingsScale = 10;
  // The two dimensions reach the system header from the model's lifestyle data, in this order.
  s.model.Lifestyle.LifestyleDims = {9, 10};
  ApplySysSettings(s, grids);
  EXPECT_EQ(s.sys.ForecastFilePath, "/opt/tavri/fcst.txt");
  EXPECT_EQ(h().LifestyleDim1, 9);
  EXPECT_EQ(h().LifestyleDim2, 10);
  EXPECT_EQ(s.model.Header.RatingsScale, 10);
  // Row 0 holds the headings, so a data row is needed before the format of row 1 can be looked at.
  grids.spfacil1.SetRowCount(1);
  EXPECT_EQ(grids.spfacil1.Format(24, 1), RequiredNumber(CellFormat::Number(0, false, 0, 10)));
  EXPECT_EQ(grids.spfacil1.Format(31, 1).max, 10);
  // Columns 24 and 31 take the ratings scale as their maximum. Column 32 is the neighbour that
  // must not, which catches a range running one column too far.
  EXPECT_NE(grids.spfacil1.Format(32, 1).max, 10);
}

TEST_F(SysSettingsFixture, AnOpenModelKeepsItsHeader) {
  s.run.ModelLoaded = true;
  // 77 differs from the 500 in the default system header, so a copy would be noticed.
  s.model.Header.MaxFacilities = 77;
  ApplySysSettings(s, grids);
  EXPECT_EQ(s.model.Header.MaxFacilities, 77);
}

TEST_F(SysSettingsFixture, SwitchingSetsAndBackRestoresEveryText) {
  RecordingPort port;
  h().VocabularySet = 1;
  ApplyToWindow(ApplySysSettings(s, grids), grids, port);
  // These are copies, not references, because the later ApplyToWindow calls write into the same
  // port.
  auto texts1 = port.texts;
  auto tabs1 = port.tabs;
  std::string heading = grids.spfacil1.DisplayText(12, 0);
  h().VocabularySet = 2;
  ApplyToWindow(ApplySysSettings(s, grids), grids, port);
  EXPECT_EQ(port.Text("mnuGraphImageBar"), "Chain Flavor Average Bar Graph");
  EXPECT_EQ(port.Text("cmdReleaseFloat", "frmFITac"), "Release Noise");
  EXPECT_EQ(port.tabs[4], "Norm Override");
  // The heading of column 12 is "IPA" under set 1, as checked further down, so the grid's headings
  // follow the vocabulary as well as the menus and tabs.
  EXPECT_EQ(grids.spfacil1.DisplayText(12, 0), "FPA");
  EXPECT_EQ(grids.spsector1.DisplayText(10, 0), "noise %");
  h().VocabularySet = 1;
  ApplyToWindow(ApplySysSettings(s, grids), grids, port);
  // Whole maps are compared, so a control given a text for set 2 but none for set 1 would fail
  // here too.
  EXPECT_EQ(port.texts, texts1);
  EXPECT_EQ(port.tabs, tabs1);
  EXPECT_EQ(grids.spfacil1.DisplayText(12, 0), heading);
  EXPECT_EQ(heading, "IPA");
  EXPECT_EQ(port.Text("mnuRptImagePerform"), "Image Performance &Alignment");
  EXPECT_EQ(port.Text("mnuSetPSpce", "FrmDG"), "&P. C. E.");
  EXPECT_EQ(port.checked["OptRating_0"], true);
  EXPECT_EQ(port.Text("txtPrcAdj"), "100");
  EXPECT_EQ(port.enabled["Form1.txtScale"], false);  // the shipped file is lat/long
}

// ShowHeaderInfo

TEST_F(SysSettingsFixture, ShowsTheSystemHeader) {
  h().ProjectNumber.set("P-17");
  h().RegionHouseholdSize = 2.65f;
  h().DefaultRadius = 1.5f;
  h().FieldMonth = 0;
  h().FieldYear = 2020;
  s.sys.SysSettings.IncludeAddresses = 2;
  s.sys.SysSettings.DefaultFilePath.set("/data/");
  HeaderInfoShown shown = ShowHeaderInfo(s);
  EXPECT_EQ(*shown.Text("lblhead_33"), std::to_string(h().FormatVersion));
  EXPECT_EQ(*shown.Text("txtProjBillNo"), "P-17");  // shown without the padding
  EXPECT_EQ(*shown.Text("txtLocation"), "");
  EXPECT_EQ(*shown.Text("txtRgnHHS"), "2.65");
  EXPECT_EQ(*shown.Text("txtRadius"), "1.5");
  EXPECT_EQ(*shown.Text("lblhead_38"), "Default Radius 1.5");
  EXPECT_EQ(*shown.Text("txtFldYr"), "2020");
  // A market year that is not set shows a single blank, where the unset location above shows an
  // empty text.
  EXPECT_EQ(*shown.Text("txtMktYear"), " ");
  EXPECT_EQ(shown.Choice("CmbMktMonth"), 0);
  // Months are stored from 0 and entry 0 means none is chosen, so stored month 0 is entry 1.
  EXPECT_EQ(shown.Choice("CmbFldMo"), 1);
  // The entry is not the stored number: 2 in the settings selects entry 1.
  EXPECT_EQ(shown.Choice("cmbInclAddr"), 1);
  EXPECT_EQ(*shown.Text("txtDefaultPath_0"), "/data/");
  EXPECT_EQ(*shown.Text("txtIPAwt_5"), "20");
  EXPECT_EQ(*shown.Text("txtMaxFac"), "500");
  // A side effect on the run state: the shipped latitude/longitude header asks for 6 decimals,
  // while the unlisted coordinate kind 2 in a later test gives 2.
  EXPECT_EQ(s.run.CoordDecimals, 6);
}

TEST_F(SysSettingsFixture, ANeverSetTextShowsEmpty) {
  h().Client.clear();
  // The dereference needs the field to be reported even so, as an empty text and not as a missing
  // one.
  EXPECT_EQ(*ShowHeaderInfo(s).Text("txtClient"), "");
}

TEST_F(SysSettingsFixture, MaximumPullDistance) {
  struct Case {
    // A value out of range is written back to the header as 0, not moved to the nearest limit:
    // 1001 becomes 0, not 1000.
    int16_t stored, kept;
    const char* shown;
    // The distance the run uses. A kept 0 means 100 here, so a stored 4 shows "0" but runs with
    // 100, while 5 is shown and used as 5.
    int16_t distance;
  };
  // 5 to 1000 is what the field accepts: a saved 5 is kept.
  for (Case c : {Case{-1, 0, "0", 100}, Case{0, 0, "0", 100}, Case{4, 0, "0", 100}, Case{5, 5, "5", 5},
                 Case{9, 9, "9", 9}, Case{10, 10, "10", 10}, Case{1000, 1000, "1000", 1000}, Case{1001, 0, "0", 100}}) {
    h().MaxPullDistance = c.stored;
    HeaderInfoShown shown = ShowHeaderInfo(s);
    EXPECT_EQ(h().MaxPullDistance, c.kept) << c.stored;
    EXPECT_EQ(*shown.Text("txtMaxDist"), c.shown) << c.stored;
    EXPECT_EQ(s.run.MaxDistance, c.distance) << c.stored;
  }
}

TEST_F(SysSettingsFixture, PopulationYears) {
  struct Case {
    int16_t second, third;
    int pop2, pop3;
  };
  // The years must both be set and must rise, otherwise entries 1 and 3 are shown: 2 and 2, or 5
  // and 3, fail that. The pair 9 and 10 does rise but has no entries to show, so both lists get
  // -1.
  for (Case c : {Case{2, 5, 2, 5}, Case{2, 2, 1, 3}, Case{5, 3, 1, 3}, Case{0, 3, 1, 3}, Case{2, 0, 1, 3},
                 Case{9, 10, -1, -1}, Case{8, 9, 8, 9}}) {
    h().SecondPopYears = c.second;
    h().ThirdPopYears = c.third;
    HeaderInfoShown shown = ShowHeaderInfo(s);
    EXPECT_EQ(shown.Choice("cmbPop2"), c.pop2) << c.second << "," << c.third;
    EXPECT_EQ(shown.Choice("cmbPop3"), c.pop3) << c.second << "," << c.third;
    // The fallback is for display alone. Unlike the pull distance, the stored year is not
    // repaired.
    EXPECT_EQ(h().SecondPopYears, c.second);
  }
}

TEST_F(SysSettingsFixture, ValuesWithoutAListEntryShowNoChoiceAndAreKept) {
  // With months stored from 0, 11 is the last one and shows as entry 12. A stored 12 would need an
  // entry 13.
  h().FieldMonth = 12;
  h().Coordinates = 2;
  h().VolumePeriod = 3;
  h().RatingsKind = -1;
  HeaderInfoShown shown = ShowHeaderInfo(s);
  EXPECT_EQ(shown.Choice("CmbFldMo"), -1);
  EXPECT_EQ(shown.Choice("cmbLatL"), -1);
  EXPECT_EQ(shown.Choice("cmbTimePeriod"), -1);
  EXPECT_EQ(shown.Choice("cmbFacilRat"), -1);
  EXPECT_EQ(h().FieldMonth, 12);
  EXPECT_EQ(h().Coordinates, 2);
  EXPECT_EQ(s.run.CoordDecimals, 2);
  h().FieldMonth = 11;
  EXPECT_EQ(ShowHeaderInfo(s).Choice("CmbFldMo"), 12);
}

TEST_F(SysSettingsFixture, SchemeAndExtraColumnsAreRepaired) {
  h().LifestyleScheme = 9;
  // One above the highest count kept. It is reset to 0 and not cut to 10, whereas 10 itself is
  // kept below.
  h().ExtraColumnCount = 11;
  s.sys.SysSettings.DefaultExtraColumnNames[2].set("Households");
  HeaderInfoShown shown = ShowHeaderInfo(s);
  EXPECT_EQ(h().LifestyleScheme, 0);
  EXPECT_EQ(shown.Choice("cmbLifestyles"), 0);
  EXPECT_EQ(h().ExtraColumnCount, 0);
  // With no model open, the system file's default column names are also passed to the model.
  EXPECT_EQ(s.model.ExtraSecColNames[2].trimmed(), "Households");
  h().ExtraColumnCount = 10;
  h().LifestyleScheme = 2;
  EXPECT_EQ(ShowHeaderInfo(s).Choice("cmbLifestyles"), 2);
  EXPECT_EQ(h().ExtraColumnCount, 10);
}

}  // namespace
}  // namespace tavri
