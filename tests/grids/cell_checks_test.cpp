#include "grids/cell_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/column_rules.h"
#include "grids/facility_grid.h"
#include "grids/grid_test_support.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "model/lifestyle.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

using Strings = std::vector<std::string>;

struct CellChecks : ::testing::Test {
  CellChecks() {
    BuildSmallModel(s);
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, fac, "Reg");
    LoadSecGrid(s, sec, "Reg");
    s.run.GridEventsOn = true;
    Fresh();
  }
  // Every result current, nothing edited.
  void Fresh() {
    s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = s.calc.CurPopCalculated = true;
    s.run.GridChanged = s.run.CellErrorPending = s.run.AbortFlag = false;
    s.grid.FacRowsChanged = s.grid.SecRowsChanged = false;
  }
  // The flags as a word: G changed, R rows changed, D distances, P pulls, M market, C current pops
  // (a letter for each one that is set or still current).
  std::string Flags() const {
    std::string f;
    if (s.run.GridChanged) f += 'G';
    if (s.grid.FacRowsChanged || s.grid.SecRowsChanged) f += 'R';
    if (s.calc.DistancesCalculated) f += 'D';
    if (s.calc.PullCalculated) f += 'P';
    if (s.calc.MarketCalculated) f += 'M';
    if (s.calc.CurPopCalculated) f += 'C';
    return f;
  }
  void AddSurveys() { AddThreeSurveys(s); }

  Session s;
  MainGrids grids;
  Sheet& fac = grids.spfacil1;
  Sheet& sec = grids.spsector1;
  ScriptedUi ui;
};

