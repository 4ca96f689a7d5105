/*
 * Runs the calculation commands on a small sample market and checks what they leave in the
 * session, the grids and the message boxes. A command gets its surroundings through a context of
 * shared objects and hooks, so a test steers it by queueing answers, naming the focused control or
 * refusing the commit, and then reads the same session and grids. Answers must be queued before
 * the command that asks for them. Records and grid rows count from 1, and after a sort a row need
 * not show the record of its own number.
 */
#include "mainwindow/calc_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "base/worker_pool.h"
#include "calc/curve_calibration.h"
#include "calc/float_release.h"
#include "calc/market_totals.h"
#include "grids/fac_calc_cols.h"
#include "grids/facility_grid.h"
#include "grids/grid_sorts.h"
#include "grids/grid_write_back.h"
#include "grids/highlighted_facil.h"
#include "grids/input_grids.h"
#include "grids/sector_grid.h"
#include "grids/sister_grid.h"
#include "sample/sample_market.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Stands in for the real tabs by remembering the last tab asked for, so a test can also set the
// shown tab directly.
struct Tabs : GridTabs {
  void ShowTab(int tab) override { shown = tab; }
  int ShownTab() const override { return shown; }
  int shown = 1;
};

// The sample market at a small size, its grids loaded as the open command leaves them.
struct CalcCommands : ::testing::Test {
  // The market has to exist before the grids are set up and loaded from it. The two grid flags are
  // set last, so a test starts with events on and no pending change, whatever the loading did to
  // them.
  CalcCommands() {
    MakeSampleMarket({.facilities = 12, .sectors = 20}, s);
    s.run.ModelLoaded = true;
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    LoadSisGrid(s.model, grids.spSister, ui);
    s.run.GridEventsOn = true;
    s.run.GridChanged = false;
  }
  // The commit hook writes the abort flag on each call, so a commit that is not refused also
  // clears an earlier refusal. The rewrite hook returns an empty function for a code other than
  // the rewritable one, which tells the command that the table has no rewrite. The function it
  // does return keeps only a view of the code, so the text behind it must outlive the call.
  CalcCommandContext Ctx() {
    return CalcCommandContext{s,
                              ui,
                              pool,
                              grids,
                              tabs,
                              [this] {
                                ++commits;
                                s.run.AbortFlag = refuseCommit;
                              },
                              [this] { return focused; },
                              {},
                              [this](std::string_view code) -> std::function<void()> {
                                if (code != rewritable) return {};
                                return [this, code] { rewritten.emplace_back(code); };
                              },
                              [this](const std::string& heading) { lifestyleHeadings.push_back(heading); }};
  }
  template <class F>
  void Run(F command) {
    CalcCommandContext c = Ctx();
    command(c);
  }
  // Shows the sector grid in reverse order, as a sort would leave it.
  void ReverseSectors() {
    // Row r gets sector n + 1 - r: with 20 sectors, row 1 shows sector 20 and row 20 shows sector
    // 1. The order must be filled before the grid is loaded, as the sorted load reads it.
    const int n = s.model.Header.SectorCount;
    for (int r = 1; r <= n; ++r) s.model.SectorOrder[static_cast<size_t>(r)] = static_cast<int16_t>(n + 1 - r);
    s.run.SecColumnSorted = true;
    LoadSecGrid(s, grids.spsector1, "Srt");
  }

  Session s;
  ScriptedUi ui;
  WorkerPool pool{2};
  MainGrids grids;
  Tabs tabs;
  int commits = 0;
  bool refuseCommit = false;
  // Name of the grid that has the focus, as the commands see it; empty means that none has.
  std::string focused;
  std::string rewritable;
  std::vector<std::string> rewritten;
  std::vector<std::string> lifestyleHeadings;
};

