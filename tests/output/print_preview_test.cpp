#include "output/print_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet_pages.h"
#include "output/format_report.h"
#include "output/output_state.h"
#include "support/recording_canvas.h"
#include "reports/report_context.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// What SetPreviewZoom asked of the preview, in order.
class RecordingPreview : public PreviewControl {
 public:
  // The view is recorded as its enumerator's number, so the expected texts such as "view 2" depend
  // on the numeric values of PreviewView and change if it is reordered.
  void SetViewKind(PreviewView view) override { calls.push_back("view " + std::to_string(static_cast<int>(view))); }
  void SetZoomPercent(int percent) override { calls.push_back("percent " + std::to_string(percent)); }
  void SetPagesAcross(int across) override { calls.push_back("across " + std::to_string(across)); }
  void SetPagesDown(int down) override { calls.push_back("down " + std::to_string(down)); }
  std::vector<std::string> calls;
};

// Stands for the printer and keeps a copy of what each print was given. The copy matters because
// PrintSpread puts the grid's range back before it returns, so the range in force during the print
// can be seen only here.
class Printer : public ReportPrinter {
 public:
  bool PrintSheet(const Sheet& sheet, const PrintChoice& target) override {
    settings.push_back(sheet.Print());
    targets.push_back(target);
    // Pages are laid out on the target's paper, not the sheet's own, so the recorded page list
    // shows which paper the PrintChoice carried.
    SheetPages pages(sheet, PaperSize{target.paperWidth, target.paperHeight});
    printed.push_back(pages.PagesToPrint());
    return !fail;
  }
  bool PrintWindowPicture(const PrintChoice&) override { return false; }
  std::vector<PrintSettings> settings;
  std::vector<PrintChoice> targets;
  std::vector<std::vector<int>> printed;
  // Set to true, the print is still recorded before PrintSheet reports failure.
  bool fail = false;
};

// Comparing whole call lists pins the order as well as the values: the view comes first, then the
// percent, or the pages across and then down.
TEST(PreviewZoom, EachChoiceSetsTheViewInTheControlsOrder) {
  struct Case {
    int index;
    std::vector<std::string> calls;
    int onScreen;
  };
  // Indexes 0 to 6 set a percent, 7 to 9 a view alone, and 10 to 13 a grid of pages whose count on
  // screen is across times down, as 3 x 2 = 6 for index 13. An index outside the list, -1 or 14,
  // makes no call and counts as one page on screen.
  const std::vector<Case> cases{
      {0, {"view 2", "percent 200"}, 1},
      {1, {"view 2", "percent 150"}, 1},
      {2, {"view 2", "percent 100"}, 1},
      {3, {"view 2", "percent 75"}, 1},
      {4, {"view 2", "percent 50"}, 1},
      {5, {"view 2", "percent 25"}, 1},
      {6, {"view 2", "percent 10"}, 1},
      {7, {"view 3"}, 1},
      {8, {"view 4"}, 1},
      {9, {"view 0"}, 1},
      {10, {"view 5", "across 2", "down 1"}, 2},
      {11, {"view 5", "across 3", "down 1"}, 3},
      {12, {"view 5", "across 2", "down 2"}, 4},
      {13, {"view 5", "across 3", "down 2"}, 6},
      {-1, {}, 1},
      {14, {}, 1},
  };
  for (const Case& c : cases) {
    RecordingPreview preview;
    SetPreviewZoom(preview, c.index);
    EXPECT_EQ(preview.calls, c.calls) << c.index;
    EXPECT_EQ(PagesOnScreen(c.index), c.onScreen) << c.index;
  }
  const std::vector<std::string_view> texts{"200%",      "150%",        "100%",       "75%",         "50%",
                                            "25%",       "10%",         "Page Width", "Page Height", "Whole Page",
                                            "Two Pages", "Three Pages", "Four Pages", "Six Pages"};
  // An ASSERT, because the loop below indexes kPreviewZooms by the size of texts.
  ASSERT_EQ(texts.size(), kPreviewZooms.size());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(kPreviewZooms[i].text, texts[i]);
  EXPECT_EQ(OutputState{}.PreviewZoomIndex, 0);  // 200 % at program start
}

