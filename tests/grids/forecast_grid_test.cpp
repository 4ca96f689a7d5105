/*
 * Checks how forecast strategies travel from a text file, or from the built-in set when no file
 * can be used, into the model and on to the rows of a sheet. ReadForecastFile does the whole trip,
 * while LoadForecastGrid does only the last step, so some tests alter the model by hand and call
 * it directly. Strategies, rows and years all count from 1, and row 0 of the sheet holds the
 * headings. Message boxes land in a scripted interface, and a test that expects one queues its
 * answer before the call.
 */
#include "grids/forecast_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "base/sheet.h"
#include "grids/input_grids.h"
#include "model/forecast_file.h"
#include "session/session.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace tavri {
namespace {

struct ForecastGrid : ::testing::Test {
  ForecastGrid() {
    s.sys.SysFolder = dir.path();
    // The path names a file that does not exist until a test writes it, so a test that writes
    // nothing takes the no-file path.
    s.sys.ForecastFilePath = dir.File("fcst.txt");
    SetUpForecastGrid(g);
  }

  TempDir dir;
  Session s;
  Sheet g{29, 20};
  ScriptedUi ui;
};

TEST_F(ForecastGrid, SetUpHeadsAndKindsAndHidesTheTrendColumn) {
  const std::pair<int, const char*> headings[] = {
      {1, "Label"}, {2, "Rpt Fmt"}, {3, "Years"},   {4, "Qtr 1"},      {7, "Qtr 4"},          {8, "Avg 1"},
      {9, "End 1"}, {26, "Avg 10"}, {27, "End 10"}, {28, "Calc Meth"}, {29, "Show Pop Trend"}};
  for (const auto& [c, text] : headings) EXPECT_EQ(g.Value(c, 0).text, text) << c;
  // Year j has its average in column 6 + 2j and its end in the next one, so year 4 falls in 14 and
  // 15.
  EXPECT_EQ(g.Value(14, 0).text, "Avg 4");
  EXPECT_EQ(g.Value(15, 0).text, "End 4");

  g.SetRowCount(21);  // kinds hold for added rows
  EXPECT_EQ(g.Format(1, 21), CellFormat::Text(18));
  // Every number is required; the integers are whole.
  EXPECT_EQ(g.Format(2, 21), WholeNumberFormat(0, 1));
  EXPECT_EQ(g.Format(3, 21), WholeNumberFormat(0, 10));
  for (int c = 4; c <= 27; ++c) EXPECT_EQ(g.Format(c, 21), RequiredNumber(CellFormat::Number(4, false, 0, 2))) << c;
  EXPECT_EQ(g.Format(28, 21), WholeNumberFormat(0, 2));
  EXPECT_EQ(g.Format(29, 21), WholeNumberFormat(0, 1));
  for (int c = 0; c <= 28; ++c) EXPECT_FALSE(g.ColHidden(c)) << c;
  EXPECT_TRUE(g.ColHidden(29));
}

TEST_F(ForecastGrid, NoFileShowsTheFourBuiltInStrategies) {
  ReadForecastFile(s, g, ui);
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(g.RowCount(), 4);
  const char* names[] = {"new", "upgrade", "stable", "Vov Oduza"};
  const char* year2[] = {"1.0400", "1.0300", "1.0000", "1.0600"};
  const char* year3[] = {"1.0800", "1.0600", "1.0000", "1.1200"};
  for (int r = 1; r <= 4; ++r) {
    const std::string name = names[r - 1];
    // The stored label fills 18 characters: "new" is followed by 15 spaces.
    EXPECT_EQ(g.Value(1, r).text, name + std::string(18 - name.size(), ' '));
    EXPECT_EQ(g.DisplayText(2, r), "0");
    EXPECT_EQ(g.DisplayText(3, r), "3");
    EXPECT_EQ(g.DisplayText(4, r), "1.1000");
    EXPECT_EQ(g.DisplayText(5, r), "0.9500");
    EXPECT_EQ(g.DisplayText(6, r), "0.9800");
    EXPECT_EQ(g.DisplayText(7, r), "1.0000");
    for (int c : {FcstAvgCol(1), FcstEndCol(1)}) EXPECT_EQ(g.DisplayText(c, r), "1.0000");
    for (int c : {FcstAvgCol(2), FcstEndCol(2)}) EXPECT_EQ(g.DisplayText(c, r), year2[r - 1]);
    for (int c : {FcstAvgCol(3), FcstEndCol(3)}) EXPECT_EQ(g.DisplayText(c, r), year3[r - 1]);
    // The built-ins run for 3 years, so the factors of years 4 to 10 stay at zero.
    for (int c = FcstAvgCol(4); c <= FcstEndCol(10); ++c) EXPECT_EQ(g.Number(c, r), 0.0) << c;
    EXPECT_EQ(g.DisplayText(28, r), "1");
    EXPECT_EQ(g.DisplayText(29, r), "0");
  }
  EXPECT_EQ(g.Number(4, 1), static_cast<double>(1.1f));  // the single nearest 1.1, as stored
}

// The label column shows the longest label whole, of any letters: it is set for 18 characters and
// grows to the widest label loaded.
TEST_F(ForecastGrid, TheLabelColumnShowsEveryLabelWhole) {
  EXPECT_GE(g.ColWidth(1), 18);
  // The short label comes last, on a sheet already loaded with the widest one, to show that the
  // minimum of 18 still holds.
  const std::string labels[] = {"A very long label", std::string(18, 'W'), "i"};
  for (const std::string& label : labels) {
    SCOPED_TRACE(label);
    s.model.ForecastCount = 2;
    s.model.Forecasts[1].Name.set("stable");
    s.model.Forecasts[2].Name.set(label);
    LoadForecastGrid(s.model, g, ui);
    EXPECT_EQ(g.DisplayText(1, 2).rfind(label, 0), 0u);  // padded to the field as stored
    EXPECT_GE(g.ColWidth(1), g.TextColWidth(1, 2));
    EXPECT_GE(g.ColWidth(1), 18);
  }
}

// An empty file counts as a table of no strategies, unlike a missing one, which brings up the
// built-ins.
TEST_F(ForecastGrid, AnEmptyFileGivesNoRows) {
  dir.Write("fcst.txt", "");
  ReadForecastFile(s, g, ui);
  EXPECT_EQ(s.model.ForecastCount, 0);
  EXPECT_EQ(g.RowCount(), 0);
}

TEST_F(ForecastGrid, TwentyStrategiesFillTwentyRowsInTheirColumns) {
  ForecastTable table;
  for (size_t k = 1; k <= 20; ++k) {
    ForecastStrategy& f = table[k];
    f.Name.set("S" + std::to_string(k));
    f.ReportFormat = 1;
    // The remainder keeps the years within 0 to 10; strategy 20 gets 9, which is checked below.
    f.Years = static_cast<int16_t>(k % 11);
    for (size_t q = 1; q <= 4; ++q) f.QuarterFactors[q] = 0.25f * static_cast<float>(q);
    for (size_t j = 1; j <= 10; ++j) {
      // Averages run from 1.01 to 1.10 and ends from 1.51 to 1.60, so swapped columns could not
      // pass.
      f.AvgFactors[j] = 1.0f + 0.01f * static_cast<float>(j);
      f.EndFactors[j] = 1.5f + 0.01f * static_cast<float>(j);
    }
    f.CalcMethod = 2;
    // Only the last strategy sets the flag, so rows 19 and 20 must differ in the hidden column.
    f.ShowPopTrend = k == 20 ? 1 : 0;
  }
  dir.Write("fcst.txt", ForecastFileText(table, 20));

  ReadForecastFile(s, g, ui);
  EXPECT_TRUE(ui.boxes.empty());
  ASSERT_EQ(g.RowCount(), 20);
  EXPECT_EQ(g.Value(1, 20).text, "S20" + std::string(15, ' '));
  EXPECT_EQ(g.Number(3, 20), 9.0);
  EXPECT_EQ(g.Number(FcstQuarterCol(4), 20), 1.0);
  for (int j = 1; j <= 10; ++j) {
    // The expected value repeats the single-precision sum that filled the table and only then
    // widens it, so exact equality holds; a sum in double would differ in the last digits.
    EXPECT_EQ(g.Number(6 + 2 * j, 20), static_cast<double>(1.0f + 0.01f * static_cast<float>(j))) << j;
    EXPECT_EQ(g.Number(7 + 2 * j, 20), static_cast<double>(1.5f + 0.01f * static_cast<float>(j))) << j;
  }
  EXPECT_EQ(g.Number(28, 20), 2.0);
  EXPECT_EQ(g.Number(29, 20), 1.0);  // in the hidden column
  EXPECT_EQ(g.Number(29, 19), 0.0);
}

TEST_F(ForecastGrid, AMalformedFileIsReportedAndTheBuiltInsAreShown) {
  // The text stops after five values, where a whole strategy fills 29 columns.
  const std::string bad = "\"new\",0,3,1,1.04\r\n";
  dir.Write("fcst.txt", bad);
  ui.Answer(Answer::OK);
  ReadForecastFile(s, g, ui);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            dir.File("fcst.txt") + " ends inside strategy 1.  The forecast strategies were not read.");
  EXPECT_EQ(s.model.ForecastCount, 4);
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Value(1, 4).text, "Vov Oduza         ");
  EXPECT_EQ(dir.Read("fcst.txt"), bad);  // untouched until the user saves
}

