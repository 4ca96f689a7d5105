/*
 * Checks the survey grid from set-up through showing to storing, with the session, sheet, list
 * port and scripted answers all held in memory. A test fills the model through Surveys and calls
 * LoadCorr, which lists the surveys and shows the first. It then edits the sheet or the text box
 * and passes StoreCorrGrid an input built by Chosen. Facility and sector keys are held in
 * hundredths, so 725 in the model is 7.25 in the grid. List positions count from 0, while surveys,
 * rows and columns count from 1.
 */
#include "grids/survey_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/sheet.h"
#include "grids/input_grids.h"
#include "list_port.h"
#include "session/session.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// GoogleTest builds a fresh fixture for each test, so model edits, sheet contents and queued
// answers do not carry over. The members are constructed before the constructor body runs, so g
// exists when it is set up.
struct SurveyGrid : ::testing::Test {
  SurveyGrid() { SetUpCorrGrid(g); }

  // Surveys of the given facility keys, each with `rows` rows whose sector keys are 100 x row.
  void Surveys(std::initializer_list<int32_t> keys, int16_t rows = 2) {
    Model& m = s.model;
    m.Surveys = Vec1<SurveyRec>(keys.size());
    size_t k = 0;
    for (int32_t key : keys) {
      // The index is raised before use because record 1 is the first. Survey k gets an excluded
      // volume of 1500.5 x k and an average of 2.5 x k, so values from the wrong survey show up.
      SurveyRec& rec = m.Surveys[++k];
      rec.FacilityKey = key;
      rec.ColumnCount = 3;
      rec.RowCount = rows;
      rec.ExcludedVolume = 1500.5f * static_cast<float>(k);
      // Only the filling stops at 500. RowCount above keeps the number asked for, so a test can
      // give a record a count of 700.
      for (int r = 1; r <= std::min<int>(rows, 500); ++r) {
        rec.Rows[static_cast<size_t>(r)] = {100 * r, 10.0f * static_cast<float>(r), 2.5f * static_cast<float>(k)};
      }
    }
    // The header count is kept equal to the array size here. A test that wants them to disagree
    // has to change the count after this call.
    m.Header.SurveyCount = static_cast<int16_t>(keys.size());
  }

  // Builds the input the window would give for a 0-based list position: Chosen(1) means
  // Surveys[2]. The text box is read at the moment of the call, so a test must set txtNotInc
  // first. The list must already be loaded, because at() throws for a missing item.
  SurveyTabInput Chosen(int index) {
    return {index, port.lists["cmbFac"].at(static_cast<size_t>(index)), port.Text("txtNotInc")};
  }

  Session s;
  Sheet g{4, 0};
  ListPort port;
  ScriptedUi ui;
};

TEST_F(SurveyGrid, SetUpHeadsWidthsAndKindsWithoutRows) {
  // The fixed-pitch measure of the core: "Avg purchase/customer (dot value)" needs more than 25.
  EXPECT_GT(g.ColWidth(3), 25);
  const char* headings[] = {"Sector", "Customer cnt (dot cnt)", "Avg purchase/customer (dot value)",
                            "* Total purchases from sector"};
  const double widths[] = {7, 18, 25, 22};
  EXPECT_EQ(g.RowCount(), 0);
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(g.Value(c, 0).text, headings[c - 1]);
    // A heading wider than its column widens it, so that it reads whole.
    EXPECT_EQ(g.ColWidth(c), std::max(widths[c - 1], g.TextColWidth(c, 0))) << headings[c - 1];
  }
  // The set-up ran while the sheet had no rows, so reading formats from row 3 shows that rows
  // added later take on their column's format.
  g.SetRowCount(3);
  // The upper limit 99999.99 corresponds to the stored key 9999999.
  EXPECT_EQ(g.Format(1, 3), CellFormat::Number(2, false, 0, 99999.99));
  // The store would read an emptied count or dot value as 0, and an emptied total would show
  // nothing the model holds: none of them can be emptied. The count is of customers: whole.
  EXPECT_EQ(g.Format(2, 3), WholeNumberFormat(0, 99999));
  EXPECT_EQ(g.Format(3, 3), RequiredNumber(CellFormat::Number(2, false, 0, 9999999.99)));
  EXPECT_EQ(g.Format(4, 3), RequiredNumber(CellFormat::Number(2, false, 0, 9999999.99)));
}