TEST_F(CalcCommands, MarketFillsTheCalculatedVolumeAndMovesToColumnFive) {
  Sheet& fac = grids.spfacil1;
  fac.SetActiveCell(kFacImageCol, 3);
  // The column is emptied so that a number found afterwards can only come from the command.
  for (int r = 1; r <= fac.RowCount(); ++r) fac.ClearCell(kFacCalcVolCol, r);
  Run(CalcMarketCommand);
  EXPECT_EQ(commits, 1);
  EXPECT_TRUE(s.calc.MarketCalculated);
  ASSERT_TRUE(fac.Number(kFacCalcVolCol, 1).has_value());
  EXPECT_GT(*fac.Number(kFacCalcVolCol, 1), 0.0);
  EXPECT_EQ(fac.ActiveCol(), kFacCalcVolCol);
  EXPECT_EQ(fac.ActiveRow(), 3);
  EXPECT_FALSE(s.run.GridChanged);
  EXPECT_TRUE(s.run.GridEventsOn);
}

TEST_F(CalcCommands, MarketRewritesAFacilityBySectorTableOnlyWhenItHasARewrite) {
  s.reports.NbhdFacilityText = "*";
  s.reports.NbhdSectorText = "*";
  tabs.shown = kTabReport;
  s.run.ReportCode = "FS2";
  rewritable = "FS2";
  Run(CalcMarketCommand);
  EXPECT_EQ(rewritten, std::vector<std::string>{"FS2"});
  EXPECT_EQ(s.reports.NbhdFacilityCount, s.model.Header.FacilityCount);

  rewritten.clear();
  s.run.ReportCode = "FS1";  // no rewrite yet: the Report tab stays as it was
  Run(CalcMarketCommand);
  EXPECT_TRUE(rewritten.empty());
  // This code has a rewrite and still must not run it, so having a rewrite is not enough: the
  // table must also be a facility by sector one.
  s.run.ReportCode = "SIO";
  rewritable = "SIO";
  Run(CalcMarketCommand);
  EXPECT_TRUE(rewritten.empty());
}

TEST_F(CalcCommands, MarketStopsOnARefusedCommit) {
  refuseCommit = true;
  // Set beforehand so that a command which went on and cleared the flag would show.
  s.calc.MarketCalculated = true;
  Run(CalcMarketCommand);
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CalcCommands, DisplayGateRecomputesNothingWhenEverythingIsCurrent) {
  ScriptedUi quiet;
  quiet.AnswerAllWith(Answer::OK);
  Run(CalcMarketCommand);
  // The 123 here and the -1 below are marks that a new calculation would overwrite. Finding them
  // again proves that nothing was run, and finding them gone proves that it was.
  s.calc.MarketTotals.Potential = 123;  // the totals are not run again
  grids.spfacil1.SetNumber(kFacCalcVolCol, 1, -1);
  CalcCommandContext c = Ctx();
  EXPECT_TRUE(PrepareDisplayCommand(c));
  EXPECT_EQ(s.calc.MarketTotals.Potential, 123);
  EXPECT_EQ(grids.spfacil1.Number(kFacCalcVolCol, 1), -1.0);

  s.calc.PullCalculated = false;  // one flag clear: the market and the columns again
  EXPECT_TRUE(PrepareDisplayCommand(c));
  EXPECT_NE(s.calc.MarketTotals.Potential, 123);
  EXPECT_GT(*grids.spfacil1.Number(kFacCalcVolCol, 1), 0.0);

  // The commit comes before the check of the flags, so a refusal stops the display even when the
  // results are current.
  refuseCommit = true;
  EXPECT_FALSE(PrepareDisplayCommand(c));
  EXPECT_TRUE(s.run.AbortFlag);
}

