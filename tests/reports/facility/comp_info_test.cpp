/*
 * Runs MnuRptCompInfoMK and MnuRptCompInfoName on a small hand-made model and reads the finished
 * sheet back cell by cell. The fixture fills the header and facilities, a test changes what it
 * needs, and Run queues the prompt's answer before calling the command. Cells are addressed column
 * first, then row. With n facilities listed, each takes three rows from row 7 on; totals stand on
 * row 3n + 7, averages on 3n + 8, per-area figures on 3n + 9, the store count on 3n + 10 and the
 * ratings legend on 3n + 11.
 */
#include "reports/facility/comp_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "reports/report_fixture.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

class CompInfo : public ::testing::Test, public ReportFixture {
 protected:
  CompInfo() {
    ModelHeader& h = s.model.Header;
    h.Location.set("  Riverton ");
    h.FieldMonth = 2;
    h.FieldYear = 2008;
    h.RatingsKind = 1;
    h.RatingsScale = 5;
    h.VolumePeriod = 0;
    // Facility records count from 1. The figures grow with f so that a cell taken from the wrong
    // facility shows: facility 1 gets areas of 1,500 and 1,000, facility 2 gets 2,500 and 2,000.
    for (size_t f = 1; f <= 3; ++f) {
      FacilityRec& r = s.model.Facilities[f];
      r.TotalArea = static_cast<int32_t>(1000 * f + 500);
      r.SalesArea = static_cast<int32_t>(1000 * f);
      r.Checkouts = static_cast<int16_t>(4 + f);
      r.Parking = static_cast<int16_t>(100 * f);
      r.InteriorCondition = 3;
      r.Operation = 4;
      r.ExteriorCondition = 2.6f;
      r.Rating1 = 1;
      r.Rating2 = 2;
      r.Rating3 = 3;
      r.Rating4 = 4;
      r.Rating5 = 5;
      r.AdjacentRetail1.set("Pharmacy");
      r.AdjacentRetail2.set("Bank " + std::to_string(f));
      r.Hours.set("7-22");
    }
  }
  Sheet& R() { return grids.spReport; }
  void Run(void (*command)(ReportContext&), const std::string& answer) {
    // The answer has to be queued first, because the command asks for it while it runs.
    ui.Input(answer);
    ReportContext ctx = Context();
    command(ctx);
  }
  std::vector<std::string> KeysListed() {
    std::vector<std::string> keys;
    // The i-th listed facility starts on row 3i + 4: 7, 10, 13. The count comes from the selection
    // the command has just stored, so this is meaningful only after Run.
    for (int i = 1; i <= s.selection.Count; ++i) keys.push_back(R().DisplayText(1, 3 * i + 4));
    return keys;
  }
};

TEST_F(CompInfo, LaysOutTheHandMarketAsTheTablesSay) {
  Run(MnuRptCompInfoMK, "*");
  EXPECT_EQ(s.run.ReportCode, "F6");
  EXPECT_FALSE(window.reDoVisible);
  EXPECT_EQ(window.ShownTab(), kTabReport);
  EXPECT_TRUE(MatchesGolden(DumpSheet(R()), "reports/golden/comp_info.txt"));
  // FieldMonth counts from 0, so 2 prints as March, and the blanks around the stored location are
  // dropped.
  EXPECT_EQ(R().DisplayText(7, 2), "Riverton - March 2008");
  EXPECT_EQ(R().DisplayText(5, 7), "$15,000");
  EXPECT_EQ(R().DisplayText(5, 16), "$40,000");  // totals row 3n + 7
}

TEST_F(CompInfo, OneFacilityFillsFourteenRows) {
  Run(MnuRptCompInfoMK, "2");
  // 3 * 1 + 11 rows: the legend's row is the last.
  ASSERT_EQ(R().RowCount(), 14);
  EXPECT_EQ(R().DisplayText(1, 7), "2");
  EXPECT_EQ(R().DisplayText(2, 8).substr(0, 11), "Main and 2t");
  EXPECT_EQ(R().DisplayText(16, 8).substr(0, 6), "Bank 2");
  EXPECT_EQ(R().DisplayText(2, 10), "Totals:");
  EXPECT_EQ(R().DisplayText(2, 11), "Averages:");
  // With one store the average equals the total. In the volume column only the format differs:
  // averages show cents, totals do not.
  EXPECT_EQ(R().DisplayText(3, 11), R().DisplayText(3, 10));
  EXPECT_EQ(R().DisplayText(5, 11), "$20,000.00");
  EXPECT_EQ(R().DisplayText(2, 12), "$/SF:");
  EXPECT_EQ(R().DisplayText(3, 12), "8.00");   // 20,000 / 2,500
  EXPECT_EQ(R().DisplayText(4, 12), "10.00");  // 20,000 / 2,000
  EXPECT_EQ(R().DisplayText(2, 13), "Total Stores = 1");
  EXPECT_EQ(R().DisplayText(2, 14).substr(0, 19), "Evaluation Ratings:");
  EXPECT_EQ(R().Style(3, 7).borderBottom, BorderLine::Thin);
  EXPECT_EQ(R().Style(2, 7).borderBottom, BorderLine::None);
}

