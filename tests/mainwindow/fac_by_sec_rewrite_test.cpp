// The facility-by-sector table on show rebuilt by Calculate > Market and Calculate > Image, with
// the rewrite looked up in the report table as the window does it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/sheet.h"
#include "base/worker_pool.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/calc_commands.h"
#include "reports/fac_by_sec_rewrite.h"
#include "reports/nbhd_selection.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "session/session.h"
#include "support/hand_market.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// The Report tab in front unless a test puts another there: the table is rewritten at once.
struct Window : ReportWindow {
  // Only records the request, so a command that tries to bring a tab forward leaves its number in
  // `tabs`. The tests that expect an in-place rewrite check that the list is still empty.
  void ShowTab(int tab) override { tabs.push_back(tab); }
  // `front` counts only until the first ShowTab; after that the last recorded tab wins and
  // changing `front` has no effect.
  int ShownTab() const override { return tabs.empty() ? front : tabs.back(); }
  int front = kTabReport;
  void SetReDoVisible(bool visible) override { reDo = visible; }
  std::vector<int> tabs;
  // Starts true so that a false after the command shows that the command itself cleared it.
  bool reDo = true;
};

struct NoPrinter : ReportPrinter {
  bool PrintSheet(const Sheet&, const PrintChoice&) override { return false; }
  bool PrintWindowPicture(const PrintChoice&) override { return false; }
};

// The hand market with facility group 1 = keys 1-2 and sector group 1 = keys 1-2, chosen in the
// neighbourhood dialog.
struct FacBySecRewrite : ::testing::Test {
  // The grids are loaded while grid events have not yet been switched on here, and the group
  // definitions and counts are in place before the report is produced, because "SG1" and "FG1"
  // refer to them.
  FacBySecRewrite() {
    BuildHandMarket(s);
    s.run.ModelLoaded = true;
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    s.run.GridEventsOn = true;
    s.model.FacilityGroupDefs[1].set("1-2");
    s.model.SectorGroupDefs[1].set("1-2");
    s.model.Header.FacilityGroupCount = 1;
    s.model.Header.SectorGroupCount = 1;
    // Five weights of 20 add up to 100.
    for (size_t k = 1; k <= 5; ++k) s.model.Header.IpaWeights[k] = 20;
    // This leaves the selection in the session that the later rewrites start from. EXPECT is used
    // because googletest's ASSERT macros cannot return from a constructor.
    EXPECT_EQ(ProduceNbhdReport(s, ui, "SG1", "FG1"), NbhdProduce::Close);
  }

  // Builds a new context for each command. The callbacks capture `this`, so they see the fixture's
  // state at the time they are called, not when the context was made.
  CalcCommandContext Ctx() {
    return CalcCommandContext{
        s,
        ui,
        pool,
        grids,
        window,
        {},
        {},
        [this] {
          // Counts the calls and reports false. A rewrite in place must not come this way, so the
          // tests check that the count stays 0.
          ++dialogs;
          return false;
        },
        [this](std::string_view code) -> std::function<void()> {
          // The `tavri::` is needed: inside this fixture the plain name means the fixture struct
          // itself.
          const tavri::FacBySecRewrite rewrite = FindFacBySecRewrite(code);
          // A code without a rewrite gives an empty function, so the caller can test for it before
          // calling.
          if (!rewrite) return {};
          return [this, rewrite] {
            // The report context is made when the rewrite runs, not when it is looked up;
            // `rewrite` is captured by value because the local is gone by then.
            ReportContext ctx{s, ui, pool, grids, window, printer, {}, {}};
            rewrite(ctx);
          };
        },
        {},
    };
  }
  void Run(void (*command)(CalcCommandContext&)) {
    // The context needs a name because the command takes it by non-const reference.
    CalcCommandContext c = Ctx();
    command(c);
  }
  Sheet& R() { return grids.spReport; }

  Session s;
  ScriptedUi ui;
  WorkerPool pool{1};
  MainGrids grids;
  Window window;
  NoPrinter printer;
  int dialogs = 0;
};