TEST_F(CalcCommands, EvenFloatFillsColumnTenOfASortedSectorGridInTheRightRows) {
  ReverseSectors();
  const int n = s.model.Header.SectorCount;
  for (int r = 1; r <= n; ++r) grids.spsector1.ClearCell(kSecFloatCol, r);
  Run(EvenFloatCommand);
  for (int r = 1; r <= n; ++r) {
    // Row r holds sector n + 1 - r, so writing by sector number instead of by row would put the
    // values in the wrong rows.
    const SectorRec& sec = s.model.Sectors[static_cast<size_t>(n + 1 - r)];
    EXPECT_EQ(grids.spsector1.Number(kSecFloatCol, r), static_cast<double>(sec.FloatPct)) << r;
  }
  EXPECT_FALSE(s.calc.MarketCalculated);
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(CalcCommands, ReleaseFloatWritesTheHalvedFloat) {
  s.run.ModelKind = "Tactics";
  const float before = s.model.Sectors[1].FloatPct;
  // The two prompts take these answers in turn; the 50 is a percentage and leaves the float at 0.5
  // of its old value.
  ui.Input("1").Input("50");
  Run(ReleaseFloatCommand);
  EXPECT_FLOAT_EQ(s.model.Sectors[1].FloatPct, before * 0.5f);
  EXPECT_EQ(grids.spsector1.Number(kSecFloatCol, 1), static_cast<double>(s.model.Sectors[1].FloatPct));
}

TEST_F(CalcCommands, ImageRecalibratesAndFillsImageRankAndIpaColumns) {
  ui.AnswerAllWith(Answer::OK);  // the fit message and any limit message
  Run(ImageCommand);
  const Sheet& fac = grids.spfacil1;
  const FacilityRec& f1 = s.model.Facilities[1];
  EXPECT_EQ(fac.Number(kFacImageCol, 1), static_cast<double>(f1.Image));
  EXPECT_EQ(fac.Number(kFacRankCol, 1), static_cast<double>(f1.ImageRank));
  const double ipa = *fac.Number(kFacIpaCol, 1);
  EXPECT_GE(ipa, 1.0);
  // The difference is the IPA rank less the image rank, so an IPA rank of 4 with an image rank of
  // 6 would show -2.
  EXPECT_EQ(fac.Number(kFacIpaDiffCol, 1), ipa - f1.ImageRank);
  EXPECT_TRUE(s.calc.MarketCalculated);
}

TEST_F(CalcCommands, AdjustCurveChecksModeFocusColumnAndRowInThatOrder) {
  Sheet& fac = grids.spfacil1;
  ui.AnswerAllWith(Answer::OK);
  // Each run gets past the check that stopped the one before: first the mode, then the focus, then
  // the column. The mode refused here is "Tactics", whatever the name of the message constant
  // suggests. No commit is made, so these checks all come ahead of it.
  s.run.ModelKind = "Tactics";
  Run(AdjustCurveCommand);
  s.run.ModelKind = "Balance";
  Run(AdjustCurveCommand);
  focused = "spfacil1";
  fac.SetActiveCell(kFacImageCol, 2);
  Run(AdjustCurveCommand);
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{kCurveTacticsOnly, kCurveNeedsFacilityGrid, kCurveNeedsCurveColumn}));
  EXPECT_EQ(commits, 0);
}

TEST_F(CalcCommands, AdjustCurveAsksForTheImageFirstAndKeepsTheCurveCellActive) {
  Sheet& fac = grids.spfacil1;
  focused = "spfacil1";
  // A rank text of "0" in all 12 facilities counts as an image that has not been calculated.
  // Unlike the checks on mode, focus and column, this one comes after the commit.
  for (size_t f = 1; f <= 12; ++f) s.model.Facilities[f].IpaRankText.set("0");
  fac.SetActiveCell(kFacCurveCol, 2);
  ui.AnswerAllWith(Answer::OK);
  Run(AdjustCurveCommand);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(ui.TakeTexts(), std::vector<std::string>{kCurveNeedsImage});
}

TEST_F(CalcCommands, PceAndIntermediatePopulationWriteTheirColumns) {
  ui.AnswerAllWith(Answer::No);  // the college question
  Run(CalcPceCommand);
  EXPECT_EQ(grids.spsector1.Number(kSecPceCol, 2), static_cast<double>(s.model.Sectors[2].Pce));
  // The command also widens the column when its longest text would not fit.
  EXPECT_GE(grids.spsector1.ColWidth(kSecPceCol), grids.spsector1.MaxTextColWidth(kSecPceCol));

  s.run.Pop2Months = 60;
  s.run.Pop3Months = 120;
  Run(CalcPopCommand);
  const SectorRec& sec = s.model.Sectors[3];
  EXPECT_EQ(grids.spsector1.Number(kSecSecondPopCol, 3), static_cast<double>(sec.SecondPop));
  EXPECT_FALSE(s.run.GridChanged);
}