TEST_F(SurveyGrid, NoSurveysLeaveHeadingsOnlyAndAStoreThatDoesNothing) {
  // Leftovers in a cell, a heading and the list show that loading clears and rebuilds even when
  // there is no survey to show.
  g.SetRowCount(2);
  g.SetNumber(2, 1, 5);
  g.SetText(1, 0, "overtyped");
  port.lists["cmbFac"] = {"17"};
  LoadCorr(s, g, port, ui);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(port.lists["cmbFac"].empty());
  EXPECT_EQ(port.Text("txtNotInc"), "");
  EXPECT_EQ(g.Value(1, 0).text, "Sector");
  EXPECT_TRUE(g.IsEmpty(2, 1));
  EXPECT_EQ(g.Format(2, 1).kind, CellKind::Number);

  const Model before = s.model;
  StoreCorrGrid(s, g, {});
  StoreCorrGrid(s, g, {0, "17", "3"});  // a position that names no record
  EXPECT_EQ(s.model.Header.SurveyCount, before.Header.SurveyCount);
  EXPECT_EQ(s.model.Surveys.size(), 0u);
}

TEST_F(SurveyGrid, LoadListsEverySurveyAndShowsTheFirst) {
  Surveys({10100, 20550, 1700});
  // A stale total, planted to prove that loading resets the session's totals as well as the grid's
  // fourth column.
  s.survey.TotalPurchases[1] = 99;
  LoadCorr(s, g, port, ui);
  EXPECT_TRUE(ui.boxes.empty());
  // Keys lose their trailing zeros and keep the model's order: 10100 reads 101, 20550 reads 205.5,
  // and 17 stays last although it is the smallest.
  EXPECT_EQ(port.lists["cmbFac"], (std::vector<std::string>{"101", "205.5", "17"}));
  EXPECT_EQ(port.chosen["cmbFac"], 0);
  EXPECT_EQ(s.survey.CurrentSurvey, 1);
  EXPECT_EQ(port.Text("txtNotInc"), "1500.5");
  ASSERT_EQ(g.RowCount(), 2);
  // Row 2 of survey 1 holds key 200, 10 x 2 customers and an average of 2.5 x 1.
  EXPECT_EQ(g.DisplayText(1, 2), "2.00");
  EXPECT_EQ(g.DisplayText(2, 2), "20");
  EXPECT_EQ(g.DisplayText(3, 2), "2.50");
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(g.Number(4, r), 0.0);
  EXPECT_EQ(s.survey.TotalPurchases[1], 0);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(g.ColWidth(c), g.MaxTextColWidth(c) + 1) << c;
  // The working column keeps the set-up's width: its own, or its heading's where that is wider.
  EXPECT_EQ(g.ColWidth(4), std::max(22.0, g.TextColWidth(4, 0)));
}

TEST_F(SurveyGrid, StoreWritesTheChosenSurveyFromTheGrid) {
  Surveys({10100, 20550}, 3);
  LoadCorr(s, g, port, ui);
  // Survey 2 here and Chosen(1) below name the same record. The two must agree, or the grid of one
  // survey would be stored into another.
  ShowSurvey(s, g, port, 2);
  g.SetRowCount(2);  // a row deleted
  g.SetText(1, 1, "7.25");
  g.SetText(1, 2, "99999.99");
  g.ClearCell(2, 2);
  g.ClearCell(3, 2);
  // The total has no place in the survey record; the store puts it in the session's
  // TotalPurchases.
  g.SetNumber(4, 1, 40);
  port.texts["txtNotInc"] = "12.5";

  StoreCorrGrid(s, g, Chosen(1));
  const SurveyRec& rec = s.model.Surveys[2];
  EXPECT_EQ(rec.FacilityKey, 20550);
  EXPECT_EQ(rec.ColumnCount, 3);
  EXPECT_EQ(rec.RowCount, 2);
  EXPECT_EQ(rec.ExcludedVolume, 12.5f);
  // Typed text goes back to hundredths: 7.25 becomes 725, and the column's largest value becomes
  // 9999999.
  EXPECT_EQ(rec.Rows[1].SectorKey, 725);
  EXPECT_EQ(rec.Rows[2].SectorKey, 9999999);
  EXPECT_EQ(rec.Rows[1].Customers, 10.0f);
  EXPECT_EQ(rec.Rows[2].Customers, 0.0f);
  EXPECT_EQ(rec.Rows[2].AvgPurchase, 0.0f);
  EXPECT_EQ(rec.Rows[3].SectorKey, 300);  // beyond the new count: as the record held it
  EXPECT_EQ(s.survey.TotalPurchases[1], 40.0f);
  EXPECT_EQ(s.survey.TotalPurchases[2], 0.0f);
  EXPECT_EQ(s.model.Surveys[1].FacilityKey, 10100);
}

