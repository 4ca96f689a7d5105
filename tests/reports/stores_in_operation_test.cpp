/*
 * Checks the stores in operation report, from the designation typed by the user to the cells of
 * the sheet. Most tests go through the menu entry with scripted answers; the override test fills
 * the selection itself and calls the report builder directly. The refusal tests put a marker on
 * the sheet or look at the report code, to show that a designation that fails ends the run before
 * either is changed.
 */
#include "reports/stores_in_operation.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace tavri {
namespace {

class StoresInOperation : public ::testing::Test, public ReportFixture {
 protected:
  Sheet& R() { return grids.spReport; }
  void Run(const std::string& answer) {
    ui.Input(answer);
    ReportContext ctx = Context();
    MnuRptStores(ctx);
  }
};

TEST_F(StoresInOperation, LaysOutTheReportForTheDesignationInItsOrder) {
  // The sheet follows the order typed, not the order of the facilities in the model, so facility 3
  // takes row 7 and facility 1 row 8.
  Run("3,1");
  EXPECT_EQ(s.run.ReportCode, "F3");
  EXPECT_EQ(s.run.ReDoType, 5);
  // These are the counts of the whole market, three facilities and four sectors, and not of the
  // two facilities designated.
  EXPECT_EQ(s.reports.ReDoFacilityCount, 3);
  EXPECT_EQ(s.reports.ReDoSectorCount, 4);
  EXPECT_TRUE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].prompt, std::string(kFacilityDesignationPrompt));
  EXPECT_EQ(ui.prompts[0].defaultText, "*");

  // n facilities: rows 7 to n + 6, the average on n + 9, the note on n + 10.
  ASSERT_EQ(R().RowCount(), 12);
  ASSERT_EQ(R().ColCount(), 13);
  EXPECT_EQ(R().FrozenRows(), 6);
  EXPECT_EQ(R().DisplayText(4, 1), "STORES IN OPERATION");
  EXPECT_TRUE(R().Style(4, 1).font.bold);
  // The date heading is split over two neighbouring columns, volume and volume per area, and reads
  // as one across them.
  EXPECT_EQ(R().DisplayText(4, 4), "---Jan");
  EXPECT_EQ(R().DisplayText(5, 4), "2007---");
  EXPECT_EQ(R().DisplayText(5, 5), "/SqFt");
  EXPECT_EQ(R().DisplayText(6, 4), "Sales");
  EXPECT_EQ(R().DisplayText(7, 5), "Draw ");
  EXPECT_EQ(R().DisplayText(8, 5), "Image");
  EXPECT_EQ(R().DisplayText(10, 5), "Curve");
  EXPECT_EQ(R().DisplayText(3, 5), "   Name");
  EXPECT_EQ(R().Style(3, 5).hAlign, HAlign::Left);
  EXPECT_DOUBLE_EQ(R().ColWidth(3), 17);

  EXPECT_EQ(R().DisplayText(1, 7), "3");  // closed, and listed first as designated
  EXPECT_EQ(R().DisplayText(1, 8), "1");
  EXPECT_EQ(R().DisplayText(3, 8).substr(0, 11), "Alpha Foods");
  EXPECT_EQ(R().DisplayText(4, 8), "15,000");
  EXPECT_EQ(R().DisplayText(5, 8), "15.00");
  EXPECT_EQ(R().DisplayText(6, 8), "1,000");
  EXPECT_EQ(R().DisplayText(12, 8), "1.00");  // radius 0: the default radius
  EXPECT_EQ(R().DisplayText(2, 11), "Average");
  // Ratio of the sums: (5000 + 15000) / (1500 + 1000).
  EXPECT_DOUBLE_EQ(*R().Number(5, 11), 20000.0 / 2500.0);
  EXPECT_DOUBLE_EQ(*R().Number(4, 11), 10000.0);
  EXPECT_EQ(R().DisplayText(1, 12), " * - Override");
  EXPECT_EQ(R().Style(1, 12).hAlign, HAlign::Left);
  EXPECT_TRUE(R().IsEmpty(1, 10));
}

TEST_F(StoresInOperation, AddressesTakeARowBelowEachFacility) {
  s.sys.SysSettings.IncludeAddresses = 1;
  // With three facilities, 2 * 3 + 10 makes 16 rows, and the second facility moves from row 8 to
  // row 9.
  Run("*");
  // 2n + 10 rows: facilities on 7, 9, 11; addresses below; average on 2n + 9.
  ASSERT_EQ(R().RowCount(), 16);
  EXPECT_EQ(R().DisplayText(1, 9), "2");
  EXPECT_EQ(R().DisplayText(3, 8).substr(0, 9), "Main and ");
  EXPECT_EQ(R().DisplayText(2, 15), "Average");
  EXPECT_EQ(R().DisplayText(1, 16), " * - Override");
}