TEST_F(CalcCommands, CreatingSisterPairsRefillsTheSisterGrid) {
  // The answers are used in the order of the questions: agree to the delete, give 100 as the
  // distance, then 1.5, which ends up in column 4 of the grid.
  ui.Answer(Answer::OK);  // delete the pairs the market has
  ui.Input("100").Input("1.5");
  ui.AnswerAllWith(Answer::OK);
  Run(CreateSisterPairsCommand);
  EXPECT_EQ(grids.spSister.RowCount(), s.model.Header.SisterPairCount);
  ASSERT_GT(s.model.Header.SisterPairCount, 0);
  EXPECT_EQ(grids.spSister.Number(4, 1), 1.5);
}

TEST_F(CalcCommands, CancelledSisterPairsAfterTheDeleteLeaveAnEmptyGrid) {
  // Without pairs at the start, the empty grid at the end would prove nothing.
  ASSERT_GT(grids.spSister.RowCount(), 0);
  ui.Answer(Answer::OK);
  ui.Input(std::nullopt);     // the distance prompt cancelled...
  ui.Answer(Answer::Cancel);  // ...and its not-numeric message too
  Run(CreateSisterPairsCommand);
  EXPECT_EQ(s.model.Header.SisterPairCount, 0);
  EXPECT_EQ(grids.spSister.RowCount(), 0);
  EXPECT_FALSE(s.calc.DistancesCalculated);
}

TEST_F(CalcCommands, SectorRadiusGoesIntoColumnFourteenOfTheSortedRow) {
  ReverseSectors();
  ui.Input("*");
  Run(CalcSectorRadiusCommand);
  const int n = s.model.Header.SectorCount;
  // In the reversed grid sector 1 is in the last row, 20, and sector 2 in row 19.
  EXPECT_EQ(grids.spsector1.Number(kSecRadiusCol, n), static_cast<double>(s.model.Sectors[1].Radius));
  EXPECT_EQ(grids.spsector1.Number(kSecRadiusCol, n - 1), static_cast<double>(s.model.Sectors[2].Radius));
}

TEST_F(CalcCommands, LifestyleShowsTheEditorWithTheTrimmedAnswer) {
  ui.Input("  1-3 ");
  Run(LifestyleCommand);
  EXPECT_EQ(lifestyleHeadings, std::vector<std::string>{"1-3"});
  ui.Input("");
  Run(LifestyleCommand);
  // An empty answer opens no editor, so the count stays at the one from the first run.
  EXPECT_EQ(lifestyleHeadings.size(), 1u);
}

TEST_F(CalcCommands, NeighborhoodLogFloatTakesTheDialogsOwnCounts) {
  bool asked = false;
  // Built by hand instead of through Run, because the dialog hook has to be put in before the
  // command starts.
  CalcCommandContext c = Ctx();
  c.chooseNeighborhood = [&] {
    asked = true;
    s.selection.FacilityList[1] = 1;
    s.selection.FacilityList[2] = 2;
    s.selection.SectorList[1] = 1;
    s.selection.SectorList[2] = 2;
    s.selection.SectorList[3] = 3;
    // Differs from the facility count of 2 on purpose: a command that took 3 as the number of
    // facilities would read a third list entry this dialog never filled.
    s.selection.Count = 3;  // the last parse's count: the sectors'
    s.reports.NbhdFacilityCount = 2;
    s.reports.NbhdSectorCount = 3;
    return true;
  };
  ui.Input("9");
  ui.AnswerAllWith(Answer::No);
  NeighborhoodLogFloatCommand(c);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_EQ(grids.spsector1.Number(kSecFloatCol, 1), static_cast<double>(s.model.Sectors[1].FloatPct));
}

// Adds the mode and focus that closing and opening need, once the base fixture has loaded the
// grids. Tests that want a refusal change them back.
struct HighlightedFacil : CalcCommands {
  HighlightedFacil() {
    s.run.ModelKind = "Tactics";
    focused = "spfacil1";
  }
};

TEST_F(HighlightedFacil, NeedTheFacilityGridAndASelection) {
  ui.AnswerAllWith(Answer::OK);
  focused = "spsector1";
  Run(CloseHighlightedFacilCommand);
  Run(OpenHighlightedFacilCommand);
  focused = "spfacil1";
  grids.spfacil1.ClearSelection();
  Run(CloseHighlightedFacilCommand);
  Run(OpenHighlightedFacilCommand);
  EXPECT_EQ(ui.TakeTexts(),
            (std::vector<std::string>{kCloseNeedsFacility, kOpenNeedsFacility, kNothingClosed, kNothingOpened}));
}

