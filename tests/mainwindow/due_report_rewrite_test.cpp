// The facility-by-sector table on the Report tab when a calculation runs with another tab in
// front: the sheet is left alone until the tab is shown, and a rewrite made due is dropped when
// another report or another model takes the table's place, or an edit puts the calculation out
// of force.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/arrays.h"
#include "base/sheet.h"
#include "base/worker_pool.h"
#include "grids/input_grids.h"
#include "mainwindow/calc_commands.h"
#include "mainwindow/open_model.h"
#include "model_command_fixture.h"
#include "reports/fac_by_sec_rewrite.h"
#include "reports/fac_by_sec_tables.h"
#include "reports/lifestyle/fac_sales_ms_by_sec.h"
#include "reports/nbhd_selection.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/report_work.h"
#include "reports/sector/fac_sector_commands.h"
#include "support/sheet_dump.h"

namespace tavri {
namespace {

// The tab control as the window has it: the Report tab coming to the front runs its due rewrite.
struct Window : ReportWindow {
  void ShowTab(int tab) override {
    const bool comes = tab == kTabReport && front != kTabReport;
    front = tab;
    if (comes && reportShown) reportShown();
  }
  int ShownTab() const override { return front; }
  void SetReDoVisible(bool visible) override { reDo = visible; }
  int front = kTabReport;
  bool reDo = true;
  std::function<void()> reportShown;
};

struct NoPrinter : ReportPrinter {
  bool PrintSheet(const Sheet&, const PrintChoice&) override { return false; }
  bool PrintWindowPicture(const PrintChoice&) override { return false; }
};

// What the Report tab shows: its size, its column widths and every text.
std::vector<std::string> Shown(const Sheet& sheet) {
  std::vector<std::string> out{std::to_string(sheet.ColCount()) + " x " + std::to_string(sheet.RowCount())};
  for (int c = 0; c <= sheet.ColCount(); ++c) {
    out.push_back("width " + std::to_string(sheet.ColWidthTwips(c)));
    for (int r = 0; r <= sheet.RowCount(); ++r) out.push_back(sheet.DisplayText(c, r));
  }
  return out;
}

struct TableCase {
  const char* code;
  void (*menu)(ReportContext&);
};

constexpr TableCase kTables[] = {
    {"FS1", MnuRptFacMktShrBySec},
    {"FS2", MnuRptFacilVolBySec},
    {"FS4", MnuRptFacVolMSbySector},
};

// A model file opened through the File menu, every facility and sector chosen for the tables.
struct DueReportRewrite : ModelCommandFixture {
  void SetUp() override {
    StartEmpty();
    ui.File(WriteModel("a.bal", {}, SmallModelSpec{.facilities = 4, .sectors = 5}));
    OpenModelFile(c);
    ASSERT_TRUE(s.run.ModelLoaded);
    ui.TakeTexts();
    window.reportShown = [this] {
      CalcCommandContext k = Calc();
      RunDueReportRewrite(k, window);
    };
  }

  // The table asked for from its menu, as the window runs a report command.
  void AskFor(void (*menu)(ReportContext&)) {
    ReportContext ctx{
        s,      ui,      pool, grids,
        window, printer, {},   [this] {
                        return ProduceNbhdReport(s, ui, "*", "*") == NbhdProduce::Close; }};
    BuildReport(ctx, [&] { menu(ctx); });
  }
  CalcCommandContext Calc() {
    return CalcCommandContext{
        s,
        ui,
        pool,
        grids,
        window,
        {},
        {},
        {},
        [this](std::string_view code) -> std::function<void()> {
          const FacBySecRewrite rewrite = FindFacBySecRewrite(code);
          if (!rewrite) return {};
          return [this, rewrite] {
            ++rewrites;
            ReportContext ctx{s, ui, pool, grids, window, printer, {}, {}};
            rewrite(ctx);
          };
        },
        {},
    };
  }
  void Calculate(int front) {
    window.front = front;
    CalcCommandContext k = Calc();
    CalcMarketCommand(k);
  }
  // The Report tab clicked with another in front.
  void ShowReportTab() {
    window.front = kTabFacilities;
    window.ShowTab(kTabReport);
  }
  // A change that moves every share of the market: the first facility closed, or opened again.
  void ToggleFirstFacility() { s.model.ClosedFlag[1] = !s.model.ClosedFlag[1]; }
  // Every share moves, and nothing of a table's frame.
  void ScaleSecondImage() {
    s.model.Facilities[2].Image *= 1.5f;
    s.calc.PullCalculated = false;
  }

