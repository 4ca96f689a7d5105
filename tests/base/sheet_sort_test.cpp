#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"

#include "support/case_names.h"
namespace tavri {
namespace {

// Column 1 holds the key (written as text, so that number cells read it as they would a loader's
// write), column 2 the row's original number, as the facility grid's hidden index column does.
Sheet KeySheet(const std::vector<std::string>& keys, const CellFormat& keyFormat) {
  Sheet sheet(2, static_cast<int>(keys.size()));
  sheet.SetFormat(Block::Cols(1, 1), keyFormat);
  for (size_t i = 0; i < keys.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    if (!keys[i].empty()) sheet.SetText(1, r, keys[i]);
    sheet.SetNumber(2, r, r);
  }
  return sheet;
}

std::vector<int> Order(const Sheet& sheet) {
  std::vector<int> order;
  for (int r = 1; r <= sheet.RowCount(); ++r) order.push_back(static_cast<int>(*sheet.Number(2, r)));
  return order;
}

struct SortCase {
  const char* name;
  std::vector<std::string> keys;
  CellFormat format;
  bool ascending;
  std::vector<int> order;
};
TAVRI_CASE_PRINTS_ITS_NAME(SortCase)

class SortOrderTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortOrderTest, RowsComeOutInKeyOrder) {
  const SortCase& tc = GetParam();
  Sheet sheet = KeySheet(tc.keys, tc.format);
  sheet.SortRows(1, sheet.RowCount(), {1, tc.ascending});
  EXPECT_EQ(Order(sheet), tc.order);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SortOrderTest,
    ::testing::Values(
        SortCase{"NumbersByValue", {"10", "9", "100", "-1"}, CellFormat::Number(0), true, {4, 2, 1, 3}},
        SortCase{"NumbersDescending", {"10", "9", "100", "-1"}, CellFormat::Number(0), false, {3, 1, 2, 4}},
        // A text cell keeps "10" as text, so it sorts as text.
        SortCase{"TextCellsSortDigitsAsText", {"10", "9", "100"}, CellFormat::Text(), true, {1, 3, 2}},
        SortCase{"NumbersBeforeTexts", {"b", "2", "a", "1"}, CellFormat::Number(0), true, {4, 2, 3, 1}},
        SortCase{"TextsBeforeNumbersDescending", {"b", "2", "a", "1"}, CellFormat::Number(0), false, {1, 3, 2, 4}},
        SortCase{"EmptyLastAscending", {"", "b", "", "a"}, CellFormat::Text(), true, {4, 2, 1, 3}},
        SortCase{"EmptyLastDescending", {"", "b", "", "a"}, CellFormat::Text(), false, {2, 4, 1, 3}},
        SortCase{
            "CaseIgnoredThenBytewise", {"banana", "APPLE", "Banana", "apple"}, CellFormat::Text(), true, {2, 4, 3, 1}},
        SortCase{"CaseDescending", {"banana", "APPLE", "Banana", "apple"}, CellFormat::Text(), false, {1, 3, 4, 2}},
        SortCase{"EqualKeysKeepTheirOrder", {"x", "X", "x", "y", "x"}, CellFormat::Text(), true, {2, 1, 3, 5, 4}},
        SortCase{"EqualKeysKeepTheirOrderDescending", {"1", "2", "1", "2"}, CellFormat::Number(0), false, {2, 4, 1, 3}},
        SortCase{"ShorterPrefixFirst", {"abc", "ab", "abcd"}, CellFormat::Text(), true, {2, 1, 3}},
        SortCase{"SeparatedNumbers", {"1,000", "999", "12,345.5"}, CellFormat::Number(2, true), true, {2, 1, 3}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST(SheetSort, TwoKeys) {
  // Descending by the first column, then ascending by the second.
  Sheet sheet(3, 5);
  const int first[] = {7, 3, 7, 3, 7};
  const char* second[] = {"c", "a", "a", "b", "b"};
  for (int r = 1; r <= 5; ++r) {
    sheet.SetNumber(1, r, first[r - 1]);
    sheet.SetText(2, r, second[r - 1]);
    sheet.SetNumber(3, r, r);
  }
  sheet.SortRows(1, 5, {1, false}, SortKey{2, true});
  std::vector<int> order;
  for (int r = 1; r <= 5; ++r) order.push_back(static_cast<int>(*sheet.Number(3, r)));
  EXPECT_EQ(order, (std::vector<int>{3, 5, 1, 2, 4}));
}

TEST(SheetSort, WholeRowsTravel) {
  const Rgb grey{230, 230, 230};
  Sheet sheet(55, 3);
  sheet.SetColHidden(52, true);
  for (int r = 1; r <= 3; ++r) {
    sheet.SetNumber(1, r, 4 - r);  // keys 3, 2, 1
    sheet.SetNumber(52, r, r);     // the hidden index
    sheet.SetText(0, r, "FG" + std::to_string(r));
  }
  sheet.SetBackColor(Block::Rows(1, 1), grey);
  sheet.SetForeColor(Block::Rows(1, 1), Rgb{150, 150, 150});
  sheet.SetBackColor(Block::Cell(2, 1), Rgb{255, 255, 0});
  sheet.SetLocked(Block::Cell(10, 1), true);
  sheet.SetBold(Block::Cell(3, 2), true);
  sheet.SetRowHidden(2, true);
  sheet.SetRowHeight(1, 400);
  sheet.SetPageBreakBefore(2, true);

  sheet.SortRows(1, 3, {1, true});

  EXPECT_EQ(sheet.Number(52, 1), 3);
  EXPECT_EQ(sheet.Number(52, 3), 1);
  EXPECT_EQ(sheet.Style(20, 3).backColor, grey);  // the grey row went to the bottom
  EXPECT_EQ(sheet.Style(20, 3).foreColor, (Rgb{150, 150, 150}));
  EXPECT_EQ(sheet.Style(2, 3).backColor, (Rgb{255, 255, 0}));
  EXPECT_EQ(sheet.Style(20, 1).backColor, kRgbWhite);
  EXPECT_TRUE(sheet.IsLocked(10, 3));
  EXPECT_FALSE(sheet.IsLocked(10, 1));
  EXPECT_TRUE(sheet.Style(3, 2).font.bold);  // the middle row stayed in the middle
  EXPECT_TRUE(sheet.RowHidden(2));
  EXPECT_EQ(sheet.RowHeight(3), 400);
  EXPECT_TRUE(sheet.ColHidden(52));
  // Row headings and page breaks belong to the positions.
  EXPECT_EQ(sheet.DisplayText(0, 1), "FG1");
  EXPECT_TRUE(sheet.PageBreakBefore(2));
  EXPECT_FALSE(sheet.PageBreakBefore(3));
}

TEST(SheetSort, OnlyTheRangeMoves) {
  Sheet sheet = KeySheet({"d", "c", "b", "a", "0"}, CellFormat::Text());
  sheet.SortRows(4, 2, {1, true});  // corners in either order
  EXPECT_EQ(Order(sheet), (std::vector<int>{1, 4, 3, 2, 5}));
}

TEST(SheetSort, BadKeysOrRangesChangeNothing) {
  Sheet sheet = KeySheet({"b", "a"}, CellFormat::Text());
  sheet.SortRows(1, 2, {0, true});
  sheet.SortRows(1, 2, {3, true});
  sheet.SortRows(2, 2, {1, true});
  sheet.SortRows(3, 9, {1, true});
  EXPECT_EQ(Order(sheet), (std::vector<int>{1, 2}));
  sheet.SortRows(-5, 99, {1, true}, SortKey{77, true});  // clipped; the bad second key is dropped
  EXPECT_EQ(Order(sheet), (std::vector<int>{2, 1}));
}

TEST(SheetSort, RowsNeverWrittenTravelToo) {
  // Column 2 was written in row 1 only; its cells of the other rows must still take part.
  Sheet sheet(2, 4);
  for (int r = 1; r <= 4; ++r) sheet.SetNumber(1, r, 5 - r);
  sheet.SetText(2, 1, "first");
  sheet.SortRows(1, 4, {1, true});
  EXPECT_EQ(sheet.DisplayText(2, 4), "first");
  EXPECT_TRUE(sheet.IsEmpty(2, 1));
}

}  // namespace
}  // namespace tavri
