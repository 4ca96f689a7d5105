// The helpers the report tests compare with: the sheet dump and the session snapshot.
#include <gtest/gtest.h>

#include "base/sheet.h"
#include "support/hand_market.h"
#include "support/session_snapshot.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The sheet's calls take the column before the row, while the dump names the row first: SetText(2,
// 1) comes out as R1C2.
TEST(DumpSheet, NamesTheLayoutAndEveryCellThatShowsSomething) {
  Sheet sheet(3, 4);
  FontSpec font;
  font.name = "Times New Roman";
  font.size = 9;
  sheet.SetSheetFont(font);
  // Rows come first in this call, unlike the cell calls: two rows and one column.
  sheet.SetFrozen(2, 1);
  // Columns 1 and 2 get the same width so that the dump joins them as 1-2=6, while column 3 keeps
  // the default 8.43.
  sheet.SetColWidth(1, 6);
  sheet.SetColWidth(2, 6);
  sheet.SetColHidden(3, true);
  sheet.Print().orientation = PrintOrientation::Landscape;
  sheet.SetText(2, 1, "Title");
  sheet.SetBold(Block::Cell(2, 1), true);
  sheet.SetHAlign(Block::Cell(2, 1), HAlign::Center);
  sheet.SetFormat(Block::Cell(1, 3), CellFormat::Dollars(0, true));
  sheet.SetNumber(1, 3, 45000);
  sheet.SetHAlign(Block::Cell(1, 3), HAlign::Right);
  // No text goes into this cell; the border alone is enough to have it listed.
  sheet.SetBorder(Block::Cell(3, 2), kBorderBottom, BorderLine::Thin);
  sheet.SetFontName(Block::Cell(1, 4), "Arial");
  sheet.SetText(1, 4, "x");

  const std::string dump = DumpSheet(sheet);
  // The height is read from the sheet instead of being written as a number. All four rows share
  // it, so they form one run.
  const std::string heights = "heights 1-4=" + std::to_string(sheet.RowHeight(1)) + "\n";
  EXPECT_EQ(dump,
            "size 4 rows x 3 cols\n"
            "frozen 2 rows, 1 cols\n"
            "grid lines on, overflow off, print landscape\n"
            "font Times New Roman 9\n"
            "widths 1-2=6 3=8.43\n"
            "hidden cols 3\n" +
                heights +
                "R1C2 \"Title\" text center bold\n"
                "R2C3 \"\" text general border bottom thin\n"
                "R3C1 \"$45,000\" number dec 0 sep $ right\n"
                "R4C1 \"x\" text general font Arial 9\n");
}

TEST(MatchesGolden, NamesTheFirstLineThatDiffers) {
  // Relies on the sample file holding the lines a and b.
  const ::testing::AssertionResult same = MatchesGolden("a\nb\n", "reports/golden/support_sample.txt");
  EXPECT_TRUE(same) << same.message();
  const ::testing::AssertionResult differs = MatchesGolden("a\nc\n", "reports/golden/support_sample.txt");
  ASSERT_FALSE(differs);
  EXPECT_NE(std::string(differs.message()).find("line 2"), std::string::npos) << differs.message();
}

TEST(SessionSnapshot, SameAfterNothingChangedAndNamesTheFirstChange) {
  Session s = MakeHandMarket();
  const SessionSnapshot before = SessionSnapshot::Take(s);
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(s)));

  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(Session&);
    const char* first;  // how the difference begins
  };
  const Case cases[] = {
      {"record", [](Session& x) { x.model.Facilities[2].Image += 1; }, "model.Facilities[2]"},
      {"header", [](Session& x) { x.model.Header.InflationPct += 1; }, "model.Header"},
      {"forecast", [](Session& x) { x.model.Forecasts[3].Years = 9; }, "model.Forecasts[3]"},
      {"matrix", [](Session& x) { x.calc.PullMatrix(2, 1) += 1; }, "calc.PullMatrix(2,1): "},
      {"volume", [](Session& x) { x.calc.FacilityVolume[1] = -1; }, "calc.FacilityVolume[1]: "},
      {"flag", [](Session& x) { x.calc.MarketCalculated = !x.calc.MarketCalculated; }, "calc.MarketCalculated"},
      {"selection", [](Session& x) { x.selection.DesignationText = "FG1"; },
       "selection.DesignationText: \"\" before, \"FG1\" after"},
      {"market date", [](Session& x) { x.run.MarketDate.Month = 7; }, "run.MarketDate"},
  };
  for (const Case& c : cases) {
    // A new hand market for each case, equal to the one behind the first snapshot, so the case's
    // own change is the only difference.
    Session changed = MakeHandMarket();
    c.change(changed);
    const std::string diff = FirstDifference(before, SessionSnapshot::Take(changed));
    // rfind from position 0 can match only at the very start, so a difference that names some
    // other field first fails the case.
    EXPECT_EQ(diff.rfind(c.first, 0), 0u) << c.name << ": " << diff;
  }
  // Only the parts asked for are compared.
  Session changed = MakeHandMarket();
  changed.selection.DesignationText = "*";
  // The designation text belongs to the selection, which this mask leaves out; the selection case
  // above shows that a full comparison reports it.
  EXPECT_TRUE(SameState(before, SessionSnapshot::Take(changed), kSnapModel | kSnapCalc | kSnapMarketDate));
}

}  // namespace
}  // namespace tavri
