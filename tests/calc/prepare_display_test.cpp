/*
 * Checks the gate that decides, before figures are drawn, whether the stored results can be used
 * as they stand, must be recalculated or must not be shown. PrepareDisplay runs the commit
 * callback, then recalculates if something is stale, moving the populations first for Tactics.
 * FiguresForWindow does the like for other windows and tells the user when it cannot deliver,
 * while CalculateMarket redoes the market even when its flag says current. All work on a Session,
 * whose calc flags say what is stale and whose AbortFlag carries a refusal.
 */
#include "calc/prepare_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/market_calc.h"
#include "session/session.h"
#include "support/hand_market.h"
#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Matches at position 0 only, so a status that merely contains the text further on does not count.
bool Shown(const ScriptedUi& ui, const std::string& prefix) {
  for (const std::string& t : ui.statuses)
    if (t.rfind(prefix, 0) == 0) return true;
  return false;
}

// Brings the results up to date, so that a test can then clear one flag or change one input and
// know exactly what is stale.
void Current(Session& s) {
  WorkerPool pool(1);
  NullProgress progress;
  CalcMarket(s.model, s.calc, s.run, progress, pool);
}

// The gate must stop before any pull is calculated and leave AbortFlag up, so that the caller can
// still see the refusal.
TEST(PrepareDisplay, StopsWhenTheLastEditIsRefused) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  bool committed = false;
  PrepareDisplayResult r = PrepareDisplay(s, ui, pool, [&] {
    committed = true;
    s.run.AbortFlag = true;
  });
  EXPECT_TRUE(committed);
  EXPECT_EQ(r.gate, DisplayGate::Stop);
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_FALSE(s.calc.PullCalculated);
  EXPECT_EQ(ui.BusyDepth(), 0);
}

TEST(PrepareDisplay, EveryResultCurrentDrawsAsIsWithoutTotals) {
  Session s = MakeHandMarket();
  Current(s);
  WorkerPool pool(1);
  ScriptedUi ui;
  // A planted marker: a recalculation would overwrite it, so finding -5 afterwards shows that none
  // ran.
  s.calc.FacilityVolume[1] = -5;
  EXPECT_EQ(PrepareDisplay(s, ui, pool, nullptr).gate, DisplayGate::DrawAsIs);
  EXPECT_EQ(s.calc.FacilityVolume[1], -5.0f);
  EXPECT_TRUE(s.calc.TotalsLabels.empty());
  EXPECT_TRUE(ui.statuses.empty());
}

// Nothing has been calculated yet in a new hand market, so the gate has to do it and fill the
// totals labels too. The populations are not moved here, as they are in the Tactics test below.
TEST(PrepareDisplay, StaleResultsAreRecalculatedWithTheTotals) {
  Session s = MakeHandMarket();
  WorkerPool pool(1);
  ScriptedUi ui;
  PrepareDisplayResult r = PrepareDisplay(s, ui, pool, nullptr);
  EXPECT_EQ(r.gate, DisplayGate::Recalculated);
  EXPECT_FALSE(r.populationsChanged);
  EXPECT_TRUE(s.calc.MarketCalculated);
  EXPECT_NEAR(s.calc.FacilityVolume[1], 12259.69, 0.01);
  EXPECT_EQ(s.calc.TotalsLabels.at("lblPercentFlt"), "28.95%");
  EXPECT_EQ(ui.BusyDepth(), 0);
}

// With the draws at 0 there is no market volume. The totals are tested first, so not even the
// distances get calculated.
TEST(PrepareDisplay, FailedBalanceTotalsStopBeforeAnyCalculation) {
  Session s = MakeHandMarket();
  for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].DrawPct = 0;
  WorkerPool pool(1);
  ScriptedUi ui;
  ui.Answer(Answer::OK);
  EXPECT_EQ(PrepareDisplay(s, ui, pool, nullptr).gate, DisplayGate::Stop);
  EXPECT_TRUE(s.run.AbortFlag);
  EXPECT_EQ(ui.Texts(),
            (std::vector<std::string>{"You do not have market volume.  You must have stores with volumes."}));
  EXPECT_FALSE(s.calc.DistancesCalculated);
  EXPECT_EQ(ui.BusyDepth(), 0);
}

