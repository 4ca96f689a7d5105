#include "reports/grid_printing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "report_fixture.h"

namespace tavri {
namespace {

class GridPrinting : public ::testing::Test, public ReportFixture {
 protected:
  // The path is what the footer test expects back. The 3 by 3 size leaves room for the block 1, 2,
  // 1, 3 that later tests select, and the text in column 1 gives the facility grid something to
  // print.
  void SetUp() override {
    s.run.ModelPath = "/m/market.bal";
    grids.spfacil1.SetColCount(3);
    grids.spfacil1.SetRowCount(3);
    for (int r = 1; r <= 3; ++r) grids.spfacil1.SetText(1, r, std::to_string(r));
  }
};

// The vocabulary changes the wording of a title: tab 4 says "Curve" under the first set, tab 5
// "Flavor" under the second. Tab 12 yields a single space while tab 0 yields an empty string, so
// the two must not be merged.
TEST(SectionTitle, ByTabInTheVocabularyInForce) {
  const VocabularyWords one = MakeVocabularyWords(1);
  const VocabularyWords two = MakeVocabularyWords(2);
  EXPECT_EQ(SectionTitle(1, one), "Facility Data");
  EXPECT_EQ(SectionTitle(4, one), "Curve Override Data");
  EXPECT_EQ(SectionTitle(5, two), "Flavor Override Data");
  EXPECT_EQ(SectionTitle(11, one), "Customer Survey");
  EXPECT_EQ(SectionTitle(12, one), " ");
  EXPECT_EQ(SectionTitle(15, one), "Forecast Strategies");
  EXPECT_EQ(SectionTitle(0, one), "");
}

TEST_F(GridPrinting, AGridTabPrintsWithItsTitleFooterAndSmartFit) {
  window.ShowTab(kTabFacilities);
  PrintChoice choice;
  choice.copies = 2;
  ui.Printer(choice);
  ReportContext ctx = Context();
  MenuPrint(ctx);
  EXPECT_EQ(ui.printerDialogs[0].selection, SelectionChoice::Off);
  ASSERT_EQ(printer.jobs.size(), 2u);  // once per copy
  const PrintSettings& ps = printer.jobs[0].settings;
  EXPECT_EQ(ps.header.lines.at(0).center.at(0).text, "Facility Data");
  EXPECT_EQ(ps.footer, ModelFooter("/m/market.bal"));
  EXPECT_TRUE(ps.smartFit);
  EXPECT_FALSE(ps.shadows);
  EXPECT_EQ(ps.range, PrintRange::All);
  // Compares addresses: the job must point at the live facility grid.
  EXPECT_EQ(printer.jobs[0].sheet, &grids.spfacil1);
}

TEST_F(GridPrinting, ABlockPrintsWhenChosenAndLandscapeIsKept) {
  window.ShowTab(kTabFacilities);
  // With a block in the session the dialog opens with Selection already chosen; without one, as in
  // the test before, it is Off.
  s.block = SelectedBlock{1, 2, 1, 3};
  PrintChoice choice;
  choice.range = PrintDialogRange::Selection;
  choice.landscape = true;
  ui.Printer(choice);
  ReportContext ctx = Context();
  MenuPrint(ctx);
  EXPECT_EQ(ui.printerDialogs[0].selection, SelectionChoice::Chosen);
  const PrintSettings& ps = printer.jobs[0].settings;
  EXPECT_EQ(ps.range, PrintRange::Block);
  EXPECT_EQ(ps.block, Block::Range(1, 2, 1, 3));
  EXPECT_EQ(ps.orientation, PrintOrientation::Landscape);
  // Smart fit was on for the plain grid print; here, with a block and landscape together, it is
  // off.
  EXPECT_FALSE(ps.smartFit);
}

TEST_F(GridPrinting, PictureTabsPrintTheWindowOneJobPerCopy) {
  window.ShowTab(kTabHeaderInfo);
  s.block = SelectedBlock{1, 2, 1, 3};
  PrintChoice choice;
  choice.copies = 2;
  ui.Printer(choice);
  ReportContext ctx = Context();
  MenuPrint(ctx);
  EXPECT_EQ(ui.printerDialogs[0].selection, SelectionChoice::Off);  // even with a block elsewhere
  ASSERT_EQ(printer.jobs.size(), 2u);
  // A null sheet marks a job that prints the window's picture instead of a grid.
  EXPECT_EQ(printer.jobs[0].sheet, nullptr);
}

TEST_F(GridPrinting, TheSurveyTabPrintsItsGridWhateverHasTheFocus) {
  window.ShowTab(kTabSurvey);
  grids.spcorr.SetRowCount(1);
  grids.spcorr.SetText(1, 1, "5");
  ui.Printer(PrintChoice{});
  ReportContext ctx = Context();
  MenuPrint(ctx);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].sheet, &grids.spcorr);
}