TEST_F(ForecastGrid, NewRowsTakeTheUserDefaults) {
  // From row 4 on the number is the row less 3, so row 20 gives User17; row 1 is User1 too, so
  // default names are not unique.
  const std::pair<int, const char*> names[] = {{1, "User1"}, {4, "User1"}, {5, "User2"}, {6, "User3"}, {20, "User17"}};
  for (const auto& [row, name] : names) {
    InitForecastRow(g, row);
    EXPECT_EQ(g.Value(1, row).text, name) << row;
  }
  for (int c = 2; c <= 29; ++c) {
    // Years 1 to 3 start with factors of 1, in step with the default of 3 years; the quarters and
    // later years start at 0.
    const bool one = c >= FcstAvgCol(1) && c <= FcstEndCol(3);
    const double expected = c == 3 ? 3 : one ? 1 : 0;
    EXPECT_EQ(g.Number(c, 6), expected) << c;
  }
}

TEST_F(ForecastGrid, ARunTimeFailureIsShownAndKeepsTheRowsWritten) {
  ReadForecastFile(s, g, ui);
  s.model.ForecastCount = 21;  // beyond the table
  ui.Answer(Answer::OK);
  LoadForecastGrid(s.model, g, ui);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, " Load forecast grid  - Error # 9 was generated by Tavri\rSubscript out of range");
  EXPECT_EQ(ui.boxes[0].title, " Error in Sub LoadForecastGrid ");
  // Row 21 already exists when the read past the table fails, and the failure does not roll the
  // sheet back.
  EXPECT_EQ(g.RowCount(), 21);
  EXPECT_EQ(g.Value(1, 1).text, "new               ");
}

}  // namespace
}  // namespace tavri
