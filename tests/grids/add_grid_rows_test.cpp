/*
 * Checks adding rows to the input grids, and emptying the model's arrays to make room for an
 * import. AddGridRows has to keep several things in step: the sheet's rows, the matching count in
 * the model, the maximum, and the flags saying which calculations still hold. The fixture builds a
 * small model with low maxima and marks everything calculated, so that a test sees exactly what
 * one call changes. The Redim tests cover RedimFacil and RedimSector, which take a missing maximum
 * from the system header and report failure through rdErr.
 */
#include "grids/add_grid_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/forecast_grid.h"
#include "grids/main_grids.h"
#include "grids/override_grid.h"
#include "session/vocabulary.h"
#include "support/model_builder.h"
#include "support/row_array_rows.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The model has three facilities and room for five. The other maxima are set to 2 or 3 so that a
// test reaches them with a row or two. The model kind is a parameter because new facility rows get
// different defaults in Balance and in Tactics.
struct AddRows : ::testing::Test {
  explicit AddRows(const std::string& kind = "Balance") {
    BuildSmallModel(s, {.facilities = 3, .sectors = 3, .spareRows = 2, .modelKind = kind});
    ModelHeader& h = s.model.Header;
    h.MaxBarriers = 3;
    h.MaxCurveOverrides = 2;
    h.MaxImageOverrides = 2;
    h.MaxRadiusOverrides = 2;
    h.MaxSurveys = 2;
    s.model.Surveys.resizeClear(2);
    SetUpRecordGrids(s, grids);
    // The sheets are sized by hand to agree with the three records in the model, since appended
    // rows go below the rows already there.
    grids.spfacil1.SetRowCount(3);
    grids.spsector1.SetRowCount(3);
    SetCalculated();
  }

  // Raises all three flags, so that a flag found down afterwards was cleared by the call under
  // test.
  void SetCalculated() {
    s.calc.DistancesCalculated = true;
    s.calc.PullCalculated = true;
    s.calc.MarketCalculated = true;
  }

  // Runs AddGridRows and hands back its result: 0 when the rows were added, 1 when they were
  // refused. The name must be one that ByName knows, as the pointer is used unchecked.
  int16_t Add(std::string_view name, int16_t n, bool insert = false) {
    // A value that is neither 0 nor 1, so a call that forgets to set the result is noticed.
    int16_t result = -5;
    AddGridRows(s, result, n, *grids.ByName(name), name, insert, ui);
    return result;
  }

  Session s;
  MainGrids grids;
  ScriptedUi ui;
};

std::string Limit(const std::string& what) {
  return "That action would bring you above the current maximum number of " + what + "." +
         "  Increase the maximum if you want more " + what;
}

TEST_F(AddRows, EachGridRefusesPastItsMaximumWithItsMessage) {
  struct Case {
    const char* grid;
    // The vocabulary changes the wording only: spCurOvr speaks of curve overrides under 1 and of
    // norm overrides under 2, with the same limit behind both.
    int16_t vocabulary;
    std::string message;
  };
  const Case cases[] = {
      {"spfacil1", 1, Limit("facilities")},
      {"spsector1", 1, Limit("sectors")},
      {"spbarr", 1, Limit("barriers")},
      {"spCurOvr", 1, Limit("curve overrides")},
      {"spCurOvr", 2, Limit("norm overrides")},
      {"spImgOvr", 1, Limit("image overrides")},
      {"spImgOvr", 2, Limit("flavor overrides")},
      {"spRadOvr", 2, Limit("radius overrides")},
      {"spSister", 1, Limit("sister stores")},
      {"spForecast", 1, "That action would bring you above the current maximum number of forecasts (20)."},
      {"spcorr", 1,
       "That action would bring you above the current maximum number of survey sectors - 500 (MAXCOR).  Contact "
       "programming staff to raise limit."},
  };
  // Every count is put exactly at its maximum, so a single further row is too many. Forecasts and
  // survey rows have no maximum in the header and are filled to their fixed limits of 20 and 500.
  ModelHeader& h = s.model.Header;
  h.FacilityCount = h.MaxFacilities;
  h.SectorCount = h.MaxSectors;
  h.BarrierCount = h.MaxBarriers;
  h.CurveOverrideCount = h.MaxCurveOverrides;
  h.ImageOverrideCount = h.MaxImageOverrides;
  h.RadiusOverrideCount = h.MaxRadiusOverrides;
  h.SisterPairCount = h.MaxSisterPairs;
  s.model.ForecastCount = 20;
  // Without a current survey spcorr would be refused silently, and its limit message could not be
  // tested.
  s.survey.CurrentSurvey = 1;
  grids.spcorr.SetRowCount(500);
  // A copy of the whole header shows that no refusal changed any count or maximum.
  const ModelHeader before = h;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(c.vocabulary));
    s.run.Vocabulary = MakeVocabularyWords(c.vocabulary);
    Sheet& g = *grids.ByName(c.grid);
    const int rows = g.RowCount();
    // One ScriptedUi serves all cases, so the boxes of the previous case must go before the texts
    // are compared.
    ui.boxes.clear();
    ui.Answer(Answer::OK);
    EXPECT_EQ(Add(c.grid, 1), 1);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(GridLimitMessage(s, c.grid), c.message);
    EXPECT_EQ(g.RowCount(), rows);
  }
  EXPECT_EQ(h, before);
  EXPECT_EQ(s.model.ForecastCount, 20);
  EXPECT_EQ(s.model.Surveys[1].RowCount, 0);
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_TRUE(s.calc.PullCalculated);
  EXPECT_TRUE(s.calc.MarketCalculated);
}

