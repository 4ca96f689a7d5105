/*
 * Checks formulas first by themselves, parsed from text and evaluated against a function that
 * supplies cell values, then inside a Sheet, where they are set on columns or single cells. In a
 * reference "#" means the row being computed and a number a fixed row. A computation that fails
 * gives an empty optional, not an error, and a formula that uses such a result has no value
 * either.
 */
#include "base/sheet_formula.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "base/sheet.h"

#include "support/case_names.h"
namespace tavri {
namespace {

// Cells of row 3 by column letter index; other rows hold 100 + column.
std::optional<double> Cells(int col, int row) {
  // T (20) is listed without a value and makes a formula fail, while an unlisted column such as B
  // counts as 0.
  const std::map<int, std::optional<double>> row3 = {{1, 2.0}, {3, 1000.0}, {5, 250.0}, {8, 40.0},
                                                     {9, 7.5}, {10, 12.5},  {12, 3.0},  {20, std::nullopt}};
  // This tells a fixed row from the current one: "A1+a#" in row 3 is 101 + 2 = 103.
  if (row != 3) return 100.0 + col;
  auto it = row3.find(col);
  return it == row3.end() ? std::optional<double>(0.0) : it->second;
}

// An empty `value` means that the text parses but gives no result in row 3.
struct FormulaCase {
  const char* text;
  std::optional<double> value;
};
TAVRI_CASE_WORDS(FormulaCase, std::string(c.text))

class FormulaValueTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaValueTest, EvaluatesInRowThree) {
  const FormulaCase& tc = GetParam();
  const std::optional<Formula> f = Formula::Parse(tc.text);
  ASSERT_TRUE(f) << tc.text;
  const std::optional<double> v = f->Evaluate(3, Cells);
  // Both sides must agree on having a value before either is dereferenced below.
  ASSERT_EQ(v.has_value(), tc.value.has_value()) << tc.text;
  if (v) {
    EXPECT_DOUBLE_EQ(*v, *tc.value) << tc.text;
  }
}

// Worked in row 3: (40*250)*(12.5*.01) = 10000*0.125 = 1250. In "-A# + 2 * 3" the minus takes only
// A#, so -2 + 6 = 4. IF takes any condition other than 0 as true, and a division by zero in the
// branch not chosen does no harm.
INSTANTIATE_TEST_SUITE_P(Formulas, FormulaValueTest,
                         ::testing::Values(FormulaCase{"IF(H#,C#/H#,0)", 25.0},  // H = 40, C = 1000
                                           FormulaCase{"IF(B#,C#/B#,0)", 0.0},   // empty divisor: the guard answers
                                           FormulaCase{"E#*H#", 10000.0}, FormulaCase{"(H#*E#)*(J#*.01)", 1250.0},
                                           FormulaCase{"I#-L#", 4.5}, FormulaCase{"-A# + 2 * 3", 4.0},
                                           FormulaCase{"(A#+C#)/2", 501.0},
                                           FormulaCase{"A1+a#", 103.0},  // an absolute row, letters in either case
                                           FormulaCase{"if(A#>=2,1,0)", 1.0}, FormulaCase{"IF(A#<>2,1,0)", 0.0},
                                           FormulaCase{"C#/B#", std::nullopt},  // division by zero
                                           FormulaCase{"T#*2", std::nullopt},   // a text that is no number
                                           FormulaCase{"IF(T#,1,2)", std::nullopt}),
                         NamedCase{});

TEST(FormulaParse, RefusesWhatItCannotCompute) {
  for (const char* text : {"", "IF(A#,1)", "A", "1+", "ABCD#", "(A#", "A#)", "A0", "SUM(A#)", "A#,B#", "1..2"}) {
    EXPECT_FALSE(Formula::Parse(text)) << text;
  }
  // The brackets balance, yet the text is refused: Parse does not accept unlimited nesting.
  EXPECT_FALSE(Formula::Parse(std::string(2000, '(') + "1" + std::string(2000, ')')));
}

// A sector-shaped sheet: population (E), spending per head (H), float % (J) and three computed
// columns, each chained on the others.
class SectorFormulas : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.SetFormat(Block::Cols(9, 9), CellFormat::Number(0, true));
    sheet.SetFormat(Block::Cols(12, 13), CellFormat::Number(0, true));
    ASSERT_TRUE(sheet.SetFormula(Block::Cols(9, 9), "E#*H#"));
    ASSERT_TRUE(sheet.SetFormula(Block::Cols(12, 12), "(H#*E#)*(J#*.01)"));
    ASSERT_TRUE(sheet.SetFormula(Block::Cols(13, 13), "I#-L#"));
    // Each row gives E, H and J. I, L and M follow from them: 12340, 1234 and 11106 in row 1; 100,
    // 0 and 100 in row 2; 300, 150 and 150 in row 3.
    const double rows[][3] = {{1000, 12.34, 10}, {20, 5, 0}, {300, 1, 50}};
    for (int r = 1; r <= 3; ++r) {
      sheet.SetNumber(5, r, rows[r - 1][0]);
      sheet.SetNumber(8, r, rows[r - 1][1]);
      sheet.SetNumber(10, r, rows[r - 1][2]);
    }
  }
  Sheet sheet{13, 3};
};