TEST_F(FacBySecRewrite, MarketAndImageRebuildTheTableInPlace) {
  s.run.ReportCode = "FS2";
  Run(CalcMarketCommand);
  EXPECT_EQ(R().DisplayText(4, 1), "FACILITY SALES BY SECTOR");
  EXPECT_EQ(R().RowCount(), 2 + 9);
  // The width is two columns for each facility plus three: keys 1-2 give 7 columns, and after the
  // group becomes 1-3 the same sum gives 9.
  EXPECT_EQ(R().ColCount(), 2 * 2 + 3);
  EXPECT_EQ(R().DisplayText(3, 7), "6,630");
  EXPECT_FALSE(window.reDo);

  // The facility group follows its new definition; the sector rows keep the text of the dialog.
  s.model.FacilityGroupDefs[1].set("1-3");
  // Both definitions change, yet only the width follows: the row count stays 11 and the stored
  // sector text stays "1-2".
  s.model.SectorGroupDefs[1].set("1-3");
  Run(CalcMarketCommand);
  EXPECT_EQ(R().ColCount(), 2 * 3 + 3);
  EXPECT_EQ(R().RowCount(), 2 + 9);
  // Column 7 was the last one in the two-facility table; with three facilities it lies inside the
  // 9 columns.
  EXPECT_EQ(R().DisplayText(7, 7), "----");
  EXPECT_EQ(s.reports.NbhdSectorText, "1-2");

  s.run.ReportCode = "FS1";
  ui.Answer(Answer::OK);  // the far sector draws nothing
  Run(ImageCommand);
  EXPECT_EQ(s.run.ReportCode, "FS1");
  EXPECT_EQ(R().DisplayText(4, 1), "FACILITY MARKET SHARE BY SECTOR");
  EXPECT_EQ(R().ColCount(), 2 * 3 + 3);

  // No tab was requested and the counted callback was not called in any of the three runs, so the
  // table was replaced where it stood.
  EXPECT_TRUE(window.tabs.empty());
  EXPECT_EQ(dialogs, 0);
}

TEST_F(FacBySecRewrite, MarketRebuildsTheSalesAndShareTable) {
  s.run.ReportCode = "FS4";
  Run(CalcMarketCommand);
  EXPECT_EQ(R().DisplayText(4, 1), "FACILITY SALES AND MARKET SHARE BY SECTOR");
  EXPECT_EQ(R().ColCount(), 2 * 2 + 3);
  // Here sales and share stand side by side in columns 2 and 3, whereas FS2 shows the same 6,630
  // in column 3.
  EXPECT_EQ(R().DisplayText(2, 7), "6,630");
  EXPECT_EQ(R().DisplayText(3, 7), "66.30");
  s.model.FacilityGroupDefs[1].set("1-3");
  Run(CalcMarketCommand);
  EXPECT_EQ(R().ColCount(), 2 * 3 + 3);
  EXPECT_EQ(R().DisplayText(6, 7), "----");
  EXPECT_TRUE(window.tabs.empty());
  EXPECT_EQ(dialogs, 0);
}

TEST_F(FacBySecRewrite, AGroupThatNoLongerParsesKeepsTheOldTable) {
  s.run.ReportCode = "FS1";
  Run(CalcMarketCommand);
  // Fatal, because comparing the old table with the new one means nothing unless the first run
  // produced a table.
  ASSERT_EQ(R().ColCount(), 2 * 2 + 3);
  const std::string before = R().DisplayText(3, 10);
  s.model.FacilityGroupDefs[1].set("");
  // Queued before the command, which puts up its message while it runs.
  ui.Answer(Answer::OK);
  Run(CalcMarketCommand);
  EXPECT_EQ(ui.TakeTexts().size(), 1u);  // the parser's own message
  EXPECT_EQ(R().ColCount(), 2 * 2 + 3);
  EXPECT_EQ(R().DisplayText(3, 10), before);
}

// Checks the deferred path: with another tab in front the command stays silent, and the failed
// parse is reported once the due rewrite runs. The table must survive both steps.
TEST_F(FacBySecRewrite, BehindAnotherTabAGroupThatNoLongerParsesSpeaksWhenTheTabIsShown) {
  s.run.ReportCode = "FS1";
  Run(CalcMarketCommand);
  const std::string before = R().DisplayText(3, 10);
  s.model.FacilityGroupDefs[1].set("");
  // No answer is queued for this run, since no message may appear while the Report tab is behind.
  window.front = kTabFacilities;
  Run(CalcMarketCommand);
  EXPECT_TRUE(ui.TakeTexts().empty());
  window.front = kTabReport;
  ui.Answer(Answer::OK);
  CalcCommandContext c = Ctx();
  // Run's context is already destroyed, so the pending rewrite has to be remembered outside it; a
  // new context must be enough to carry it out.
  RunDueReportRewrite(c, window);
  EXPECT_EQ(ui.TakeTexts().size(), 1u);  // the parser's own message
  EXPECT_EQ(R().ColCount(), 2 * 2 + 3);
  EXPECT_EQ(R().DisplayText(3, 10), before);
}

}  // namespace
}  // namespace tavri
