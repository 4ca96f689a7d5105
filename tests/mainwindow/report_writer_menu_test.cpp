/*
 * Runs StartNewFIFile and RetrieveFIFile on a sample market to check the gate in front of them:
 * the pending grid edit is committed, stale results are recalculated, and the window for the
 * model's mode opens only if that succeeds. MenuMarket holds the session, grids, scripted answers
 * and FI windows, and its Ctx ties the session, grids and answers into the context the commands
 * take. Sentinel values planted before a call reveal which calculations ran.
 */
#include "mainwindow/report_writer_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "grids/fac_calc_cols.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "mainwindow/calc_commands.h"
#include "sample/sample_market.h"
#include "session/session.h"
#include "support/model_builder.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"

namespace tavri {
namespace {

struct Tabs : GridTabs {
  void ShowTab(int tab) override { shown = tab; }
  int ShownTab() const override { return shown; }
  int shown = 1;
};

// The sample market with its grids loaded, and the two FI windows.
struct MenuMarket {
  MenuMarket() {
    MakeSampleMarket({.facilities = 12, .sectors = 20}, s);
    s.run.ModelLoaded = true;
    SetUpRecordGrids(s, grids);
    LoadFacGrid(s, grids.spfacil1, "Reg");
    LoadSecGrid(s, grids.spsector1, "Reg");
    s.run.GridEventsOn = true;
  }
  // The commit callback captures this, so a context must not outlive its MenuMarket.
  CalcCommandContext Ctx() {
    return CalcCommandContext{s,
                              ui,
                              pool,
                              grids,
                              tabs,
                              [this] {
                                ++commits;
                                // AbortFlag carries the verdict back to the command; it is
                                // assigned on each commit, so an accepted edit also clears an
                                // earlier refusal.
                                s.run.AbortFlag = refuseCommit;
                              },
                              [] { return std::string(); },
                              {},
                              {},
                              {}};
  }
  // Sentinels that show whether the totals, the market and the facility columns ran.
  void MarkUntouched() {
    s.calc.MarketTotals.Potential = 123;
    grids.spfacil1.SetNumber(kFacCalcVolCol, 1, -1);
  }
  bool TotalsRan() const { return s.calc.MarketTotals.Potential != 123; }
  bool ColumnsRan() const { return grids.spfacil1.Number(kFacCalcVolCol, 1) != -1.0; }