TEST_F(StoresInOperation, SmallSizeShowsZeroPerAreaAndStillCounts) {
  s.model.FacilitySize[1] = 1.0f;
  Run("1,2");
  // At size 1 the volume per area shows as 0 and not as 15,000, but the size itself still enters
  // the average: (1 + 2,000) / 2 = 1,000.5.
  EXPECT_EQ(R().DisplayText(5, 7), "0.00");
  EXPECT_DOUBLE_EQ(*R().Number(6, 11), (1.0 + 2000.0) / 2);
}

TEST_F(StoresInOperation, OverrideMarksFollowTheKeysWhateverTheirOrder) {
  Model& m = s.model;
  // Facilities out of key order, as a file the reader only warned about may leave them.
  std::swap(m.Facilities[1], m.Facilities[3]);
  // Sizes are kept in an array of their own beside the facility records, so they have to be
  // swapped along with them.
  std::swap(m.FacilitySize[1], m.FacilitySize[3]);
  m.ImageOverrides = Vec1<OverrideRec>(2);
  m.RadiusOverrides = Vec1<OverrideRec>(1);
  m.Header.ImageOverrideCount = 2;
  // The first number is the map key in hundredths, 300 for key 3. The two image entries stand in
  // descending order while the facilities do too, so a lookup that counts on ascending keys would
  // miss marks.
  m.ImageOverrides[1] = OverrideRec{300, 100, 5};
  m.ImageOverrides[2] = OverrideRec{100, 200, 5};
  m.Header.RadiusOverrideCount = 1;
  m.RadiusOverrides[1] = OverrideRec{200, 100, 5};
  // The selection is filled by index, bypassing the prompt, so rows 7 to 9 are facilities 1 to 3
  // as they now stand after the swap.
  s.selection.Count = 3;
  for (int k = 1; k <= 3; ++k) s.selection.FacilityList[static_cast<size_t>(k)] = static_cast<int16_t>(k);
  RptStoresInOper(s, R(), window, ui);
  // Row 7: key 3, row 8: key 2, row 9: key 1.
  EXPECT_EQ(R().DisplayText(9, 7), "*");
  // Column 9 marks image overrides, 11 curve and 13 radius. Key 2 has only a radius override, so
  // its image mark stays blank.
  EXPECT_EQ(R().DisplayText(9, 8), "");
  EXPECT_EQ(R().DisplayText(9, 9), "*");
  EXPECT_EQ(R().DisplayText(13, 8), "*");
  EXPECT_EQ(R().DisplayText(11, 7), "");
}

TEST_F(StoresInOperation, EmptyAnswerEndsSilentlyAndKeepsTheReport) {
  R().SetColCount(1);
  R().SetRowCount(1);
  R().SetText(1, 1, "previous");
  Run("");
  EXPECT_EQ(R().DisplayText(1, 1), "previous");
  // The run stops before the report code is set, so the session still names no report.
  EXPECT_TRUE(s.run.ReportCode.empty());
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(StoresInOperation, AnFgAnswerWithoutANumberAsksRetryOrCancel) {
  // Retry brings the prompt back and Cancel ends the run, which gives two prompts and two boxes.
  // The second prompt offers "*" again, not the answer just refused.
  ui.Input("FGX").Answer(Answer::Retry).Input("fgq").Answer(Answer::Cancel);
  ReportContext ctx = Context();
  MnuRptStores(ctx);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "FGX is not a valid facility designation");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(ui.prompts[1].defaultText, "*");
  EXPECT_TRUE(s.run.ReportCode.empty());
}

TEST_F(StoresInOperation, AParserErrorLeavesTheReportTabUntouched) {
  R().SetColCount(1);
  R().SetRowCount(1);
  R().SetText(1, 1, "previous");
  // A name that the designation parser refuses is answered with a single box to acknowledge, with
  // no second try.
  ui.Input("Nochain").Answer(Answer::OK);
  ReportContext ctx = Context();
  MnuRptStores(ctx);
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(R().DisplayText(1, 1), "previous");
  EXPECT_TRUE(s.run.ReportCode.empty());
  EXPECT_FALSE(window.reDoVisible);
}

TEST_F(StoresInOperation, AnFgAnswerParsesThatGroup) {
  s.model.FacilityGroupDefs[7].set("2");
  // The group count is raised to 7 so that group 7 lies within it.
  s.model.Header.FacilityGroupCount = 7;
  Run("fg7");
  // Group 7 holds only facility 2, so there is one facility row and the ten fixed rows.
  EXPECT_EQ(R().RowCount(), 11);
  EXPECT_EQ(R().DisplayText(1, 7), "2");
  EXPECT_EQ(s.reports.StoresGroup, 7);
}

}  // namespace
}  // namespace tavri