// Month 60 is the 2nd date, so CurrentPop becomes 1200. The populations must be moved before the
// market is calculated: demand is then 1200 * 10 * 0.9 = 10800, where the old population of 1000
// would give 9000.
TEST(PrepareDisplay, TacticsBringsThePopulationsToTheMarketDate) {
  Session s = MakeHandMarket();
  s.run.ModelKind = "Tactics";
  s.calc.CurPopCalculated = false;
  s.model.Header.MonthsToMarket = 60;
  s.model.Sectors[1].SecondPop = 1200;
  WorkerPool pool(1);
  ScriptedUi ui;
  PrepareDisplayResult r = PrepareDisplay(s, ui, pool, nullptr);
  EXPECT_EQ(r.gate, DisplayGate::Recalculated);
  EXPECT_TRUE(r.populationsChanged);
  EXPECT_EQ(s.model.Sectors[1].CurrentPop, 1200);
  EXPECT_EQ(s.calc.SectorDemand[1], 1200 * 10 * 0.9f);
}

// The gate of a window other than the main window, by what stands stale when the window asks.
TEST(FiguresForWindow, CalculatesOnlyWhatIsStaleAndSaysWhenItCannot) {
  // In each row, change makes something stale, ask scripts what the user does, and the rest is
  // what must follow. Plain function pointers take only lambdas without captures, so a row reaches
  // the session through its argument alone.
  struct Case {
    const char* name;
    void (*change)(Session&);
    void (*ask)(ScriptedUi&);
    DisplayGate gate;
    bool barShown;
    std::vector<std::string> said;
  };
  const std::vector<std::string> outOfDate{kFiguresOutOfDate};
  const Case cases[] = {
      {"nothing stale", [](Session&) {}, [](ScriptedUi&) {}, DisplayGate::DrawAsIs, false, {}},
      {"a typed size",
       [](Session& s) { s.calc.PullCalculated = false; },
       [](ScriptedUi&) {},
       DisplayGate::Recalculated,
       true,
       {}},
      {"a row deleted",
       [](Session& s) { s.calc.DistancesCalculated = false; },
       [](ScriptedUi&) {},
       DisplayGate::Recalculated,
       true,
       {}},
      {"the mode switch",
       [](Session& s) { s.calc.MarketCalculated = false; },
       [](ScriptedUi&) {},
       DisplayGate::Recalculated,
       true,
       {}},
      {"an abort left from an earlier command",
       [](Session& s) {
         // A flag left up by an earlier command must not stop this one: the market is stale and
         // still has to be calculated.
         s.calc.MarketCalculated = false;
         s.run.AbortFlag = true;
       },
       [](ScriptedUi&) {},
       DisplayGate::Recalculated,
       true,
       {}},
      {"no market volume",
       [](Session& s) {
         // The totals fail before the calculation starts, so no bar appears. Two messages follow:
         // the cause, then the notice that the figures are out of date.
         s.calc.PullCalculated = false;
         for (size_t f = 1; f <= 3; ++f) s.model.Facilities[f].DrawPct = 0;
       },
       [](ScriptedUi&) {},
       DisplayGate::Stop,
       false,
       {"You do not have market volume.  You must have stores with volumes.", kFiguresOutOfDate}},
      {"cancelled", [](Session& s) { s.calc.DistancesCalculated = false; }, [](ScriptedUi& ui) { ui.CancelAtCheck(2); },
       DisplayGate::Stop, true, outOfDate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s = MakeHandMarket();
    // Calculate first, then make something stale; the other way round, the calculation would set
    // the cleared flag again. The volume kept here must come back in the rows that recalculate,
    // since they leave the model's inputs alone.
    Current(s);
    const float volume = s.calc.FacilityVolume[1];
    c.change(s);
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.AnswerAllWith(Answer::OK);
    // The cancelled row breaks off at the second check, when the bar is already up, which is why
    // it expects both the bar and a stop.
    c.ask(ui);
    const PrepareDisplayResult r = FiguresForWindow(s, ui, pool);
    EXPECT_EQ(r.gate, c.gate);
    EXPECT_EQ(ui.Texts(), c.said);
    EXPECT_EQ(!ui.busySteps.empty(), c.barShown);
    EXPECT_EQ(ui.BusyDepth(), 0);
    if (c.barShown) {
      EXPECT_EQ(ui.busySteps.front(), kCalculatingForWindow);
      // The bar goes however the calculation ends.
      ASSERT_FALSE(ui.progress.empty());
      EXPECT_EQ(ui.progress.back(), -1);
    }
    if (c.gate == DisplayGate::Recalculated) {
      EXPECT_TRUE(ResultsCurrent(s));
      EXPECT_FLOAT_EQ(s.calc.FacilityVolume[1], volume);
    } else if (c.gate == DisplayGate::Stop) {
      // Nothing the calculation began is left to be read as current.
      EXPECT_FALSE(ResultsCurrent(s));
    }
  }
}

// The command must work even with every flag current. Once FloatPct is 0, demand has to become
// 1000 * 10 = 10000, which proves the market was redone, while the missing status shows that the
// pulls were kept.
TEST(CalculateMarket, RedoesTheMarketWithoutRedoingCurrentPulls) {
  Session s = MakeHandMarket();
  Current(s);
  s.model.Sectors[1].FloatPct = 0;  // an edit the market flag did not hear of
  s.run.ReportCode = "FS2";
  WorkerPool pool(1);
  ScriptedUi ui;
  CalculateMarketOutcome out = CalculateMarket(s, ui, pool, nullptr);
  EXPECT_TRUE(out.refreshFacilityColumns);
  EXPECT_EQ(out.rebuildReport, "FS2");
  EXPECT_FALSE(Shown(ui, "Calculating pulling powers"));
  EXPECT_EQ(s.calc.SectorDemand[1], 10000.0f);
  EXPECT_EQ(s.calc.TotalsLabels.at("lbltot_30"), "2,000");
  EXPECT_EQ(ui.BusyDepth(), 0);

  // Of the codes tried, FS2 alone asks for a rebuild; FS3 and an empty code leave the name empty.
  for (const char* code : {"FS3", ""}) {
    s.run.ReportCode = code;
    EXPECT_EQ(CalculateMarket(s, ui, pool, nullptr).rebuildReport, "");
  }
}

// An outcome without a column refresh does not mean that nothing was calculated: Balance fails its
// totals with the old results untouched, Tactics with new results already in place.
TEST(CalculateMarket, StopsOnTheTotalsBeforeOrAfter) {
  {
    Session s = MakeHandMarket();
    for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].CurrentPop = 0;
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.Answer(Answer::OK);
    CalculateMarketOutcome out = CalculateMarket(s, ui, pool, nullptr);
    EXPECT_FALSE(out.refreshFacilityColumns);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_FALSE(s.calc.PullCalculated);  // Balance: stopped before the calculation
  }
  {
    Session s = MakeHandMarket();
    s.run.ModelKind = "Tactics";
    for (size_t i = 1; i <= 4; ++i) s.model.Sectors[i].Pce = 0;
    WorkerPool pool(1);
    ScriptedUi ui;
    ui.Answer(Answer::OK);
    CalculateMarketOutcome out = CalculateMarket(s, ui, pool, nullptr);
    EXPECT_FALSE(out.refreshFacilityColumns);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(s.calc.MarketCalculated);  // Tactics: the market was calculated, then the totals failed
  }
  {
    Session s = MakeHandMarket();
    WorkerPool pool(1);
    ScriptedUi ui;
    // An abort in the commit step ends the command before any pull is calculated, the same rule as
    // for PrepareDisplay.
    EXPECT_FALSE(CalculateMarket(s, ui, pool, [&] { s.run.AbortFlag = true; }).refreshFacilityColumns);
    EXPECT_FALSE(s.calc.PullCalculated);
  }
}

}  // namespace
}  // namespace tavri
