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
      {200, 1, PageCheckKind::Fits, 1},
      {200, 153, PageCheckKind::Fits, 153},
      {200, 154, PageCheckKind::Warn, 154},
      {200, 199, PageCheckKind::Warn, 199},
      {200, 200, PageCheckKind::Exceeds, 200},
      {200, 5000, PageCheckKind::Exceeds, 200},
      {1, 1, PageCheckKind::Exceeds, 1},
      {2, 1, PageCheckKind::Fits, 1},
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

// Lines wider than the printable width: the check counts them and proposes the set-up that holds
// them; Yes takes it, No prints as it stands, Cancel stops. The core measure gives a 10-point
// character 100 twips: Letter portrait holds 108 of them, landscape 144.
TEST_F(PageCheckOnGrid, TellsOfLinesWiderThanThePage) {
  struct Case {
    int chars;  // of the wide lines
    Answer answer;
    bool landscape;  // proposed
    float fontSize;  // proposed; 0 keeps the font
    PageCheckOutcome outcome;
  };
  const std::vector<Case> cases = {
      {120, Answer::Yes, true, 0, PageCheckOutcome::Go},
      {120, Answer::No, true, 0, PageCheckOutcome::Go},
      {120, Answer::Cancel, true, 0, PageCheckOutcome::Stopped},
      {150, Answer::Yes, true, 9.5f, PageCheckOutcome::Go},
  };
  for (const Case& c : cases) {
    FormatReportDoc wide;
    Sheet& g = wide.Load();
    std::vector<std::string> lines(40, std::string(100, 'x'));
    for (int i = 0; i < 40; i += 4) lines[static_cast<size_t>(i)] = std::string(static_cast<size_t>(c.chars), 'w');
    SetReportRows(g, lines);
    g.SetFontSize(Block::Cols(1, 1), 10);
    const float size = 10;

    const PageWidthCheck check = CheckPageWidth(g);
    EXPECT_EQ(check.wideLines, 10);
    EXPECT_EQ(check.lines, 40);
    EXPECT_EQ(check.landscape, c.landscape);
    EXPECT_EQ(check.fontSize, c.fontSize);
    EXPECT_TRUE(check.holds);

    ScriptedUi answers;
    answers.Answer(c.answer).Answer(Answer::OK);
    EXPECT_EQ(RunPageCheck(answers, g, 200), c.outcome) << c.chars;
    ASSERT_GE(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].title, "Lines wider than the page");
    EXPECT_EQ(answers.boxes[0].buttons, MsgButtons::YesNoCancel);
    const std::string setUp = c.fontSize > 0 ? "Landscape with a font size of 9.5" : "Landscape";
    EXPECT_EQ(answers.boxes[0].text,
              "10 of 40 lines are wider than the printable width of the page and would be cut at its right edge.\r\r" +
                  setUp +
                  " would hold them.\r\rPress Yes to print that way, No to print as it stands, Cancel to stop.");
    const bool taken = c.answer == Answer::Yes;
    EXPECT_EQ(g.Print().orientation == PrintOrientation::Landscape, taken) << c.chars;
    EXPECT_EQ(g.Style(1, 5).font.size, taken && c.fontSize > 0 ? c.fontSize : size) << c.chars;
    // Taken, the set-up holds every line: the check finds none wider any more.
    if (taken) {
      EXPECT_EQ(CheckPageWidth(g).wideLines, 0);
    }
  }

  // Too wide for any readable font: printing as it stands stays possible.
  FormatReportDoc huge;
  Sheet& g = huge.Load();
  SetReportRows(g, {std::string(300, 'w'), "short"});
  const PageWidthCheck check = CheckPageWidth(g);
  EXPECT_FALSE(check.holds);
  ScriptedUi ok;
  ok.Answer(Answer::OK).Answer(Answer::OK);
  EXPECT_EQ(RunPageCheck(ok, g, 200), PageCheckOutcome::Go);
  EXPECT_EQ(ok.boxes[0].buttons, MsgButtons::OKCancel);
  EXPECT_NE(ok.boxes[0].text.find("No page set-up holds them"), std::string::npos);
  EXPECT_EQ(g.Print().orientation, PrintOrientation::Portrait);
}

}  // namespace
}  // namespace tavri