TEST_F(AddRows, SeveralRowsAreRefusedWholeAndADamagedCountToo) {
  // One place left.
  ui.Answer(Answer::OK);
  // Three rows do not fit, and the request is refused as a whole: the places that are left are not
  // filled.
  EXPECT_EQ(Add("spsector1", 3), 1);
  EXPECT_EQ(s.model.Header.SectorCount, 3);
  EXPECT_EQ(grids.spsector1.RowCount(), 3);

  s.model.Header.BarrierCount = 9;  // above its maximum of 3
  ui.Answer(Answer::OK);
  EXPECT_EQ(Add("spbarr", 1), 1);
  // The boxes add up over the test, one for each of the two refusals.
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(s.model.Header.BarrierCount, 9);
}

TEST_F(AddRows, AppendedFacilitiesInBalance) {
  grids.spfacil1.SetCurrentCell(4, 2);
  EXPECT_EQ(Add("spfacil1", 2), 0);
  EXPECT_EQ(s.model.Header.FacilityCount, 5);
  Sheet& g = grids.spfacil1;
  ASSERT_EQ(g.RowCount(), 5);
  // In Balance a new facility starts with key 0 and not closed, unlike the Tactics rows tested
  // below.
  EXPECT_EQ(g.Number(kFacKeyCol, 4), 0.0);
  EXPECT_EQ(g.DisplayText(kFacClosedCol, 5), "0");
  EXPECT_TRUE(g.IsEmpty(kFacIndexCol, 5));
  EXPECT_EQ(g.CurrentRow(), 2);  // the facility grid keeps its row in Balance
  EXPECT_TRUE(s.grid.FacRowsChanged);
  EXPECT_TRUE(s.run.GridChanged);
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
  EXPECT_TRUE(ui.boxes.empty());
}

struct AddTacticsRows : AddRows {
  AddTacticsRows() : AddRows("Tactics") {}
};

TEST_F(AddTacticsRows, AppendedFacilitiesAreGreyClosedAndTheirImageEditable) {
  Sheet& g = grids.spfacil1;
  g.SetNumber(kFacKeyCol, 3, 7);
  g.SetCurrentCell(1, 1);
  EXPECT_EQ(Add("spfacil1", 2), 0);
  for (int r : {4, 5}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(g.Style(2, r).backColor, (Rgb{230, 230, 230}));
    EXPECT_EQ(g.Style(40, r).foreColor, (Rgb{150, 150, 150}));
    EXPECT_FALSE(g.IsLocked(kFacImageCol, r));
    EXPECT_TRUE(g.IsLocked(kFacClosedCol, r));
    EXPECT_EQ(g.DisplayText(kFacClosedCol, r), "1");
  }
  // Compared with a tolerance because 7.2 has no exact binary form.
  EXPECT_NEAR(*g.Number(kFacKeyCol, 5), 7.2, 1e-9);
  EXPECT_EQ(g.CurrentRow(), 5);
  // The row that was there before must not take on the grey of the new ones.
  EXPECT_NE(g.Style(2, 3).backColor, (Rgb{230, 230, 230}));
}