TEST_F(SectorFormulas, ComputedWhenRead) {
  EXPECT_EQ(sheet.DisplayText(9, 1), "12,340");
  EXPECT_EQ(sheet.DisplayText(12, 1), "1,234");
  EXPECT_EQ(sheet.DisplayText(13, 1), "11,106");
  // No call to recalculate follows: the next read already uses 2000*12.34 = 24680, and M, two
  // steps away, follows too.
  sheet.SetNumber(5, 1, 2000);
  EXPECT_EQ(sheet.DisplayText(9, 1), "24,680");
  EXPECT_DOUBLE_EQ(*sheet.Number(13, 1), 24680 - 2468);
}

// The written 5 is dropped and the cell goes on showing 20*5 = 100.
TEST_F(SectorFormulas, ComputedCellsAreNotEditedAndIgnoreWrites) {
  EXPECT_FALSE(sheet.CanEdit(9, 2));
  sheet.SetNumber(9, 2, 5);
  EXPECT_EQ(sheet.DisplayText(9, 2), "100");
}

// Sorting downwards by M compares the computed 11106, 150 and 100, so the rows with E = 1000, 300
// and 20 follow in that order.
TEST_F(SectorFormulas, SortsSeeValues) {
  sheet.SortRows(1, 3, {13, false});
  EXPECT_EQ(sheet.Number(5, 1), 1000);
  EXPECT_EQ(sheet.Number(5, 2), 300);
  EXPECT_EQ(sheet.Number(5, 3), 20);
}

// A needs B and B needs A in the same row, so reading either must end with no value instead of
// going round for ever.
TEST(SheetFormulas, ACycleShowsNothing) {
  Sheet sheet(3, 2);
  ASSERT_TRUE(sheet.SetFormula(Block::Cols(1, 1), "B#+1"));
  ASSERT_TRUE(sheet.SetFormula(Block::Cols(2, 2), "A#+A#*C#"));
  EXPECT_EQ(sheet.DisplayText(1, 1), "");
  EXPECT_TRUE(sheet.IsEmpty(2, 2));
  ASSERT_TRUE(sheet.SetFormula(Block::Cols(3, 3), "A#+1"));  // a formula on a failing one fails too
  EXPECT_TRUE(sheet.IsEmpty(3, 1));
}

// Row 1 uses the column's formula, 4*2 = 8; the formula of the single cell wins in row 2, 6 + 4 =
// 10.
TEST(SheetFormulas, CellFormulasOverrideAndEmptyTextRemoves) {
  Sheet sheet(3, 2);
  sheet.SetNumber(1, 1, 4);
  sheet.SetNumber(1, 2, 6);
  ASSERT_TRUE(sheet.SetFormula(Block::Cols(3, 3), "A#*2"));
  ASSERT_TRUE(sheet.SetFormula(Block::Cell(3, 2), "A#+A1"));
  EXPECT_EQ(sheet.Number(3, 1), 8);
  EXPECT_EQ(sheet.Number(3, 2), 10);
  EXPECT_EQ(sheet.Style(3, 2).formula, "A#+A1");
  EXPECT_FALSE(sheet.SetFormula(Block::Cols(3, 3), "A#*"));
  EXPECT_EQ(sheet.Number(3, 1), 8);  // a refused formula changes nothing
  ASSERT_TRUE(sheet.SetFormula(Block::Cols(3, 3), ""));
  EXPECT_TRUE(sheet.IsEmpty(3, 1));
}

}  // namespace
}  // namespace tavri
