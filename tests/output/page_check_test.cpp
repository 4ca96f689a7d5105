#include "output/page_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet_pages.h"
#include "output/format_report.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// A report of `pages` pages of ten rows each.
std::function<int(int)> Pages(int pages) {
  return [pages](int row) {
    const int page = (row - 1) / 10 + 1;
    return page >= pages ? -1 : page * 10 + 1;
  };
}

TEST(PageCheck, CountsUpToTheLimit) {
  struct Case {
    int max;
    int pages;
    PageCheckKind kind;
    int counted;
  };
  const std::vector<Case> cases = {
      {200, 1, PageCheckKind::Fits, 1},      {200, 153, PageCheckKind::Fits, 153},
      {200, 154, PageCheckKind::Warn, 154},  {200, 199, PageCheckKind::Warn, 199},
      {200, 200, PageCheckKind::Exceeds, 200}, {200, 5000, PageCheckKind::Exceeds, 200},
      {1, 1, PageCheckKind::Exceeds, 1},     {2, 1, PageCheckKind::Fits, 1},
      // Beyond 16-bit row numbers the count goes on.
      {32000, 4000, PageCheckKind::Fits, 4000},
  };
  for (const Case& c : cases) {
    const PageCount got = CountReportPages(c.max, Pages(c.pages));
    EXPECT_EQ(got.kind, c.kind) << c.max << " " << c.pages;
    EXPECT_EQ(got.pages, c.counted) << c.max << " " << c.pages;
  }
}

TEST(PageCheck, MessagesAsTheUserSeesThem) {
  EXPECT_EQ(PageLimitText(200),
            "The report exceeds the current max of 200 pages.  This maximum can be chaged on the Header Info folder.");
  EXPECT_EQ(PageWarningText(154, 200),
            "WARNING - There are already 154 pages.  The maximum (set 1n the Header Info folder) is 200.  If you "
            "would like to raise the maximum press Cancel.  If the page max is OK press OK.");
}

// A Format Report grid of 200 rows 240 twips high: Letter paper less two 720-twip margins holds
// 60 of them a page, so 4 pages.
struct PageCheckOnGrid : ::testing::Test {
  PageCheckOnGrid() {
    Sheet& g = doc.Load();
    std::vector<std::string> lines(200, "line");
    SetReportRows(g, lines);
    for (int r = 1; r <= 200; ++r) g.SetRowHeight(r, 240);
  }
  FormatReportDoc doc;
  ScriptedUi ui;
};

TEST_F(PageCheckOnGrid, CountsThePagesTheSheetPrints) {
  const SheetPages pages(doc.spFormat);
  ASSERT_EQ(pages.pageCount(), 4);
  EXPECT_EQ(pages.nextPageTop(1), 61);
  const PageCount count = CountReportPages(200, [&pages](int row) { return pages.nextPageTop(row); });
  EXPECT_EQ(count.pages, pages.pageCount());
  // A page break and a taller row move the pages as the printout moves them.
  doc.spFormat.SetPageBreakBefore(30, true);
  doc.spFormat.SetRowHeight(2, 14400);
  const SheetPages moved(doc.spFormat);
  EXPECT_EQ(CountReportPages(200, [&moved](int row) { return moved.nextPageTop(row); }).pages, moved.pageCount());
  EXPECT_GT(moved.pageCount(), 4);
}

TEST_F(PageCheckOnGrid, FitsWithTheAdvice) {
  ui.Answer(Answer::OK);
  EXPECT_EQ(RunPageCheck(ui, doc.spFormat, 200), PageCheckOutcome::Go);
  EXPECT_EQ(ui.TakeTexts(), (std::vector<std::string>{std::string(kPageBreakAdvice)}));
}

TEST_F(PageCheckOnGrid, WarnsAboveTheLimitOverOnePointThree) {
  // 4 pages x 1.3 = 5.2: above 5, not above 6.
  ui.Answer(Answer::OK).Answer(Answer::OK);
  EXPECT_EQ(RunPageCheck(ui, doc.spFormat, 5), PageCheckOutcome::Go);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, PageWarningText(4, 5));
  EXPECT_EQ(ui.boxes[0].title, "Press Cancel to reset maximum number of pages");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OKCancel);
  EXPECT_EQ(ui.boxes[1].text, kPageBreakAdvice);

  ScriptedUi cancel;
  cancel.Answer(Answer::Cancel);
  EXPECT_EQ(RunPageCheck(cancel, doc.spFormat, 5), PageCheckOutcome::Cancelled);
  EXPECT_EQ(cancel.boxes.size(), 1u);

  ScriptedUi quiet;
  quiet.Answer(Answer::OK);
  EXPECT_EQ(RunPageCheck(quiet, doc.spFormat, 6), PageCheckOutcome::Go);
  EXPECT_EQ(quiet.TakeTexts(), (std::vector<std::string>{std::string(kPageBreakAdvice)}));
}

TEST_F(PageCheckOnGrid, RefusesAReportOfTheLimitOrMore) {
  for (int max : {4, 3}) {
    ScriptedUi refuse;
    refuse.Answer(Answer::OK);
    EXPECT_EQ(RunPageCheck(refuse, doc.spFormat, max), PageCheckOutcome::Exceeded);
    EXPECT_EQ(refuse.TakeTexts(), (std::vector<std::string>{PageLimitText(max)}));
  }
}

}  // namespace
}  // namespace tavri