TEST(PreviewPager, NextAndPreviousStepByThePagesOnScreen) {
  struct Case {
    const char* name;
    int pages;
    int onScreen;
    std::vector<int> nextPages;  // the page after each Next while Next is enabled
  };
  // Nine pages by three go 1, 4, 7, and then 7 to 9 are on screen. With six on screen and three
  // pages, 1 + 6 would pass the end, so Next lands on the last page, 3.
  const std::vector<Case> cases{
      {"two pages of five", 5, 2, {3}},
      {"three pages of nine", 9, 3, {4, 7}},
      {"one page of four", 4, 1, {2, 3, 4}},
      {"six pages of three", 3, 6, {3}},
  };
  for (const Case& c : cases) {
    PreviewPager pager;
    pager.Open(c.pages, c.onScreen);
    EXPECT_FALSE(pager.previousEnabled) << c.name;
    std::vector<int> seen;
    // The bound of 20 ends the loop if Next never becomes disabled, so the test fails on the
    // comparison below instead of hanging.
    while (pager.nextEnabled && seen.size() < 20) {
      pager.Next();
      seen.push_back(pager.page);
      EXPECT_TRUE(pager.previousEnabled) << c.name;
    }
    EXPECT_EQ(seen, c.nextPages) << c.name;
    while (pager.previousEnabled) pager.Previous();
    // Stepping back is cut off at the first page: from page 3 with six on screen, 3 - 6 would be
    // -3.
    EXPECT_EQ(pager.page, 1) << c.name;
    EXPECT_TRUE(pager.nextEnabled) << c.name;
  }

  PreviewPager one;
  one.Open(1, 1);
  EXPECT_FALSE(one.nextEnabled);
  EXPECT_FALSE(one.previousEnabled);
  EXPECT_EQ(one.PageText(), "Page 1 of 1");

  // Previous after the pages on screen grew stops at page 1; a shorter report keeps the page in it.
  PreviewPager p;
  p.Open(9, 1);
  p.Next();
  p.Next();
  // The page is 3 by now, and six pages on screen make the next Previous step larger than the
  // pages before it.
  p.Repaginate(9, 6);
  p.Previous();
  EXPECT_EQ(p.page, 1);
  EXPECT_FALSE(p.previousEnabled);
  p.Next();
  // Six pages on from page 1 lies past the new end, so the page is pulled back to 2. As that is
  // the last page, Next goes off while Previous stays on.
  p.Repaginate(2, 1);
  EXPECT_EQ(p.PageText(), "Page 2 of 2");
  EXPECT_FALSE(p.nextEnabled);
  EXPECT_TRUE(p.previousEnabled);
}

TEST(PageSetup, LoadShowsInchesOrientationAndThreePages) {
  PrintSettings s = FormatPrintSettings();
  PageSetupValues v = PageSetupOnLoad(s);
  // The texts stand in the order left, right, top, bottom, which the differing values further down
  // confirm.
  EXPECT_EQ(v.margins, (std::array<std::string, 4>{"0.50", "0.50", "0.50", "0.50"}));  // unset prints as 720
  EXPECT_FALSE(v.landscape);
  EXPECT_EQ(v.zoomIndex, 11);

  s.marginLeft = 1440;
  // A margin of zero is a real setting and shows as 0.00, unlike an unset one, which shows as
  // 0.50.
  s.marginRight = 0;
  s.marginTop = 1080;
  // 2000 / 1440 = 1.388..., shown rounded to two places as 1.39.
  s.marginBottom = 2000;
  s.orientation = PrintOrientation::Landscape;
  v = PageSetupOnLoad(s);
  EXPECT_EQ(v.margins, (std::array<std::string, 4>{"1.00", "0.00", "0.75", "1.39"}));
  EXPECT_TRUE(v.landscape);
  // Default orientation shows as not landscape.
  s.orientation = PrintOrientation::Default;
  EXPECT_FALSE(PageSetupOnLoad(s).landscape);
}