TEST_F(CellChecks, FacilityColumnsClearWhatTheirEditMakesStale) {
  struct Case {
    int col;
    const char* kind;
    const char* flags;
  };
  const Case cases[] = {
      {1, "Balance", "GRMC"},  {2, "Balance", "GDPMC"},  {9, "Balance", "GDPC"},   {10, "Balance", "GDMC"},
      {10, "Tactics", "GDMC"}, {13, "Balance", "GDMC"},  {14, "Balance", "GDMC"},  {17, "Balance", "GPMC"},
      {18, "Balance", "GPMC"}, {19, "Balance", "GDMC"},  {20, "Balance", "GDPMC"}, {54, "Balance", "GDPMC"},
      {55, "Balance", "GDMC"}, {174, "Balance", "GDMC"}, {4, "Balance", "DPMC"},   {8, "Balance", "DPMC"},
      {15, "Balance", "DPMC"}, {16, "Tactics", "DPMC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + " " + c.kind);
    Fresh();
    s.run.ModelKind = c.kind;
    s.run.CellErrorPending = true;
    FacilityCellChanged(s, fac, grids.spcorr, ui, c.col, 1);
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(s.run.CellErrorPending, std::string(c.flags).find('G') == std::string::npos);
  }
  Fresh();
  s.run.GridEventsOn = false;
  FacilityCellChanged(s, fac, grids.spcorr, ui, 1, 1);
  EXPECT_EQ(Flags(), "DPMC");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CellChecks, TheSizeColumnFollowsTheAreaOfTheSizeBasis) {
  const double sales = *fac.Number(kFacSalesAreaCol, 1);
  const double total = *fac.Number(kFacTotalAreaCol, 1);
  ASSERT_LT(sales, total);
  s.model.Header.SizeBasis = 1;
  fac.SetNumber(kFacSizeCol, 1, 7);
  FacilityCellChanged(s, fac, grids.spcorr, ui, kFacTotalAreaCol, 1);
  EXPECT_EQ(*fac.Number(kFacSizeCol, 1), 7);
  FacilityCellChanged(s, fac, grids.spcorr, ui, kFacSalesAreaCol, 1);
  EXPECT_EQ(*fac.Number(kFacSizeCol, 1), sales);

  Fresh();
  s.model.Header.SizeBasis = 0;
  FacilityCellChanged(s, fac, grids.spcorr, ui, kFacSalesAreaCol, 1);
  EXPECT_EQ(*fac.Number(kFacSizeCol, 1), sales);
  EXPECT_TRUE(s.calc.PullCalculated);
  FacilityCellChanged(s, fac, grids.spcorr, ui, kFacTotalAreaCol, 1);
  EXPECT_EQ(*fac.Number(kFacSizeCol, 1), total);
  EXPECT_FALSE(s.calc.PullCalculated);
}

TEST_F(CellChecks, ANewDrawOffersToRescaleTheFacilitysFirstSurveyOnly) {
  AddSurveys();
  const float obs = s.model.Facilities[2].ObservedVolume;
  fac.SetNumber(9, 2, 50);
  ui.Answer(Answer::Yes);
  FacilityCellChanged(s, fac, grids.spcorr, ui, 9, 2);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Would you like the survey data dot value to be recalcuated for the new draw?");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
  const float factor = obs * 50.0f / 100 / 100;  // sales of 100, nothing excluded
  EXPECT_FLOAT_EQ(s.model.Surveys[2].Rows[1].AvgPurchase, 5 * factor);
  EXPECT_FLOAT_EQ(s.model.Surveys[3].Rows[1].AvgPurchase, 5);
  EXPECT_FLOAT_EQ(s.model.Surveys[1].Rows[1].AvgPurchase, 5);
  EXPECT_FALSE(s.calc.MarketCalculated);

  ui.Answer(Answer::No);
  FacilityCellChanged(s, fac, grids.spcorr, ui, 9, 2);
  EXPECT_FLOAT_EQ(s.model.Surveys[2].Rows[1].AvgPurchase, 5 * factor);

  // Facility 1 has no survey: no question.
  FacilityCellChanged(s, fac, grids.spcorr, ui, 9, 1);
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(CellChecks, SectorColumnsClearWhatTheirEditMakesStale) {
  struct Case {
    int col;
    const char* kind;
    const char* flags;
  };
  const Case cases[] = {
      {1, "Balance", "GRPMC"}, {4, "Balance", "GDP"},   {4, "Tactics", "GDP"},   {6, "Balance", "GDPMC"},
      {7, "Tactics", "GDP"},   {10, "Balance", "GDPC"}, {14, "Balance", "GDMC"}, {31, "Balance", "GPMC"},
      {32, "Balance", "GPMC"}, {2, "Balance", "GDPMC"}, {5, "Balance", "DPMC"},  {9, "Balance", "DPMC"},
      {12, "Tactics", "DPMC"}, {13, "Balance", "DPMC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + " " + c.kind);
    Fresh();
    s.run.ModelKind = c.kind;
    SectorCellChanged(s, sec, ui, c.col, 1);
    EXPECT_EQ(Flags(), c.flags);
  }
}

TEST_F(CellChecks, TheBasePopulationBecomesTheCurrentOneInBalanceOnly) {
  sec.SetNumber(4, 2, 1234);
  sec.SetNumber(kSecCurPopCol, 2, 99);
  s.run.ModelKind = "Tactics";
  SectorCellChanged(s, sec, ui, 4, 2);
  EXPECT_EQ(*sec.Number(kSecCurPopCol, 2), 99);
  s.run.ModelKind = "Balance";
  SectorCellChanged(s, sec, ui, 4, 2);
  EXPECT_EQ(*sec.Number(kSecCurPopCol, 2), 1234);
}

// The PCE's rule, asked before the cell takes an entry by every way in: a PCE not above one
// ten-thousandth would zero the sector's demand.
TEST_F(CellChecks, APceNotAboveOneTenThousandthIsRefused) {
  struct Case {
    const char* typed;
    bool refused;
  };
  for (const Case& c :
       {Case{"0.0001", true}, Case{"0.00011", false}, Case{"0", true}, Case{"", true}, Case{"12.5", false}}) {
    SCOPED_TRACE(c.typed);
    const ColumnEntry e = CheckColumnEntry(s, RecordGrid::Sector, kSecPceCol, c.typed);
    EXPECT_EQ(e.ok(), !c.refused);
    if (c.refused && *c.typed) {
      EXPECT_EQ(e.refusal, "PCE cannot be zero");
    }
  }
  s.run.Vocabulary = MakeVocabularyWords(2);
  EXPECT_EQ(CheckColumnEntry(s, RecordGrid::Sector, kSecPceCol, "0").refusal, "PCW cannot be zero");
}

TEST_F(CellChecks, LifestyleCodesFollowTheScheme) {
  struct Case {
    int16_t scheme;
    const char* typed;
    const char* cell;
    const char* message;
  };
  const Case cases[] = {
      {2, "7", "07", ""},
      {2, "89", "89", ""},
      {2, "7.6", "7.6", ""},
      {2, "0", "00", ""},
      {2, "90", "00", "Lifestyle Segment should be between 00 and 89"},
      {2, "A1", "00", "Lifestyle Segment should be between 00 and 89"},
      {3, "", "00", "Lifestyle Segment should be between 00 and 89"},
      {1, "a3", "A3", ""},
      {0, "O8", "O8", ""},
      {1, " b2 ", "B2", ""},
      {1, "P1", "O8", "Lifestyle Segment  error - the 1st character must be a letter between A and O "},
      {1, "11", "O8", "Lifestyle Segment  error - the 1st character must be a letter between A and O "},
      {1, "A9", "O8", "Lifestyle Segment  error - the 2nd character must be a number between 1 and 8"},
      {1, "A0", "O8", "Lifestyle Segment  error - the 2nd character must be a number between 1 and 8"},
      {1, "A", "O8", "Lifestyle Segment should be 2 characters "},
      {1, "A12", "O8", "Lifestyle Segment should be 2 characters "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in scheme " + std::to_string(c.scheme));
    s.model.Header.LifestyleScheme = c.scheme;
    SetLifestyleDims(s.model.Lifestyle, s.model.Header);
    const LifestyleCodeCheck check = CheckLifestyleCode(s, c.typed);
    EXPECT_EQ(check.cell, c.cell);
    EXPECT_EQ(check.message, c.message);
  }
}

TEST_F(CellChecks, ABadLifestyleCodeInTheGridGetsTheDefaultAndStays) {
  ASSERT_TRUE(sec.SetActiveCell(2, 1));
  sec.SetText(kSecLifestyleCol, 1, "Z1");
  ui.Answer(Answer::OK);
  SectorCellChanged(s, sec, ui, kSecLifestyleCol, 1);
  EXPECT_EQ(ui.boxes.at(0).text, "Lifestyle Segment  error - the 1st character must be a letter between A and O ");
  EXPECT_EQ(sec.DisplayText(kSecLifestyleCol, 1), "O8");
  EXPECT_TRUE(s.run.CellErrorPending);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_EQ(sec.ActiveCol(), kSecLifestyleCol);

  sec.SetText(kSecLifestyleCol, 1, "c4");
  SectorCellChanged(s, sec, ui, kSecLifestyleCol, 1);
  EXPECT_EQ(sec.DisplayText(kSecLifestyleCol, 1), "C4");
  EXPECT_FALSE(s.run.CellErrorPending);
}

struct OverrideChecks : CellChecks {
  OverrideChecks() {
    s.model.Facilities[1].MapKey = 1250;
    ovr.SetRowCount(2);
    ovr.SetFormat(Block::Cols(1, 2), CellFormat::Text());
  }
  Sheet& ovr = grids.spImgOvr;
};

TEST_F(OverrideChecks, KeysGroupsAndTheirMessages) {
  struct Case {
    int col;
    const char* typed;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {1, "12.5", ""},
      {1, "12.504", ""},
      {1, "12.51", "12.51 is not a valid facility id"},
      {1, "fg12", ""},
      {1, "FX1", "FX1 is not a valid facility id or facility group"},
      {1, "", "A blank is not a valid facility id or facility group"},
      {2, "1.5", ""},
      {2, "Sg3", ""},
      {2, "9", "9 is not a valid sector id"},
      {2, "S1", "S1 is not a valid sector id or sector group"},
      {2, "", "A blank is not a valid sector id or sector group"},
  };
  // Checked by the column's rule before the cell takes the entry: a refused key leaves the cell,
  // the grid and the results as they were; a taken one is written and moves the pull.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Fresh();
    ovr.SetText(c.col, 1, "fg1");
    const bool bad = *c.message != '\0';
    const std::optional<EditRefusal> no =
        ApplyColumnEdit(s, RecordGrid::ImageOverride, ovr, {{c.col, 1, c.typed, std::nullopt}});
    ASSERT_EQ(no.has_value(), bad);
    if (bad) {
      EXPECT_EQ(no->words, c.message);
      EXPECT_EQ(ovr.DisplayText(c.col, 1), "fg1");
      EXPECT_EQ(Flags(), "DPMC");
    } else {
      EXPECT_EQ(ovr.DisplayText(c.col, 1), c.typed);
      EXPECT_EQ(Flags(), "GDMC");
    }
  }
  EXPECT_TRUE(ui.boxes.empty());
}

// The program's own writes into an override grid go through the same writer: a key that names no
// facility is refused without marking the grid, and the value column clears the pulls only.
TEST_F(OverrideChecks, TheProgramsOwnWritesAreCheckedByTheWriterWithoutMarkingTheGrid) {
  s.run.GridEventsOn = false;
  const std::optional<EditRefusal> no =
      ApplyColumnEdit(s, RecordGrid::ImageOverride, ovr, {{1, 1, "77", std::nullopt}});
  ASSERT_TRUE(no);
  EXPECT_EQ(no->words, "77 is not a valid facility id");
  EXPECT_TRUE(ovr.IsEmpty(1, 1));
  EXPECT_EQ(Flags(), "DPMC");
  EXPECT_FALSE(ApplyColumnEdit(s, RecordGrid::ImageOverride, ovr, {NumberEdit(3, 1, 120)}));
  EXPECT_EQ(Flags(), "GDMC");
  // The change handler of a program's write does nothing more.
  Fresh();
  OverrideCellChanged(s, ovr, ui, 3, 1);
  EXPECT_EQ(Flags(), "DPMC");
  EXPECT_TRUE(ui.boxes.empty());
}

// The survey grid's sector and the sister grid's facility cells are checked by the rule before the
// cell takes the entry, in the grids' words; the change handler after the write only marks the grid.
TEST_F(CellChecks, SurveyAndSisterKeysAreCheckedBeforeTheWrite) {
  Sheet& corr = grids.spcorr;
  Sheet& sis = grids.spSister;
  corr.SetRowCount(1);
  sis.SetRowCount(1);
  struct Case {
    RecordGrid grid;
    int col;
    const char* typed;
    const char* words;  // empty: taken
  };
  const Case cases[] = {
      {RecordGrid::Survey, 1, "12.50", "12.5 is not a valid sector id"},
      {RecordGrid::Survey, 1, "0", "0 is not a valid sector id"},
      {RecordGrid::Survey, 1, "2.5", ""},
      {RecordGrid::Sister, 3, "99", "99 is not a valid facility id"},
      {RecordGrid::Sister, 2, "2.25", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Fresh();
    Sheet& g = c.grid == RecordGrid::Survey ? corr : sis;
    g.ClearCell(c.col, 1);
    const std::optional<EditRefusal> no = CheckColumnEdits(s, c.grid, g, {{c.col, 1, c.typed, std::nullopt}});
    EXPECT_EQ(no ? no->words : "", c.words);
    EXPECT_EQ(Flags(), "DPMC");
  }
  Fresh();
  corr.SetNumber(1, 1, 77);
  SurveyCellChanged(s, corr, ui, 1, 1);
  sis.SetNumber(3, 1, 99);
  SisterCellChanged(s, sis, ui, 3, 1);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(corr.DisplayText(1, 1), "77");
  EXPECT_EQ(Flags(), "GDPMC");
  // Nothing happens while the program writes.
  Fresh();
  s.run.GridEventsOn = false;
  SurveyCellChanged(s, corr, ui, 1, 1);
  SisterCellChanged(s, sis, ui, 3, 1);
  EXPECT_EQ(Flags(), "DPMC");
}

// The distances follow the model: the store that takes the sister rows moves them, not the cell.
TEST_F(CellChecks, ASisterChangeLeavesTheDistancesToTheStore) {
  Sheet& sis = grids.spSister;
  sis.SetRowCount(1);
  sis.SetNumber(4, 1, 3);
  SisterCellChanged(s, sis, ui, 4, 1);
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CellChecks, TheExcludedVolumeBoxMarksTheSurveyGridChanged) {
  s.run.GridEventsOn = false;
  NotIncChanged(s);
  EXPECT_FALSE(s.run.GridChanged);
  s.run.GridEventsOn = true;
  NotIncChanged(s);
  EXPECT_TRUE(s.run.GridChanged);
}

TEST(TypedKey, ReadsTheCellAsASingleTimesAHundredHalfToEven) {
  Sheet g(2, 1);
  g.SetFormat(Block::Cols(1, 1), CellFormat::Text());
  struct Case {
    const char* text;
    std::optional<int32_t> key;
  };
  for (const Case& c : {Case{"12.5", 1250}, Case{"12.504", 1250}, Case{"0.125", 12}, Case{"abc", std::nullopt},
                        Case{"", std::nullopt}, Case{"1e30", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    g.SetText(1, 1, c.text);
    EXPECT_EQ(TypedKey(g, 1, 1), c.key);
  }
  g.SetNumber(2, 1, 12.504);
  EXPECT_EQ(TypedKey(g, 2, 1), 1250);
}

}  // namespace
}  // namespace tavri