TEST_F(SurveyGrid, EmptyCellsAreStoredAsZero) {
  Surveys({100});
  LoadCorr(s, g, port, ui);
  // Only row 1 is emptied, including the cells whose formats do not let a user empty them, so the
  // store itself has to turn empty into 0.
  for (int c = 1; c <= 4; ++c) g.ClearCell(c, 1);
  port.texts["txtNotInc"] = "";
  StoreCorrGrid(s, g, Chosen(0));
  const SurveyRec& rec = s.model.Surveys[1];
  EXPECT_EQ(rec.Rows[1], SurveyRow{});
  EXPECT_EQ(rec.ExcludedVolume, 0.0f);
  EXPECT_EQ(s.survey.TotalPurchases[1], 0.0f);
}

TEST_F(SurveyGrid, EveryShowingPutsTheTotalsBackToZero) {
  Surveys({100, 200});
  LoadCorr(s, g, port, ui);
  g.SetNumber(4, 1, 250);
  g.SetNumber(4, 2, 125);
  // This store moves 250 and 125 into the session, so the zeros checked at the end must come from
  // the later showings.
  StoreCorrGrid(s, g, Chosen(0));
  EXPECT_EQ(s.survey.TotalPurchases[2], 125.0f);
  ShowSurvey(s, g, port, 2);
  // Returning to survey 1 does not bring its totals back: they belong to the current showing and
  // are not kept for each survey.
  ShowSurvey(s, g, port, 1);
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(g.Number(4, r), 0.0) << r;
    EXPECT_EQ(s.survey.TotalPurchases[static_cast<size_t>(r)], 0.0f) << r;
  }
}

TEST_F(SurveyGrid, FiveHundredRowsAreShownAndStoredWhole) {
  Surveys({100}, 500);
  LoadCorr(s, g, port, ui);
  ASSERT_EQ(g.RowCount(), 500);
  // Row 500 has the key 100 x 500 = 50000, which the grid shows as 500.
  EXPECT_EQ(g.Number(1, 500), 500.0);
  g.SetNumber(2, 500, 77);
  g.SetNumber(4, 500, 3);
  StoreCorrGrid(s, g, Chosen(0));
  const SurveyRec& rec = s.model.Surveys[1];
  EXPECT_EQ(rec.RowCount, 500);
  EXPECT_EQ(rec.Rows[500].SectorKey, 50000);
  EXPECT_EQ(rec.Rows[500].Customers, 77.0f);
  EXPECT_EQ(s.survey.TotalPurchases[500], 3.0f);
}

TEST_F(SurveyGrid, ForgedRowCountsStayWithinTheFiveHundredRows) {
  Surveys({100, 200}, 700);
  // The two records cover both ends: 700 is shown as 500 rows, and -3 as none.
  s.model.Surveys[2].RowCount = -3;
  LoadCorr(s, g, port, ui);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(g.RowCount(), 500);
  ShowSurvey(s, g, port, 2);
  EXPECT_EQ(g.RowCount(), 0);
  // A grid grown past the limit stores its first 500 rows.
  g.SetRowCount(501);
  StoreCorrGrid(s, g, Chosen(1));
  EXPECT_EQ(s.model.Surveys[2].RowCount, 500);
}

TEST_F(SurveyGrid, NonFiniteValuesAreShownWithoutAFault) {
  Surveys({100});
  // A reference into the model, so the last check sees what the store wrote and not a copy from
  // before it.
  SurveyRec& rec = s.model.Surveys[1];
  rec.ExcludedVolume = std::numeric_limits<float>::quiet_NaN();
  rec.Rows[1].Customers = std::numeric_limits<float>::infinity();
  LoadCorr(s, g, port, ui);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(port.Text("txtNotInc"), "NaN");
  EXPECT_EQ(g.DisplayText(2, 1), "Inf");
  StoreCorrGrid(s, g, Chosen(0));
  EXPECT_EQ(rec.ExcludedVolume, 0.0f);  // the box's text reads as no number
}

TEST_F(SurveyGrid, ARunTimeFailureIsShownAndKeepsWhatWasDone) {
  Surveys({100});
  // Loading must go past the one record to list the second, which raises error 9. The OK queued
  // next answers the message box.
  s.model.Header.SurveyCount = 2;  // beyond the array
  ui.Answer(Answer::OK);
  LoadCorr(s, g, port, ui);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            " LoadCorr -Load customer survey grid  - Error # 9 was generated by Tavri\rSubscript out of range");
  EXPECT_EQ(ui.boxes[0].title, " Error in Sub LoadCorr ");
  // The failure undoes nothing: the first survey is current and its two rows are in the grid.
  EXPECT_EQ(s.survey.CurrentSurvey, 1);
  EXPECT_EQ(g.RowCount(), 2);
}

}  // namespace
}  // namespace tavri