TEST(PageSetup, OkSetsMarginsOrientationAndZoom) {
  PrintSettings s = FormatPrintSettings();
  OutputState state;
  RecordingPreview preview;
  PageSetupValues v;
  v.margins = {"0.50", "0.50", "1.00", "0.75"};
  v.landscape = true;
  // zoomIndex was left at its initial value, which is why three pages across is expected below
  // without being chosen here.
  PageSetupOK(v, s, state, &preview);
  EXPECT_EQ(s.marginLeft, 720);
  EXPECT_EQ(s.marginRight, 720);
  EXPECT_EQ(s.marginTop, 1440);
  EXPECT_EQ(s.marginBottom, 1080);
  EXPECT_EQ(s.orientation, PrintOrientation::Landscape);
  EXPECT_EQ(state.PreviewZoomIndex, 11);
  EXPECT_EQ(preview.calls, (std::vector<std::string>{"view 5", "across 3", "down 1"}));

  // A box without a complete number keeps its margin; no preview open is no failure.
  v.margins = {" .  ", "", "9.99", "x.5"};
  v.landscape = false;
  v.zoomIndex = 4;
  // Without a preview the zoom index must still reach the state, so that it is there for later
  // use.
  PageSetupOK(v, s, state, nullptr);
  EXPECT_EQ(s.marginLeft, 720);
  EXPECT_EQ(s.marginRight, 720);
  // 9.99 x 1440 = 14385.6, rounded to the nearest twip.
  EXPECT_EQ(s.marginTop, 14386);
  EXPECT_EQ(s.marginBottom, 1080);
  EXPECT_EQ(s.orientation, PrintOrientation::Portrait);
  EXPECT_EQ(state.PreviewZoomIndex, 4);
}

TEST(PageSetup, MarginTexts) {
  struct Case {
    const char* text;
    std::optional<int> twips;
  };
  // No value and zero are different results: "0.00" is a valid margin of 0 twips, while a text
  // that is refused gives nullopt, which lets PageSetupOK keep the old margin.
  const std::vector<Case> cases{{"0.50", 720},        {"1.00", 1440},       {"0.75", 1080},         {"0.00", 0},
                                {"1.5", 2160},        {"9.99", 14386},      {"", std::nullopt},     {".", std::nullopt},
                                {"-1", std::nullopt}, {"12", std::nullopt}, {"1.2.3", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(MarginTwips(c.text), c.twips) << c.text;
}

// Margins that fit their boxes may still leave no page: each pair must leave an inch of the
// paper, turned for landscape.
TEST(PageSetup, MarginPairsMustLeaveAnInchOfThePage) {
  struct Case {
    std::array<std::string, 4> margins;
    bool landscape;
    // Index into margins of the box being checked. It selects the pair: 0 and 1 check left with
    // right, 2 and 3 check top with bottom.
    int box;
    std::string refusal;
  };
  // Shared by two cases, since either box of a pair must give the same text.
  const std::string across =
      "Left 9.99 and right 9.99 leave less than an inch of the 8.50 inch page: together the "
      "two margins must be 7.50 or less";
  // The limit is the paper's side less one inch and is itself allowed: on 8.50 inches, 3.75 + 3.75
  // = 7.50 passes and 3.76 + 3.75 = 7.51 is refused. Landscape swaps the sides, so left and right
  // may then reach 10.00 while top and bottom stop at 7.50. Only the checked box's pair counts:
  // 1.20 + 9.99 is too much for top and bottom, yet box 0 gets no refusal.
  const std::vector<Case> cases{
      {{"0.50", "0.50", "1.20", "9.99"},
       false,
       3,
       "Top 1.20 and bottom 9.99 leave less than an inch of the 11.00 inch page: together the two margins must be "
       "10.00 or less"},
      {{"0.50", "0.50", "1.20", "9.99"}, false, 0, ""},
      {{"9.99", "9.99", "0.50", "0.50"}, false, 1, across},
      {{"9.99", "9.99", "0.50", "0.50"}, false, 0, across},
      {{"3.75", "3.75", "5.00", "5.00"}, false, 0, ""},
      {{"3.76", "3.75", "5.00", "5.00"},
       false,
       0,
       "Left 3.76 and right 3.75 leave less than an inch of the 8.50 inch page: together the two margins must be "
       "7.50 or less"},
      {{"5.00", "5.00", "3.75", "3.75"}, true, 0, ""},
      {{"3.75", "3.75", "5.00", "5.00"},
       true,
       2,
       "Top 5.00 and bottom 5.00 leave less than an inch of the 8.50 inch page: together the two margins must be "
       "7.50 or less"},
      // A box that holds no number is its own rule's to refuse.
      {{"", "9.99", "0.50", "0.50"}, false, 1, ""},
  };
  for (const Case& c : cases) {
    PageSetupValues v;
    v.margins = c.margins;
    v.landscape = c.landscape;
    EXPECT_EQ(MarginPairRefusal(v, c.box, PaperSize{}), c.refusal) << c.margins[0] << " " << c.box;
  }
}

TEST(PrintDialog, LoadTakesTheGridsChecksAndAlwaysColour) {
  PrintSettings s = FormatPrintSettings();
  s.gridLines = true;
  // Colour is off in the grid but must still load as checked, whereas the other checks follow the
  // grid.
  s.color = false;
  s.usedRangeOnly = true;
  PrintDlgValues v = PrintDlgOnLoad(s);
  EXPECT_FALSE(v.colHeaders);
  EXPECT_FALSE(v.rowHeaders);
  EXPECT_TRUE(v.gridLines);
  EXPECT_FALSE(v.border);
  EXPECT_TRUE(v.dataCellsOnly);
  EXPECT_TRUE(v.color);
  EXPECT_FALSE(v.shadows);
  EXPECT_EQ(v.range, PrintRange::All);
  EXPECT_EQ(v.firstPage, "1");

  // A text that is not a whole number of at least 1 falls back to "1". So does 40000, while 32767
  // is still kept.
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"2", "2"}, {"32767", "32767"}, {"", "1"}, {"a", "1"}, {"0", "1"}, {"-3", "1"}, {"40000", "1"}, {"2x", "1"}})
    EXPECT_EQ(PageBoxText(in), out) << in;
}

