/*
 * Checks how a grid's rows and columns are cut into printed pages, with lengths in twips. A test
 * fills a PaginatorInput through Grid, adjusts margins, headings, breaks or orientation, builds a
 * Paginator from it and reads back geometry and pages. No test sets a paper size, so the expected
 * numbers rest on the default of 12240 by 15840 and, where margins are left unset, on 720 a side.
 * PageTops reduces a page list to first row numbers, so that a whole layout can be compared in one
 * line.
 */
#include "base/paginator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/case_names.h"
namespace tavri {
namespace {

// Rows numbered from 1 with the given heights; one column per width.
PaginatorInput Grid(std::vector<double> heights, std::vector<double> widths = {1000}) {
  PaginatorInput in;
  // Row numbers start at 1 and vector indexes at 0. The begin and end values of a page are
  // indexes, so they differ from the printed numbers by one here, and by more once a row is
  // erased.
  for (size_t i = 0; i < heights.size(); ++i) in.rows.push_back({static_cast<int>(i) + 1, heights[i], false});
  for (size_t i = 0; i < widths.size(); ++i) in.columns.push_back({static_cast<int>(i) + 1, widths[i]});
  return in;
}

// The first grid row of each page.
std::vector<int> PageTops(const Paginator& p) {
  // A page without rows gives 0, which no row from Grid carries, so the Empty case can tell one
  // blank page from no page at all.
  std::vector<int> tops;
  for (const PrintedPage& page : p.pages())
    tops.push_back(page.rowBegin < page.rowEnd ? p.input().rows[static_cast<size_t>(page.rowBegin)].row : 0);
  return tops;
}

TEST(Paginator, UnsetMarginsAreHalfAnInchAndHeaderAndFooterTakeFromTheBody) {
  PaginatorInput in = Grid({240});
  // Only the left margin is set; the other three stay unset and must come out as 720.
  in.margins.left = 310;
  in.headerHeight = 300;
  in.footerHeight = 500;
  Paginator p(in);
  EXPECT_DOUBLE_EQ(p.marginLeft(), 310);
  EXPECT_DOUBLE_EQ(p.marginRight(), 720);
  EXPECT_DOUBLE_EQ(p.marginTop(), 720);
  EXPECT_DOUBLE_EQ(p.marginBottom(), 720);
  PageRect body = p.body();
  EXPECT_DOUBLE_EQ(body.left, 310);
  EXPECT_DOUBLE_EQ(body.top, 720 + 300);
  EXPECT_DOUBLE_EQ(body.width, 12240 - 310 - 720);
  EXPECT_DOUBLE_EQ(body.height, 15840 - 720 - 720 - 300 - 500);
  EXPECT_DOUBLE_EQ(p.header().top, 720);
  // 14620, which is also where the body ends: its top at 1020 plus its height of 13600.
  EXPECT_DOUBLE_EQ(p.footer().top, 15840 - 720 - 500);
  EXPECT_DOUBLE_EQ(p.footer().height, 500);
}

struct RowCase {
  const char* name;
  std::vector<double> heights;
  std::vector<int> breaks;  // rows with a page break before them
  std::vector<int> tops;    // first row of each page
};
TAVRI_CASE_PRINTS_ITS_NAME(RowCase)

class RowPagination : public ::testing::TestWithParam<RowCase> {};

// The body of these pages is 1000 twips high.
TEST_P(RowPagination, RowsNeverSplit) {
  const RowCase& c = GetParam();
  PaginatorInput in = Grid(c.heights);
  // The last margin takes up what the body must not have: 15840 - 720 - 14120 leaves 1000.
  in.margins = {720, 720, 720, static_cast<int>(15840 - 720 - 1000)};
  // Breaks are given as row numbers, hence the step back to an index.
  for (int r : c.breaks) in.rows[static_cast<size_t>(r - 1)].breakBefore = true;
  Paginator p(in);
  EXPECT_EQ(PageTops(p), c.tops);
  EXPECT_EQ(p.pageCount(), static_cast<int>(c.tops.size()));
}

// Traced against the height of 1000: four rows of 250 fill a page exactly and the fifth opens the
// next, while 250 + 250 + 250 + 251 is 1001 and pushes row 4 over. With 400 each and a break
// before row 2, row 1 stands alone, rows 2 and 3 take 800, and row 4 would make 1200. Rows of no
// height still fit on a full page, so only row 4 moves on after 1000 + 0 + 0. A row taller than
// the page is neither split nor dropped.
INSTANTIATE_TEST_SUITE_P(Cases, RowPagination,
                         ::testing::Values(RowCase{"ExactFit", {250, 250, 250, 250, 250}, {}, {1, 5}},
                                           RowCase{"OneTwipOver", {250, 250, 250, 251, 100}, {}, {1, 4}},
                                           RowCase{"TallRowAlone", {200, 1500, 200}, {}, {1, 2, 3}},
                                           RowCase{"BreakBefore", {100, 100, 100, 100}, {3}, {1, 3}},
                                           RowCase{"BreakOnFirstRowIsNoExtraPage", {100, 100}, {1}, {1}},
                                           RowCase{"BreakAndOverflow", {400, 400, 400, 400, 400}, {2}, {1, 2, 4}},
                                           RowCase{"ZeroHeightRowsRide", {1000, 0, 0, 10}, {}, {1, 4}},
                                           RowCase{"Empty", {}, {}, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Paginator, ColumnsThatDoNotFitGoToFurtherPagesOneBandAtATime) {
  // Body 10800 wide: columns 4000 + 4000 fit, the third starts a band, the fourth (11000) is
  // wider than a page and gets a band of its own.
  PaginatorInput in = Grid(std::vector<double>(30, 1000), {4000, 4000, 4000, 11000});
  Paginator p(in);
  // 14400 high: 14 rows a page, so 3 row pages per band; 3 bands.
  ASSERT_EQ(p.pageCount(), 9);
  // Half-open index ranges, so {0, 2} is the first two columns.
  std::vector<std::pair<int, int>> columnsOfPage;
  for (const PrintedPage& page : p.pages()) columnsOfPage.push_back({page.columnBegin, page.columnEnd});
  std::vector<std::pair<int, int>> expected = {{0, 2}, {0, 2}, {0, 2}, {2, 3}, {2, 3}, {2, 3}, {3, 4}, {3, 4}, {3, 4}};
  EXPECT_EQ(columnsOfPage, expected);
  // The row tops start over with each band: the rows of one band are finished before the next band
  // begins.
  EXPECT_EQ(PageTops(p), (std::vector<int>{1, 15, 29, 1, 15, 29, 1, 15, 29}));
  EXPECT_EQ(p.page(4).number, 4);
}

TEST(Paginator, HeadingsRepeatOnEveryPageAndTakeTheirRoom) {
  PaginatorInput in = Grid(std::vector<double>(20, 1000), {5000, 5000});
  in.headingRowHeight = 400;     // 14400 - 400 leaves room for 14 rows
  in.headingColumnWidth = 1000;  // 10800 - 1000 leaves room for one 5000 column
  // 20 rows at 14 a page make 2 row pages, and two columns at one a page make 2 bands, so 4 pages.
  Paginator p(in);
  EXPECT_EQ(p.pageCount(), 4);
  EXPECT_EQ(p.page(1).rowEnd, 14);
  EXPECT_EQ(p.page(1).columnEnd, 1);
}

TEST(Paginator, NextPageTopFollowsTheRowPagesAndIsMinusOneOnTheLast) {
  PaginatorInput in = Grid(std::vector<double>(10, 5000));
  // The remaining rows keep their numbers, so from here on index 3 holds row 5. Page 2 therefore
  // has rows 3 and 5, and the hidden row takes no height.
  in.rows.erase(in.rows.begin() + 3);  // row 4 hidden
  Paginator p(in);
  // 14400 high: two 5000 rows a page: 1-2, 3-5, 6-7, 8-9, 10.
  EXPECT_EQ(p.pageCount(), 5);
  EXPECT_EQ(p.nextPageTop(1), 3);
  EXPECT_EQ(p.nextPageTop(2), 3);
  EXPECT_EQ(p.nextPageTop(3), 6);
  EXPECT_EQ(p.nextPageTop(4), 6);  // not printed: counts with row 5
  EXPECT_EQ(p.nextPageTop(9), 10);
  EXPECT_EQ(p.nextPageTop(10), -1);
  EXPECT_EQ(p.nextPageTop(11), -1);
  // Row 7 is on the third page, 6-7. A row beyond the grid has no page and gives 0.
  EXPECT_EQ(p.pageOf(7, 1), 3);
  EXPECT_EQ(p.pageOf(11, 1), 0);
}

struct FitCase {
  const char* name;
  double totalWidth;  // of the columns, twips
  PageOrientation orientation;
  double scale;
};
TAVRI_CASE_PRINTS_ITS_NAME(FitCase)

class SmartFit : public ::testing::TestWithParam<FitCase> {};

// For 28800 twips of columns portrait would need 10800 / 28800 = 0.375 and landscape 14400 / 28800
// = 0.5, so landscape wins. At 8000 both ways would allow more than 1; the scale is capped there
// and the tie goes to portrait.
TEST_P(SmartFit, ChoosesTheOrientationWithTheLargerScaleAndNeverEnlarges) {
  const FitCase& c = GetParam();
  // Two equal columns make a missing scale visible: at 28800 each is 14400 wide, and unscaled they
  // would need two pages instead of one.
  PaginatorInput in = Grid({100}, {c.totalWidth / 2, c.totalWidth / 2});
  in.smartFit = true;
  in.orientation = PageOrientation::Landscape;  // ignored under smart fit
  Paginator p(in);
  EXPECT_EQ(p.orientation(), c.orientation);
  EXPECT_NEAR(p.scale(), c.scale, 1e-9);
  EXPECT_EQ(p.pageCount(), 1);
}

// Letter with half-inch margins: 10800 across in portrait, 14400 in landscape.
INSTANTIATE_TEST_SUITE_P(Cases, SmartFit,
                         ::testing::Values(FitCase{"FitsBothWaysPortraitWins", 8000, PageOrientation::Portrait, 1.0},
                                           FitCase{"ExactlyPortraitWidth", 10800, PageOrientation::Portrait, 1.0},
                                           FitCase{"FitsOnlyLandscape", 12000, PageOrientation::Landscape, 1.0},
                                           FitCase{"ShrinksInLandscape", 28800, PageOrientation::Landscape, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Paginator, ScaledRowsFillTheLargerPageInContentTwips) {
  // Shrunk to one half in landscape, the 10800-twip high body takes 21600 twips of rows.
  PaginatorInput in = Grid(std::vector<double>(30, 1000), {14400, 14400});
  in.smartFit = true;
  Paginator p(in);
  ASSERT_EQ(p.orientation(), PageOrientation::Landscape);
  // The paper keeps its real size; the scale changes only how much content goes on it. 21 rows of
  // 1000 fit in 21600, which leaves 9 for page 2.
  EXPECT_DOUBLE_EQ(p.paperWidth(), 15840);
  EXPECT_DOUBLE_EQ(p.paperHeight(), 12240);
  EXPECT_EQ(p.page(1).rowEnd, 21);
  EXPECT_EQ(p.pageCount(), 2);
}

TEST(Paginator, FixedLandscapeSwapsThePaperWithoutScaling) {
  // Wider than the 14400 body on purpose of the check: without smart fit the scale stays 1 even
  // when a column does not fit.
  PaginatorInput in = Grid({100}, {20000});
  in.orientation = PageOrientation::Landscape;
  Paginator p(in);
  EXPECT_EQ(p.orientation(), PageOrientation::Landscape);
  EXPECT_DOUBLE_EQ(p.scale(), 1);
  EXPECT_DOUBLE_EQ(p.body().width, 15840 - 1440);
}

}  // namespace
}  // namespace tavri