  WorkerPool pool{1};
  Window window;
  NoPrinter printer;
  int rewrites = 0;
};

TEST_F(DueReportRewrite, BehindAnotherTabTheTableWaitsAndItsShowingBringsTheImmediateRewrite) {
  for (const TableCase& t : kTables) {
    SCOPED_TRACE(t.code);
    AskFor(t.menu);
    ASSERT_EQ(s.run.ReportCode, t.code);
    const std::vector<std::string> before = Shown(grids.spReport);
    ToggleFirstFacility();

    rewrites = 0;
    Calculate(kTabFacilities);
    EXPECT_EQ(rewrites, 0);
    EXPECT_EQ(Shown(grids.spReport), before);
    ShowReportTab();
    EXPECT_EQ(rewrites, 1);
    const std::vector<std::string> deferred = Shown(grids.spReport);
    EXPECT_NE(deferred, before);

    // The same calculation with the tab in front rewrites at once, to the same table; showing
    // the tab afterwards has nothing left to do.
    Calculate(kTabReport);
    EXPECT_EQ(rewrites, 2);
    EXPECT_EQ(Shown(grids.spReport), deferred);
    ShowReportTab();
    EXPECT_EQ(rewrites, 2);
    EXPECT_TRUE(ui.TakeTexts().empty());
  }
}

TEST_F(DueReportRewrite, ADueRewriteIsDroppedByTheNextReportOrAnotherModel) {
  const struct {
    const char* what;
    std::function<void(DueReportRewrite&)> replace;
  } cases[] = {
      // The same code again: only the report written since may stand.
      {"the table asked for again", [](DueReportRewrite& f) { f.AskFor(MnuRptFacVolMSbySector); }},
      {"another table", [](DueReportRewrite& f) { f.AskFor(MnuRptFacMktShrBySec); }},
      {"another model opened",
       [](DueReportRewrite& f) {
         f.ui.Answer(Answer::No).File(f.WriteModel("b.bal", [](Session& w) { w.model.Facilities[1].Image *= 3; }));
         OpenModelFile(f.c);
         ASSERT_EQ(f.s.run.ModelPath, f.dir.File("b.bal"));
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    AskFor(MnuRptFacVolMSbySector);
    ToggleFirstFacility();
    Calculate(kTabFacilities);
    rewrites = 0;
    k.replace(*this);
    ui.TakeTexts();
    const std::vector<std::string> replaced = Shown(grids.spReport);
    ShowReportTab();
    EXPECT_EQ(rewrites, 0);
    EXPECT_EQ(Shown(grids.spReport), replaced);
  }
}

// An edit after the calculation puts it out of force as an edit of the model leaves it. The sheet
// still holds the calculation before the last one, and the figures due may no longer fit the
// records: the table comes off rather than show either.
TEST_F(DueReportRewrite, AnEditSinceTheCalculationTakesTheTableOffWhenTheTabIsShown) {
  const struct {
    const char* what;
    bool CalcState::*flag;
  } edits[] = {
      {"the market out of date", &CalcState::MarketCalculated},
      {"the pulls out of date", &CalcState::PullCalculated},
      {"the distances out of date", &CalcState::DistancesCalculated},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.what);
    AskFor(MnuRptFacVolMSbySector);
    ASSERT_GT(grids.spReport.RowCount(), 0);
    window.reDo = true;
    ToggleFirstFacility();
    Calculate(kTabFacilities);
    s.calc.*e.flag = false;
    rewrites = 0;
    ShowReportTab();
    EXPECT_EQ(rewrites, 0);
    EXPECT_EQ(s.run.ReportCode, "");
    EXPECT_EQ(s.run.ReDoType, 0);
    EXPECT_FALSE(window.reDo);
    EXPECT_EQ(grids.spReport.RowCount(), 0);
    EXPECT_EQ(grids.spReport.ColCount(), 0);
    EXPECT_TRUE(ui.TakeTexts().empty());
    // Nothing is left for the next calculation to write back.
    Calculate(kTabReport);
    EXPECT_EQ(rewrites, 0);
    EXPECT_EQ(grids.spReport.RowCount(), 0);
  }
}

TEST_F(DueReportRewrite, ACancelledRewriteOnShowTakesTheTableOff) {
  AskFor(MnuRptFacVolMSbySector);
  ToggleFirstFacility();
  Calculate(kTabFacilities);
  ui.CancelAtCheck(1);
  ShowReportTab();
  EXPECT_EQ(rewrites, 1);
  EXPECT_EQ(s.run.ReportCode, "");
  EXPECT_EQ(grids.spReport.RowCount(), 0);
  EXPECT_FALSE(window.reDo);
  ui.CancelAtCheck(0);
  // Nothing is left due: the next showing finds nothing to do.
  ShowReportTab();
  EXPECT_EQ(rewrites, 1);
}

}  // namespace
}  // namespace tavri

namespace tavri {
namespace {

// The table as ordinary cells, written afresh from the session as it stands.
Sheet FreshTable(DueReportRewrite& f, FacBySecBuilder build) {
  Sheet fresh;
  EXPECT_TRUE(build(f.s, fresh, f.window, f.ui));
  fresh.MaterializeBands();
  return fresh;
}

// The sheet as it shows now, kept in ordinary cells.
Sheet KeptCopy(const Sheet& sheet) {
  Sheet copy;
  copy.CopyFrom(sheet);
  copy.MaterializeBands();
  return copy;
}

// The tables keep their figures out of the cells until they are read: whatever changes the
// results after a table was written, it shows what a fresh write showed then, or what a fresh
// write shows now where it was written again.
TEST_F(DueReportRewrite, ATableShowsTheCalculationItWasLastWrittenFrom) {
  const struct {
    const char* code;
    void (*menu)(ReportContext&);
    FacBySecBuilder build;
  } tables[] = {
      {"FS1", MnuRptFacMktShrBySec, RptFacMSBySec},
      {"FS2", MnuRptFacilVolBySec, RptFacSalesBySec},
      {"FS4", MnuRptFacVolMSbySector, RptFacSalesMSBySec},
  };
  enum class Then { Kept, Rewritten, KeptThenRewrittenWhenShown };
  const struct {
    const char* what;
    std::function<void(DueReportRewrite&)> event;
    Then then;
  } events[] = {
      {"Calculate > Market, the Report tab in front",
       [](DueReportRewrite& f) {
         f.ToggleFirstFacility();
         f.Calculate(kTabReport);
       },
       Then::Rewritten},
      // The frame as it stands, only the figures moved: the table keeps its frame and writes its
      // figures; a name changed since has the frame written again.
      {"Calculate > Market with only the figures moved, the Report tab in front",
       [](DueReportRewrite& f) {
         f.ScaleSecondImage();
         f.Calculate(kTabReport);
       },
       Then::Rewritten},
      {"a facility renamed, then Calculate > Market",
       [](DueReportRewrite& f) {
         f.s.model.Facilities[2].Name.set("Renamed Store");
         f.ScaleSecondImage();
         f.Calculate(kTabReport);
       },
       Then::Rewritten},
      {"Calculate > Market behind another tab",
       [](DueReportRewrite& f) {
         f.ToggleFirstFacility();
         f.Calculate(kTabFacilities);
       },
       Then::KeptThenRewrittenWhenShown},
      // What a calibration's passes, the multi-location search's test sites or a calculation put
      // back do to the results, in place.
      {"the shares and the demand written over",
       [](DueReportRewrite& f) {
         Matrix1<float>& share = f.s.calc.ShareMatrix;
         for (size_t i = 1; i <= share.rows(); ++i) {
           for (size_t j = 1; j <= share.cols(); ++j) share(i, j) = 50.0f + static_cast<float>(i);
         }
         for (size_t j = 1; j < f.s.model.Sectors.size(); ++j) f.s.model.Sectors[j].CurrentPop *= 2;
       },
       Then::Kept},
      {"an edit that puts the calculation out of force",
       [](DueReportRewrite& f) {
         f.ToggleFirstFacility();
         f.s.calc.MarketCalculated = false;
       },
       Then::Kept},
  };
  for (const auto& t : tables) {
    for (const auto& e : events) {
      SCOPED_TRACE(std::string(t.code) + ": " + e.what);
      Calculate(kTabReport);  // the market as the model has it after the case before
      ui.TakeTexts();
      AskFor(t.menu);
      ASSERT_EQ(s.run.ReportCode, t.code);
      ASSERT_GT(grids.spReport.FigureBandCount(), 0);
      const Sheet before = KeptCopy(grids.spReport);
      EXPECT_TRUE(SheetsAlike(before, FreshTable(*this, t.build)));
      e.event(*this);
      if (e.then == Then::Rewritten) {
        EXPECT_TRUE(SheetsAlike(grids.spReport, FreshTable(*this, t.build)));
        EXPECT_FALSE(SheetsAlike(grids.spReport, before));
        continue;
      }
      EXPECT_TRUE(SheetsAlike(grids.spReport, before));
      if (e.then == Then::KeptThenRewrittenWhenShown) {
        ShowReportTab();
        EXPECT_TRUE(SheetsAlike(grids.spReport, FreshTable(*this, t.build)));
      }
    }
  }
}

}  // namespace
}  // namespace tavri