// A grid of 300 numbered lines, long enough for the page ranges the tests below ask for, with the
// user, printer and state that a print needs.
struct PrintFixture {
  PrintFixture() {
    SetUpFormatGrid(grid);
    std::vector<std::string> lines;
    for (int i = 1; i <= 300; ++i) lines.push_back("line " + std::to_string(i));
    SetReportRows(grid, lines);
  }
  // Dereferencing without a check relies on the last argument, true for an installed printer:
  // PrintTarget then answers with the default printer and asks nothing.
  PrintChoice Target() { return *PrintTarget(ui, state, PaperSize{}, true); }
  Sheet grid;
  ScriptedUi ui;
  Printer printer;
  OutputState state;
};

// The checks are meant to stay in the grid after the print, so the next dialog shows them again,
// but the range is for one print and must return to All.
TEST(PrintSpread, CopiesChecksAndRangeThenPutsTheRangeBack) {
  PrintFixture f;
  const int pages = SheetPages(f.grid).pageCount();
  ASSERT_GE(pages, 5);
  PrintDlgValues v;
  v.gridLines = true;
  v.shadows = true;
  v.color = false;
  v.range = PrintRange::Pages;
  v.firstPage = "2";
  v.lastPage = "3";
  EXPECT_TRUE(PrintSpread(f.grid, v, f.Target(), f.ui, f.printer));
  ASSERT_EQ(f.printer.settings.size(), 1u);
  // Refers into the vector, so it may be used only until the next print adds an entry.
  const PrintSettings& used = f.printer.settings[0];
  EXPECT_TRUE(used.gridLines);
  EXPECT_TRUE(used.shadows);
  EXPECT_FALSE(used.color);
  EXPECT_FALSE(used.colHeaders);
  EXPECT_EQ(used.range, PrintRange::Pages);
  EXPECT_EQ(f.printer.printed[0], (std::vector<int>{2, 3}));
  EXPECT_EQ(f.grid.Print().range, PrintRange::All);
  EXPECT_TRUE(f.grid.Print().gridLines);  // the next dialog shows it checked again
  EXPECT_TRUE(PrintDlgOnLoad(f.grid.Print()).gridLines);
  // A depth of zero shows that each busy state begun during the print was also ended.
  EXPECT_EQ(f.ui.BusyDepth(), 0);
  EXPECT_TRUE(f.ui.boxes.empty());

  // A range past the last page prints the pages that exist.
  v.firstPage = std::to_string(pages);
  v.lastPage = "900";
  PrintSpread(f.grid, v, f.Target(), f.ui, f.printer);
  EXPECT_EQ(f.printer.printed[1], (std::vector<int>{pages}));

  // Selected cells: the selected block; the current page: the active cell's.
  f.grid.AddSelection(Block::Range(1, 120, 1, 100));
  v.range = PrintRange::Block;
  PrintSpread(f.grid, v, f.Target(), f.ui, f.printer);
  EXPECT_EQ(f.printer.settings[2].range, PrintRange::Block);
  EXPECT_EQ(f.printer.settings[2].block, Block::Range(1, 100, 1, 120));
  // Row 299 of 300 lies on the last page, so the current page to print is the number held in
  // pages.
  f.grid.SetActiveCell(1, 299);
  v.range = PrintRange::CurrentPage;
  PrintSpread(f.grid, v, f.Target(), f.ui, f.printer);
  EXPECT_EQ(f.printer.printed[3], (std::vector<int>{pages}));
  EXPECT_EQ(f.grid.Print().range, PrintRange::All);
}