TEST_F(HighlightedFacil, CloseMarksEveryRowOfEveryBlockAndStoresTheGrid) {
  Sheet& fac = grids.spfacil1;
  s.calc.DistancesCalculated = true;
  s.calc.PullCalculated = s.calc.MarketCalculated = true;
  fac.ClearSelection();
  // Blocks are given as column, row, column, row: the first covers columns 1 to 3 of rows 2 and 3,
  // the second a single cell in row 6. The gray checked below is in column 4, outside both, so the
  // marking reaches beyond the selected cells.
  fac.AddSelection(Block::Range(1, 2, 3, 3));
  fac.AddSelection(Block::Range(1, 6, 1, 6));
  // Facility 2 is in no sister pair of the grid unless the market paired it.
  ui.AnswerAllWith(Answer::OK);
  Run(CloseHighlightedFacilCommand);
  for (int r : {2, 3, 6}) {
    EXPECT_EQ(fac.DisplayText(kFacClosedCol, r), "1") << r;
    EXPECT_TRUE(s.model.ClosedFlag[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(fac.Style(4, r).backColor, (Rgb{230, 230, 230})) << r;
  }
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
  // Closed by the closed column's rule: the distances count open facilities only.
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_FALSE(s.run.GridChanged);  // stored
}

TEST_F(HighlightedFacil, CloseOfASisterMemberSuspendsItsBar) {
  ASSERT_GT(s.model.Header.SisterPairCount, 0);
  const int32_t key = s.model.SisterPairs[1].Facility1Key;
  int row = 0;
  // Finds the grid row by the key. The grid is unsorted here, so the facility's number is also its
  // row.
  for (int f = 1; f <= s.model.Header.FacilityCount; ++f) {
    if (s.model.Facilities[static_cast<size_t>(f)].MapKey == key) row = f;
  }
  ASSERT_GT(row, 0);
  // The sister grid shows the key with other decimals than the facility grid.
  ASSERT_NE(grids.spSister.DisplayText(2, 1), grids.spfacil1.DisplayText(kFacKeyCol, row));
  s.calc.DistancesCalculated = true;
  grids.spfacil1.ClearSelection();
  grids.spfacil1.AddSelection(Block::Range(1, row, 1, row));
  ui.AnswerAllWith(Answer::OK);
  Run(CloseHighlightedFacilCommand);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_EQ(s.model.SisterBarriers[1].CrossCount, 1);
}

TEST_F(HighlightedFacil, OpenUnlocksAndTakesTheSizeFromTheAreaOfTheSizeBasis) {
  Sheet& fac = grids.spfacil1;
  fac.ClearSelection();
  fac.AddSelection(Block::Range(1, 4, 1, 4));
  // Puts the row into the closed state by hand. The two areas differ so that the size shows which
  // one was taken: 1234, the sales area, under basis 1 and 5678, the total area, under basis 0.
  fac.SetText(kFacClosedCol, 4, "1");
  fac.SetLocked(Block::Cell(kFacClosedCol, 4), true);
  fac.SetNumber(kFacSalesAreaCol, 4, 1234);
  fac.SetNumber(kFacTotalAreaCol, 4, 5678);
  s.model.Header.SizeBasis = 1;
  Run(OpenHighlightedFacilCommand);
  EXPECT_EQ(fac.DisplayText(kFacClosedCol, 4), "0");
  EXPECT_FALSE(fac.IsLocked(kFacClosedCol, 4));
  EXPECT_FALSE(fac.IsLocked(kFacImageCol, 4));
  EXPECT_EQ(fac.Number(kFacSizeCol, 4), 1234.0);
  EXPECT_TRUE(s.run.GridChanged);  // stored by the next command's commit
  s.model.Header.SizeBasis = 0;
  // The row is open already, yet opening it again still sets its size anew.
  Run(OpenHighlightedFacilCommand);
  EXPECT_EQ(fac.Number(kFacSizeCol, 4), 5678.0);
}

}  // namespace
}  // namespace tavri