  Session s;
  ScriptedUi ui;
  WorkerPool pool{2};
  MainGrids grids;
  Tabs tabs;
  // s must stay declared above fi, because members are built in declaration order and fi takes
  // s.writer.
  FIWindows fi{s.writer};
  TempDir dir;
  int commits = 0;
  bool refuseCommit = false;
};

struct ReportWriterMenu : ::testing::Test, MenuMarket {};

TEST_F(ReportWriterMenu, TheGateRecalculatesOnlyWhatIsStale) {
  struct Case {
    const char* name;
    const char* mode;
    bool stale;
    bool noVolume;  // Balance: no observed volume; Tactics: no potential
    bool refuseEdit;
    bool opens;
    bool totals;
    // Expected MarketCalculated after the call, not whether the market ran: it is true for the
    // current rows, where nothing is recalculated.
    bool market;
    bool columns;
    std::vector<std::string> messages;
  };
  const std::string noVolume = "You do not have market volume.  You must have stores with volumes.";
  // In the row without volume the totals run and replace the 123, one message appears, and the
  // market stays uncalculated, so the -1 stays in the grid and no window opens.
  const Case cases[] = {
      {"Balance, all current", "Balance", false, false, false, true, false, true, false, {}},
      {"Tactics, all current", "Tactics", false, false, false, true, false, true, false, {}},
      {"Balance, stale", "Balance", true, false, false, true, true, true, true, {}},
      {"Balance, stale, no volume", "Balance", true, true, false, false, true, false, false, {noVolume}},
      {"Tactics, stale", "Tactics", true, false, false, true, true, true, true, {}},
      {"last edit refused", "Balance", true, false, true, false, false, false, false, {}},
  };
  for (const Case& c : cases) {
    MenuMarket t;
    t.s.run.ModelKind = c.mode;
    CalcCommandContext warm = t.Ctx();
    // Calculates once up front so the current rows start from a calculated market; the messages
    // and commits of this run are then dropped.
    CalcMarketCommand(warm);
    t.ui.TakeTexts();
    t.commits = 0;
    t.s.calc.MarketCalculated = !c.stale;
    if (c.noVolume)
      for (int f = 1; f <= t.s.model.Header.FacilityCount; ++f)
        t.s.model.Facilities[static_cast<size_t>(f)].ObservedVolume = 0;
    t.refuseCommit = c.refuseEdit;
    // Must follow the warm-up calculation, which would overwrite the sentinels.
    t.MarkUntouched();
    t.ui.AnswerAllWith(Answer::OK);
    CalcCommandContext ctx = t.Ctx();
    StartNewFIFile(ctx, t.fi);
    // std::string makes this compare text; two const char pointers would compare addresses.
    FIEditor& shown = c.mode == std::string("Balance") ? t.fi.bal : t.fi.tac;
    EXPECT_EQ(shown.shown, c.opens) << c.name;
    EXPECT_FALSE(t.fi.ForModel(c.mode == std::string("Balance") ? "Tactics" : "Balance").shown) << c.name;
    EXPECT_EQ(t.TotalsRan(), c.totals) << c.name;
    EXPECT_EQ(t.s.calc.MarketCalculated, c.market) << c.name;
    EXPECT_EQ(t.ColumnsRan(), c.columns) << c.name;
    EXPECT_EQ(t.ui.TakeTexts(), c.messages) << c.name;
    // Back to 0 also when the gate stops early, so no busy state is left on.
    EXPECT_EQ(t.ui.BusyDepth(), 0) << c.name;
    EXPECT_EQ(t.commits, 1) << c.name;
  }
}

TEST_F(ReportWriterMenu, TacticsTotalsRunOnceAfterTheMarket) {
  s.run.ModelKind = "Tactics";
  s.calc.MarketCalculated = false;
  // No potential: the totals' message shows each time they run.
  for (int i = 1; i <= s.model.Header.SectorCount; ++i) s.model.Sectors[static_cast<size_t>(i)].Pce = 0;
  ui.AnswerAllWith(Answer::OK);
  CalcCommandContext c = Ctx();
  StartNewFIFile(c, fi);
  EXPECT_EQ(ui.TakeTexts().size(), 1u);
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_TRUE(s.run.TotalsFailed);
  EXPECT_FALSE(fi.tac.shown);

  // The totals' failure stands while nothing is stale: the menu still stops, without a message.
  StartNewFIFile(c, fi);
  EXPECT_TRUE(ui.TakeTexts().empty());
  EXPECT_FALSE(fi.tac.shown);
}

TEST_F(ReportWriterMenu, RetrieveFillsTheWindowOfTheModelsMode) {
  s.run.ModelKind = "Balance";
  // The trailing blanks must not reach the dialog, which is expected to start in "/models".
  s.sys.SysSettings.DefaultFilePath.set("/models   ");
  // The Balance window takes these rows whatever their content, as the model's mode picks the
  // window; the line ends are removed but the blank after T1 is kept.
  dir.Write("t.FI", "$ tactics rows\r\nT1 \r\n");
  SetFIRows(fi.bal.spFI, {"B1 "});

  // nullopt stands for a cancelled dialog: the old row stays and the window remains hidden.
  ui.File(std::nullopt);
  CalcCommandContext c = Ctx();
  RetrieveFIFile(c, fi);
  EXPECT_EQ(FIRows(fi.bal.spFI), std::vector<std::string>{"B1 "});
  EXPECT_FALSE(fi.bal.shown);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].initialFolder, "/models");
  EXPECT_EQ(ui.fileDialogs[0].filterIndex, 2);

  ui.File(dir.File("t.FI"));
  RetrieveFIFile(c, fi);
  EXPECT_EQ(FIRows(fi.bal.spFI), (std::vector<std::string>{"$ tactics rows", "T1 "}));
  EXPECT_TRUE(fi.bal.shown);
  EXPECT_TRUE(fi.bal.saveEnabled);
  EXPECT_EQ(fi.bal.lblFIFile, dir.File("t.FI"));
  EXPECT_EQ(fi.writer.FIFilePath, dir.File("t.FI"));
  EXPECT_FALSE(fi.tac.shown);

  // The gate refuses: no dialog.
  refuseCommit = true;
  RetrieveFIFile(c, fi);
  EXPECT_EQ(ui.fileDialogs.size(), 2u);
}

}  // namespace
}  // namespace tavri