TEST(PrintSpread, AFailedPrintShowsPrinterError) {
  PrintFixture f;
  f.printer.fail = true;
  f.ui.Answer(Answer::OK);
  PrintDlgValues v;
  // A range other than All is needed here: otherwise the check at the end could not show that the
  // range is put back after a failure too.
  v.range = PrintRange::Pages;
  EXPECT_FALSE(PrintSpread(f.grid, v, f.Target(), f.ui, f.printer));
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].text, " frmPrintDlg PrintSpread - Error # 482 was generated by Tavri\rPrinter error");
  EXPECT_EQ(f.ui.boxes[0].title, "Error");
  EXPECT_EQ(f.grid.Print().range, PrintRange::All);
  EXPECT_EQ(f.ui.BusyDepth(), 0);
}

// Printer Setup opens on the document's orientation; OK without a change keeps it, a change made
// there is kept.
TEST(PrintTarget, PrinterSetupKeepsTheOrientationUnlessChanged) {
  struct Case {
    PrintOrientation before;
    bool landscapeChosen;
    PrintOrientation after;
  };
  // Default opens the dialog as not landscape, so an answer of not landscape is no change and
  // Default survives rather than becoming Portrait. Only an answer that differs from what the
  // dialog opened with is written back.
  const Case cases[] = {
      {PrintOrientation::Landscape, true, PrintOrientation::Landscape},
      {PrintOrientation::Portrait, false, PrintOrientation::Portrait},
      {PrintOrientation::Default, false, PrintOrientation::Default},
      {PrintOrientation::Portrait, true, PrintOrientation::Landscape},
      {PrintOrientation::Landscape, false, PrintOrientation::Portrait},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    OutputState state;
    PaperSize paper;
    PrintOrientation orientation = c.before;
    PrintChoice chosen;
    chosen.landscape = c.landscapeChosen;
    ui.Printer(chosen);
    PrinterSetup(ui, state, paper, orientation);
    ASSERT_EQ(ui.printerDialogs.size(), 1u);
    EXPECT_EQ(ui.printerDialogs[0].landscape, c.before == PrintOrientation::Landscape);
    EXPECT_EQ(orientation, c.after);
  }
}