TEST_F(GridPrinting, PrintCommitsFirstAndPrintsNothingWhenTheCommitFails) {
  window.ShowTab(kTabFacilities);
  ReportContext ctx = Context();
  // checkLast plays the commit, and raising AbortFlag is how it reports failure. No printer answer
  // is queued, because MnuFprint must stop before the dialog opens.
  ctx.checkLast = [this] { s.run.AbortFlag = true; };
  MnuFprint(ctx);
  EXPECT_TRUE(ui.printerDialogs.empty());
}

TEST_F(GridPrinting, TheReportTabPrintsThroughItsOwnCommand) {
  window.ShowTab(kTabReport);
  grids.spReport.SetColCount(1);
  grids.spReport.SetRowCount(1);
  grids.spReport.SetText(1, 1, "x");
  ui.Printer(PrintChoice{});
  ReportContext ctx = Context();
  MenuPrint(ctx);
  ASSERT_EQ(printer.jobs.size(), 1u);
  // This left margin tells the report's own print path from the others; the site evaluation, for
  // one, uses 900.
  EXPECT_EQ(printer.jobs[0].settings.marginLeft, 310);
}

TEST_F(GridPrinting, PrintAllInputSkipsEmptyTabs) {
  ui.Printer(PrintChoice{});
  ReportContext ctx = Context();
  MnuFPrintAllInput(ctx);
  // Header Info, facilities, sectors, Project Info; no barriers, overrides, pairs or groups.
  ASSERT_EQ(printer.jobs.size(), 4u);
  EXPECT_EQ(printer.jobs[0].sheet, nullptr);
  EXPECT_EQ(printer.jobs[1].sheet, &grids.spfacil1);
  EXPECT_EQ(printer.jobs[2].sheet, &grids.spsector1);
  EXPECT_EQ(printer.jobs[3].sheet, nullptr);
  // Each section's tab is brought to the front before it prints, and the run ends back on Header
  // Info, hence five entries for four jobs.
  EXPECT_EQ(window.tabs,
            (std::vector<int>{kTabHeaderInfo, kTabFacilities, kTabSectors, kTabProjectInfo, kTabHeaderInfo}));
  EXPECT_EQ(ui.printerDialogs[0].selection, SelectionChoice::Off);
  // Every section goes into the one document, so that a PDF file holds them all.
  ASSERT_EQ(printer.documents.size(), 1u);
  for (const PrintJob& job : printer.jobs) EXPECT_EQ(job.document, 1);
}

// The sections go on one bar that only moves forward, each section a step of it.
TEST_F(GridPrinting, PrintAllInputShowsOneBarOverItsSections) {
  PrintChoice two;
  two.copies = 2;
  ui.Printer(two);
  ReportContext ctx = Context();
  MnuFPrintAllInput(ctx);
  ASSERT_EQ(printer.jobs.size(), 8u);
  // Four sections in two copies make eight steps, and the percentage is cut to a whole number:
  // step 1 is 100 / 8 = 12.5, shown as 12, and step 3 is 37.5, shown as 37. The leading 0 makes
  // nine values.
  EXPECT_EQ(ui.progress, (std::vector<int>{0, 12, 25, 37, 50, 62, 75, 87, 100}));
}

// A section that fails ends the document: nothing after it prints, and the failure is said once.
TEST_F(GridPrinting, PrintAllInputStopsAtAFailedSection) {
  ui.Printer(PrintChoice{});
  printer.fail = true;
  ui.Answer(Answer::OK);
  ReportContext ctx = Context();
  MnuFPrintAllInput(ctx);
  // The failed job itself is recorded, so one job means the first section was tried and no second
  // one followed.
  EXPECT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(ui.TakeTexts().size(), 1u);
}

// Only the first group decides: facility group 2 is filled but group 1 is blank, so that tab is
// passed over, while sector group 1 is filled and its tab comes after Project Info.
TEST_F(GridPrinting, PrintAllInputSkipsFacilityGroupsWhenGroupOneIsBlank) {
  s.model.FacilityGroupDefs[2].set("1");
  s.model.SectorGroupDefs[1].set("1-2");
  ui.Printer(PrintChoice{});
  ReportContext ctx = Context();
  MnuFPrintAllInput(ctx);
  EXPECT_EQ(window.tabs, (std::vector<int>{kTabHeaderInfo, kTabFacilities, kTabSectors, kTabProjectInfo,
                                           kTabSectorGroups, kTabHeaderInfo}));
}