TEST_F(AddRows, InsertPutsABlankRowAboveTheActiveRow) {
  Sheet& g = grids.spCurOvr;
  g.SetRowCount(2);
  // The limit is checked against this count and not against the sheet's two rows: 1 + 1 just
  // reaches the maximum of 2.
  s.model.Header.CurveOverrideCount = 1;  // one place left
  g.SetText(1, 1, "a");
  g.SetText(1, 2, "b");
  g.SetActiveCell(1, 2);
  EXPECT_EQ(Add("spCurOvr", 1, true), 0);
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.DisplayText(1, 1), "a");
  EXPECT_TRUE(g.IsEmpty(1, 2));
  EXPECT_EQ(g.DisplayText(1, 3), "b");
  EXPECT_EQ(g.CurrentRow(), 2);
  EXPECT_EQ(s.model.Header.CurveOverrideCount, 2);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_FALSE(s.calc.MarketCalculated);
  // Curve overrides affect pull and market results but not distances, so this flag has to survive.
  EXPECT_TRUE(s.calc.DistancesCalculated);
  EXPECT_FALSE(s.run.GridChanged);  // the command sets it
}

TEST_F(AddRows, NewRowsTakeTheirGridsDefaults) {
  EXPECT_EQ(Add("spbarr", 2), 0);
  EXPECT_EQ(grids.spbarr.DisplayText(30, 2), "0");
  EXPECT_EQ(s.model.Header.BarrierCount, 2);
  // Appended barriers leave the current row at 1, while an appended forecast becomes the current
  // row, as checked below.
  EXPECT_EQ(grids.spbarr.CurrentRow(), 1);
  EXPECT_FALSE(s.calc.DistancesCalculated);

  grids.spForecast.SetRowCount(4);
  s.model.ForecastCount = 4;
  EXPECT_EQ(Add("spForecast", 1), 0);
  EXPECT_EQ(TrimRight(grids.spForecast.DisplayText(kFcstNameCol, 5)), "User2");
  EXPECT_EQ(s.model.ForecastCount, 5);
  EXPECT_EQ(grids.spForecast.CurrentRow(), 5);

  // The barrier rows have already cleared the distance flag. Unless it is raised again, the check
  // after adding a sister store would prove nothing.
  SetCalculated();
  EXPECT_EQ(Add("spSister", 1), 0);
  EXPECT_EQ(s.model.Header.SisterPairCount, 2);
  EXPECT_TRUE(grids.spSister.IsEmpty(1, 2));
  EXPECT_FALSE(s.calc.DistancesCalculated);
}

TEST_F(AddRows, SurveyRowsFollowTheShownSurvey) {
  Sheet& g = grids.spcorr;
  // With 498 rows two more just fit under the limit of 500, so the first refusal can only come
  // from the missing survey.
  g.SetRowCount(498);
  EXPECT_EQ(Add("spcorr", 2), 1);  // no survey chosen: refused without a word
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(g.RowCount(), 498);

  s.survey.CurrentSurvey = 2;
  EXPECT_EQ(Add("spcorr", 2), 0);
  EXPECT_EQ(g.RowCount(), 500);
  // The survey takes over the sheet's total of 500 rows, not just the two that were added, and the
  // other survey stays at 0.
  EXPECT_EQ(s.model.Surveys[2].RowCount, 500);
  EXPECT_EQ(s.model.Surveys[1].RowCount, 0);
}

TEST_F(AddRows, ReportRowsHaveNoCountAndOtherGridsTakeNone) {
  grids.spReport.SetColCount(3);
  // Report rows have no maximum and no count in the model, so 40 go in at once.
  EXPECT_EQ(Add("spReport", 40), 0);
  EXPECT_EQ(grids.spReport.RowCount(), 40);

  // These grids take no rows through AddGridRows. They refuse without a box, and their limit
  // message is empty.
  for (const char* name : {"spfacgrp", "spsecgrp", "spSite", "spHistory"}) {
    SCOPED_TRACE(name);
    const int rows = grids.ByName(name)->RowCount();
    EXPECT_EQ(Add(name, 1), 1);
    EXPECT_EQ(grids.ByName(name)->RowCount(), rows);
    EXPECT_EQ(GridLimitMessage(s, name), "");
  }
  EXPECT_TRUE(ui.boxes.empty());
}

// ---- Making room for an import