// The printer dialog opens on the report's paper, Printer Setup's and the one asked per print
// without a printer; OK without a change prints the pages the preview showed, a paper chosen
// there is the print's.
TEST(PrintTarget, ThePrintKeepsTheReportsPaperUnlessChangedInTheDialog) {
  const PaperSize letter;
  const PaperSize a4{11906, 16838};
  {
    PrintFixture f;
    // The page counts must differ between the two papers, or the comparisons below would pass
    // whichever paper was printed.
    ASSERT_NE(SheetPages(f.grid, letter).pageCount(), SheetPages(f.grid, a4).pageCount());
  }
  struct Case {
    const char* name;
    bool printerSetup;  // else no printer installed: the dialog is asked for the print
    PaperSize answered;
    PaperSize printed;
  };
  const Case cases[] = {
      {"Printer Setup left on Letter", true, letter, letter},
      {"Printer Setup without a paper", true, PaperSize{0, 0}, letter},
      {"A4 chosen in Printer Setup", true, a4, a4},
      {"print dialog left on Letter", false, letter, letter},
      {"print dialog without a paper", false, PaperSize{0, 0}, letter},
      {"A4 chosen in the print dialog", false, a4, a4},
  };
  for (const Case& c : cases) {
    PrintFixture f;
    // A reference to the grid's own paper, so what PrinterSetup writes is seen by PrintTarget and
    // by the grid alike.
    PaperSize& paper = f.grid.Print().paper;  // the report's, Letter as a report starts
    // Counted before a dialog can change the paper.
    const int previewed = FormatReportPages(f.grid).pageCount();
    PrintChoice answer;
    answer.outputFile = "/tmp/report.pdf";
    answer.paperWidth = c.answered.width;
    answer.paperHeight = c.answered.height;
    f.ui.Printer(answer);
    if (c.printerSetup) {
      PrinterSetup(f.ui, f.state, paper, f.grid.Print().orientation);
      EXPECT_EQ(paper, c.printed) << c.name;
    }
    // Called as if no printer were installed. After PrinterSetup the stored choice answers and no
    // second dialog opens; otherwise PrintTarget asks now. Either way the single queued answer is
    // used once, hence exactly one dialog below.
    std::optional<PrintChoice> target = PrintTarget(f.ui, f.state, paper, false);
    ASSERT_TRUE(target) << c.name;
    ASSERT_EQ(f.ui.printerDialogs.size(), 1u) << c.name;
    // Holds for the A4 cases too, because the dialog opens before its answer is applied.
    EXPECT_EQ(f.ui.printerDialogs[0].paperWidth, letter.width) << c.name;
    EXPECT_EQ(f.ui.printerDialogs[0].paperHeight, letter.height) << c.name;
    ASSERT_TRUE(PrintSpread(f.grid, PrintDlgValues{}, *target, f.ui, f.printer)) << c.name;
    const int printed = static_cast<int>(f.printer.printed.at(0).size());
    EXPECT_EQ(printed, SheetPages(f.grid, c.printed).pageCount()) << c.name;
    if (c.printed == letter) {
      EXPECT_EQ(printed, previewed) << c.name;
    }
  }
}

TEST(PrintTarget, PrinterSetupChoosesPrinterAndPaper) {
  ScriptedUi ui;
  OutputState state;
  PaperSize paper;
  // Until Printer Setup, the default printer on the document's paper.
  std::optional<PrintChoice> t = PrintTarget(ui, state, paper, true);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->printerName.empty());
  // 11 inches x 1440 = 15840, the height of Letter.
  EXPECT_EQ(t->paperHeight, 15840);
  // Cancel changes nothing.
  PrintOrientation orientation = PrintOrientation::Default;
  ui.Printer(std::nullopt);
  PrinterSetup(ui, state, paper, orientation);
  // With printerChosen still false, a later print goes on using the default printer, or asks when
  // there is none.
  EXPECT_FALSE(state.printerChosen);
  PrintChoice a4;
  a4.printerName = "Office";
  a4.paperWidth = 11906;
  a4.paperHeight = 16838;
  a4.copies = 3;
  ui.Printer(a4);
  PrinterSetup(ui, state, paper, orientation);
  EXPECT_EQ(paper.width, 11906);
  EXPECT_EQ(orientation, PrintOrientation::Default);
  t = PrintTarget(ui, state, paper, false);  // chosen: no question even without a printer
  ASSERT_TRUE(t);
  EXPECT_EQ(t->printerName, "Office");
  // The three copies entered in Printer Setup do not carry over to the print.
  EXPECT_EQ(t->copies, 1);
  EXPECT_EQ(t->paperHeight, 16838);

  // No printer installed and none chosen: asked each print, Cancel prints nothing.
  OutputState fresh;
  ui.Printer(std::nullopt);
  // No target is the sign that the user cancelled, so a caller must test the result before using
  // it.
  EXPECT_FALSE(PrintTarget(ui, fresh, PaperSize{}, false));
  PrintChoice pdf;
  pdf.outputFile = "/tmp/x.pdf";
  // Only the width is set in this answer. In the test above, where both sides are given as A4, the
  // dialog's paper is taken.
  pdf.paperWidth = 11906;
  ui.Printer(pdf);
  t = PrintTarget(ui, fresh, PaperSize{}, false);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->outputFile, "/tmp/x.pdf");
  EXPECT_EQ(t->paperWidth, 12240);  // the document's paper, not the dialog's
  // An answer given for one print is not stored as the chosen printer, so the next print asks
  // again.
  EXPECT_FALSE(fresh.printerChosen);
}

}  // namespace
}  // namespace tavri