// Every grid prints on the session's one paper, whatever paper the grid itself holds, unless
// another is picked in the dialog, which is then the paper in force.
TEST_F(GridPrinting, AGridPrintsOnThePaperInForceUnlessAnotherIsChosen) {
  const PaperSize letter;
  const PaperSize a4{11906, 16838};
  const PaperSize legal{12240, 20160};
  // One signature for all four commands lets every command meet every paper case. The two tab
  // commands first show their tab, as MenuPrint prints according to the tab in front.
  struct Command {
    const char* name;
    std::function<void(ReportContext&)> run;
  };
  const Command commands[] = {
      {"report tab",
       [this](ReportContext& ctx) {
         window.ShowTab(kTabReport);
         MenuPrint(ctx);
       }},
      {"grid tab",
       [this](ReportContext& ctx) {
         window.ShowTab(kTabFacilities);
         MenuPrint(ctx);
       }},
      {"all input", MnuFPrintAllInput},
      {"site evaluation", CmdPrintSE},
  };
  // inForce is the session's paper beforehand and must be what the dialog offers; answered is what
  // the dialog returns; printed is expected both on the grid jobs and as the session's paper
  // afterwards.
  struct Case {
    PaperSize inForce;
    PaperSize answered;
    PaperSize printed;
  };
  // A 0 by 0 answer means no paper was picked, so letter stays. In the third row letter is
  // offered, A4 is answered, and A4 becomes the session's paper.
  const Case cases[] = {{letter, letter, letter},
                        {letter, PaperSize{0, 0}, letter},
                        {letter, a4, a4},
                        {legal, legal, legal},
                        {legal, letter, letter}};
  grids.spReport.SetColCount(1);
  grids.spReport.SetRowCount(1);
  grids.spReport.SetText(1, 1, "x");
  grids.spSite.SetText(1, 1, "Site");
  for (const Command& command : commands) {
    for (const Case& c : cases) {
      const std::string name = std::string(command.name) + ", answered " + std::to_string(c.answered.height);
      // Gives the grids a paper of their own that four of the five cases do not expect, so a job
      // that took its paper from the grid would fail there.
      for (Sheet* g : {&grids.spReport, &grids.spfacil1, &grids.spsector1, &grids.spSite}) g->Print().paper = legal;
      s.paper = c.inForce;
      // The records pile up over the twenty passes; emptying them makes index 0 and the count of
      // one refer to this pass.
      ui.printerDialogs.clear();
      printer.jobs.clear();
      PrintChoice answer;
      answer.paperWidth = c.answered.width;
      answer.paperHeight = c.answered.height;
      ui.Printer(answer);
      ReportContext ctx = Context();
      command.run(ctx);
      ASSERT_EQ(ui.printerDialogs.size(), 1u) << name;
      EXPECT_EQ((PaperSize{ui.printerDialogs[0].paperWidth, ui.printerDialogs[0].paperHeight}), c.inForce) << name;
      EXPECT_EQ(s.paper, c.printed) << name;
      ASSERT_FALSE(printer.jobs.empty()) << name;
      for (const PrintJob& job : printer.jobs) {
        const PaperSize printed{job.choice.paperWidth, job.choice.paperHeight};
        // The window pictures that Print All Input also sends carry no sheet and are left out of
        // the paper check.
        if (job.sheet) {
          EXPECT_EQ(printed, c.printed) << name;
        }
      }
    }
  }
}

TEST_F(GridPrinting, SiteTabPrint) {
  grids.spSite.SetText(1, 1, "Site");
  ui.Printer(PrintChoice{});
  ReportContext ctx = Context();
  CmdPrintSE(ctx);
  const PrintSettings& ps = printer.jobs.at(0).settings;
  EXPECT_EQ(ps.marginLeft, 900);
  EXPECT_TRUE(ps.color);
  // One check covers four settings: it holds only if all of them are off.
  EXPECT_FALSE(ps.colHeaders || ps.rowHeaders || ps.gridLines || ps.border);
  EXPECT_TRUE(ps.footer.lines.at(0).left.empty());
  EXPECT_EQ(ps.footer.lines.at(0).right.at(0).field, HeaderFooterRun::Field::PageNumber);

  // The second run fails on purpose. Its message must be box 0, which also shows that the first
  // run raised none; the printer's own error text follows the \r.
  printer.fail = true;
  ui.Printer(PrintChoice{}).Answer(Answer::OK);
  CmdPrintSE(ctx);
  EXPECT_EQ(ui.boxes.at(0).text, " Print site evaluation- Error # 482 was generated by Tavri\rPrinter error");
  EXPECT_EQ(ui.boxes.at(0).title, "Error in cmdPrintSE_Click ");
}

}  // namespace
}  // namespace tavri