TEST_F(AddRows, RedimFacilEmptiesThePerFacilityArrays) {
  s.grid.FacRowsChanged = true;
  s.run.FacColumnSorted = true;
  // Starts as true so that success has to be written by the call and is not just left over.
  bool rdErr = true;
  RedimFacil(s, rdErr, ui);
  EXPECT_FALSE(rdErr);
  EXPECT_FALSE(s.grid.FacRowsChanged);
  EXPECT_FALSE(s.run.FacColumnSorted);
  // The array keeps its full size of five records; only their contents are reset.
  EXPECT_EQ(s.model.Facilities.size(), 5u);
  EXPECT_EQ(s.model.Facilities[1].MapKey, 0);
  EXPECT_EQ(s.calc.FacilityVolume[1], 0);
  EXPECT_EQ(s.model.LifestyleWeights(1, 1, 1), 0);
  EXPECT_EQ(s.model.Header.FacilityCount, 3);  // the caller's to set
}

TEST_F(AddRows, RedimFallsBackOnTheSystemMaximum) {
  // A maximum of 0 counts as not set. The system's 7 is then written into the model header and the
  // arrays are sized by it.
  s.model.Header.MaxFacilities = 0;
  s.sys.SysHeader.MaxFacilities = 7;
  bool rdErr = true;
  RedimFacil(s, rdErr, ui);
  EXPECT_FALSE(rdErr);
  EXPECT_EQ(s.model.Header.MaxFacilities, 7);
  // On this path the count drops to 0, whereas with a maximum already set it was left to the
  // caller.
  EXPECT_EQ(s.model.Header.FacilityCount, 0);
  EXPECT_TRUE(AllRows(FacilityArrayRows(s), 7));

  s.model.Header.MaxSectors = 0;
  s.sys.SysHeader.MaxSectors = 9;
  RedimSector(s, rdErr, ui);
  EXPECT_FALSE(rdErr);
  EXPECT_EQ(s.model.Header.MaxSectors, 9);
  EXPECT_EQ(s.model.Header.SectorCount, 0);
  EXPECT_TRUE(AllRows(SectorArrayRows(s), 9));
}

TEST_F(AddRows, RedimWithoutAnyMaximumFails) {
  s.model.Header.MaxFacilities = 0;
  s.sys.SysHeader.MaxFacilities = 0;
  s.model.Header.MaxSectors = 0;
  // A negative system maximum is no more usable than 0.
  s.sys.SysHeader.MaxSectors = -1;
  s.grid.SecRowsChanged = true;
  // Kept for comparison, since a failed call must leave the sector records as they were.
  const Vec1<SectorRec> sectors = s.model.Sectors;
  bool rdErr = false;
  ui.Answer(Answer::OK).Answer(Answer::OK);
  RedimFacil(s, rdErr, ui);
  EXPECT_TRUE(rdErr);
  // Reset between the calls, or the error from RedimFacil would hide a RedimSector that reports
  // nothing.
  rdErr = false;
  RedimSector(s, rdErr, ui);
  EXPECT_TRUE(rdErr);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                            "Facilities cannot be input when the maximum is 0.  Please change the maximum number of "
                            "facilities on the header info.",
                            "Sectors cannot be input when the maximum is 0.  Please change the maximum number of "
                            "sectors on the header info."}));
  EXPECT_EQ(s.model.Header.MaxSectors, 0);
  EXPECT_EQ(s.model.Facilities.size(), 5u);
  EXPECT_EQ(s.model.Sectors, sectors);
  // The changed flag is cleared even though the call failed.
  EXPECT_FALSE(s.grid.SecRowsChanged);
}

TEST_F(AddRows, RedimFailureLeavesThePointerToTheImportersBusyScope) {
  s.model.Header.MaxSectors = 0;
  s.sys.SysHeader.MaxSectors = 0;
  ui.Answer(Answer::OK);
  bool rdErr = false;
  {
    // Holds the busy pointer for the inner block, as an importer would. The depth must still be 1
    // after the failed call and return to 0 when the block ends.
    BusyCursor busy(ui);
    RedimSector(s, rdErr, ui);
    // An own reset here would undo the importer's hourglass under it and unbalance it later.
    EXPECT_EQ(ui.BusyDepth(), 1);
  }
  EXPECT_TRUE(rdErr);
  EXPECT_EQ(ui.BusyDepth(), 0);
}

}  // namespace
}  // namespace tavri