// The row divides sums and does not average the stores' own ratios. Stores 1 and 2 make 10.00 and
// 8.00 per unit of total area, whose mean is 9.00, while 35,000 / 4,000 is 8.75.
TEST_F(CompInfo, PerAreaRowIsTotalVolumeOverTotalArea) {
  Run(MnuRptCompInfoMK, "1,2");
  // (15,000 + 20,000) / (1,500 + 2,500) and / (1,000 + 2,000).
  EXPECT_NEAR(*R().Number(3, 3 * 2 + 9), 35000.0 / 4000.0, 1e-5);
  EXPECT_NEAR(*R().Number(4, 3 * 2 + 9), 35000.0 / 3000.0, 1e-5);
}

TEST_F(CompInfo, AreasOfZeroGiveZeroPerAreaAndSquareMetresSayM) {
  s.model.Header.AreaUnit = kAreaSquareMetres;
  // Only the total areas become zero, so the divisor of column 3 is 0 and the cell must read 0.00
  // instead of an infinity or an error.
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].TotalArea = 0;
  Run(MnuRptCompInfoMK, "*");
  EXPECT_EQ(R().DisplayText(2, 18), "$/SM:");
  EXPECT_EQ(R().DisplayText(3, 18), "0.00");
  EXPECT_EQ(R().DisplayText(3, 16), "0");
}

TEST_F(CompInfo, MapKeyOrderKeepsTheDesignationAndNameOrderSortsTheBytes) {
  s.model.Facilities[1].Name.set("Acme");
  s.model.Facilities[2].Name.set("ACME");
  s.model.Facilities[3].Name.set("Acme");
  Run(MnuRptCompInfoMK, "3,1,2");
  EXPECT_EQ(KeysListed(), (std::vector<std::string>{"3", "1", "2"}));
  // The same designation is parsed afresh, so the sort starts from 3, 1, 2 and not from the order
  // the first run left behind.
  Run(MnuRptCompInfoName, "3,1,2");
  EXPECT_EQ(s.run.ReportCode, "F7");
  // ACME before Acme; the two Acme keep the designation's order.
  EXPECT_EQ(KeysListed(), (std::vector<std::string>{"2", "3", "1"}));
  // The sorted order is written back to the session's selection, whose list starts at index 1, and
  // is not just used for the sheet.
  EXPECT_EQ(s.selection.FacilityList[1], 2);
}

TEST(SortByFacilityName, StableOnTheStoredBytes) {
  Model m = MakeHandMarket().model;
  m.Facilities[1].Name.set("b");
  m.Facilities[2].Name.set("a ");
  m.Facilities[3].Name.set("a");
  // The names in list order are "b", "a" and "a ". Facility 1 moves to the end, and 3 stays ahead
  // of 2 as it came in.
  std::vector<int16_t> list = {1, 3, 2};
  SortByFacilityName(m, list);
  EXPECT_EQ(list, (std::vector<int16_t>{3, 2, 1}));
}

// Texts measured as taking no room, so the columns keep the widths each ratings kind starts with.
class NarrowTexts : public FixedPitchMeasure {
 public:
  double TextWidth(std::string_view, const FontSpec&) const override { return 0; }
};

TEST_F(CompInfo, RatingsKindsNameHideAndWidenColumns) {
  const NarrowTexts narrow;
  // The sheet keeps a pointer to this local object, so it must be unset before the test ends.
  R().SetTextMeasure(&narrow);
  struct Case {
    int16_t kind;
    std::vector<std::string> top;     // row 4, columns 11 to 15
    std::vector<std::string> bottom;  // row 5
    std::vector<int> hidden;
    std::vector<double> widths;  // columns 6, 7, 8, 12, 13
  };
  const Case cases[] = {
      {1, {"Meat", "Pro-", "Deli", "Bak-", "Rx"}, {"", "duce", "", "ery", ""}, {}, {4, 3, 3, 4, 4}},
      {2, {"visi-", "access-", "facil-", "", ""}, {"bility", "bility", "ity", "", ""}, {14, 15}, {4, 3, 3, 5, 4}},
      {3, {"Meat", "Pro-", "Deli", "Bak-", "Natrl"}, {"", "duce", "", "ery", "Food"}, {}, {4, 3, 3, 4, 4}},
      {4, {"beer", "wine", "liquor", "other", ""}, {"", "", "", "merch", ""}, {15}, {5, 5, 5, 4, 5}},
      {7, {"", "", "", "", ""}, {"", "", "", "", ""}, {14, 15}, {4, 3, 3, 4, 4}},
  };
  // All kinds run on one sheet, so each run must also undo the last one's layout: kind 2 hides
  // columns 14 and 15, and kind 3 right after it must show them again.
  for (const Case& c : cases) {
    s.model.Header.RatingsKind = c.kind;
    Run(MnuRptCompInfoMK, "1");
    std::vector<std::string> top;
    std::vector<std::string> bottom;
    std::vector<int> hidden;
    for (int col = 11; col <= 15; ++col) {
      top.push_back(R().DisplayText(col, 4));
      bottom.push_back(R().DisplayText(col, 5));
    }
    // Every column is checked, not just the ratings columns, so that a column hidden by mistake
    // elsewhere is found too.
    for (int col = 1; col <= 17; ++col)
      if (R().ColHidden(col)) hidden.push_back(col);
    std::vector<double> widths;
    for (int col : {6, 7, 8, 12, 13}) widths.push_back(R().ColWidth(col));
    EXPECT_EQ(top, c.top) << c.kind;
    EXPECT_EQ(bottom, c.bottom) << c.kind;
    EXPECT_EQ(hidden, c.hidden) << c.kind;
    EXPECT_EQ(widths, c.widths) << c.kind;
  }
  R().SetTextMeasure(nullptr);
}

TEST_F(CompInfo, FiguresAndHeadingsWiderThanTheirColumnWidenItAndPaddingDoesNot) {
  // Five digits do not fit the width of 3 that column 7 starts with.
  s.model.Facilities[2].Parking = 12345;
  s.model.Facilities[2].Hours.set("6am-11pm");
  Run(MnuRptCompInfoMK, "*");
  const TextMeasure& measure = R().Measure();
  // Text widths and this unit share one measure, so their quotient is in characters, as ColWidth
  // is.
  const double unit = R().CharUnitTwips();
  // Every shown figure and heading of the fitted columns fits inside its column.
  for (int c : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
    // Rows 4 to 18 run from the headings to the per-area row. The store count and the legend below
    // are left out.
    for (int r = 4; r <= 3 * 3 + 9; ++r) {
      const std::string text = R().DisplayText(c, r);
      EXPECT_LE(measure.TextWidth(text, R().Style(c, r).font) / unit, R().ColWidth(c)) << "R" << r << "C" << c;
    }
  }
  // The parking figure widened its column; the store hours, padded to 32 characters, count only
  // their shown characters (the heading "Store Hours" is the widest).
  EXPECT_GT(R().ColWidth(7), 3);
  // "Store Hours" has 11 characters; measuring the 32 padded ones would break this bound.
  EXPECT_LT(R().ColWidth(17), 12);
}

TEST_F(CompInfo, LegendByRatingsScaleAndVolumeHeadingByPeriod) {
  struct Case {
    int16_t scale;
    int16_t period;
    const char* legend;
    const char* volume;
  };
  // Scale 7 and period 3 stand for values without a text of their own: the legend or the heading
  // then stays empty, while the rest of the report is still written.
  const Case cases[] = {
      {5, 0, "Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent", "Weekly"},
      {10, 1, "Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent", "Monthly"},
      {7, 2, "", "Annual"},
      {5, 3, "Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent", ""},
  };
  for (const Case& c : cases) {
    s.model.Header.RatingsScale = c.scale;
    s.model.Header.VolumePeriod = c.period;
    Run(MnuRptCompInfoMK, "*");
    EXPECT_EQ(R().DisplayText(2, 20), c.legend) << c.scale;
    // The limit holds for an empty legend too. The longest legend here has 91 characters and so is
    // shown whole.
    EXPECT_EQ(R().Format(2, 20).maxLength, 110);
    EXPECT_EQ(R().DisplayText(5, 4), c.volume) << c.period;
  }
}

TEST_F(CompInfo, AModelWithoutFacilitiesIsRefusedAfterThePreamble) {
  s.run.ModelKind = "Tactics";  // no observed volume needed for the totals
  s.model.Header.FacilityCount = 0;
  // A marker that survives only if the refusal comes before the command sets its own code.
  s.run.ReportCode = "X1";
  // The number of earlier notices is not fixed here, so every box gets OK and only the last one is
  // checked.
  ui.AnswerAllWith(Answer::OK);  // the preamble's own notices come first
  ReportContext ctx = Context();
  MnuRptCompInfoName(ctx);
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.back().text, kCompInfoNeedsFacilities);
  EXPECT_EQ(ui.boxes.back().buttons, MsgButtons::OK);
  EXPECT_TRUE(ui.prompts.empty());
  EXPECT_EQ(s.run.ReportCode, "X1");
}

}  // namespace
}  // namespace tavri
