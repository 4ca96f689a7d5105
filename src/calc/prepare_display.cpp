#include "calc/prepare_display.h"

#include "base/notice.h"
#include "base/progress_steps.h"
#include "base/ui.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// The totals and the market when a result is stale, the calculation's progress on `progress`.
PrepareDisplayResult CalculateStale(Session& s, Ui& ui, Progress& progress, WorkerPool& pool) {
  PrepareDisplayResult out;
  if (ResultsCurrent(s)) return out;
  if (IsBalance(s.run) && !RunMktTotals(s, ui)) {
    s.run.AbortFlag = true;
    out.gate = DisplayGate::Stop;
    return out;
  }
  MarketRun run = CalcMarket(s.model, s.calc, s.run, progress, pool);
  out.populationsChanged = run.curPopComputed;
  ShowNotices(ui, run.notices);
  RunMktTotals(s, ui);
  out.gate = DisplayGate::Recalculated;
  return out;
}

// The calculation's progress as a bar over the window that asked: its status beside it, and a
// Cancel looked at each time the calculation lets events through, between two blocks of work.
// The bar shows once the calculation starts: totals that fail first show none.
class WindowCalcProgress : public Progress {
 public:
  explicit WindowCalcProgress(Ui& ui) : ui_(ui) {}
  void SetStatus(const std::string& text) override {
    Shown();
    ui_.SetStatus(text);
  }
  void Yield() override {
    Shown();
    ui_.Yield();
    if (ui_.Cancelled()) throw WorkCancelled{};
  }
  bool Cancelled() override { return ui_.Cancelled(); }

 private:
  void Shown() {
    if (shown_) return;
    shown_ = true;
    ui_.SetProgressBusy(kCalculatingForWindow);
  }
  Ui& ui_;
  bool shown_ = false;
};

}  // namespace

bool ResultsCurrent(const Session& s) {
  const CalcState& c = s.calc;
  return c.PullCalculated && c.DistancesCalculated && c.MarketCalculated;
}

PrepareDisplayResult PrepareDisplay(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast) {
  BusyCursor busy(ui);
  if (checkLast) checkLast();
  if (s.run.AbortFlag) {
    ui.Yield();
    return {.gate = DisplayGate::Stop};
  }
  return CalculateStale(s, ui, ui, pool);
}

PrepareDisplayResult FiguresForWindow(Session& s, Ui& ui, WorkerPool& pool) {
  if (ResultsCurrent(s)) return {};
  BusyCursor busy(ui);
  // The caller's commit went through, so an abort left from an earlier command stops nothing here.
  s.run.AbortFlag = false;
  PrepareDisplayResult out;
  const bool finished = RunUntilCancelled(ui, [&] {
    WindowCalcProgress progress(ui);
    out = CalculateStale(s, ui, progress, pool);
  });
  if (!finished) {
    // The flags of what the calculation had begun are still clear: it counts as never made.
    ui.SetStatus("");
    out = {.gate = DisplayGate::Stop};
  }
  if (out.gate == DisplayGate::Stop) ui.MsgBox(kFiguresOutOfDate);
  return out;
}

FiguresNow FiguresOf(const PrepareDisplayResult& r) {
  switch (r.gate) {
    case DisplayGate::Stop: return FiguresNow::Stopped;
    case DisplayGate::DrawAsIs: return FiguresNow::Current;
    case DisplayGate::Recalculated: return FiguresNow::Recalculated;
  }
  return FiguresNow::Stopped;
}

CalculateMarketOutcome CalculateMarket(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast) {
  CalculateMarketOutcome out;
  if (checkLast) checkLast();
  if (s.run.AbortFlag) return out;
  ui.Yield();
  BusyCursor busy(ui);
  if (IsBalance(s.run) && !RunMktTotals(s, ui)) return out;
  s.calc.MarketCalculated = false;
  ui.Yield();
  MarketRun run = CalcMarket(s.model, s.calc, s.run, ui, pool);
  out.populationsChanged = run.curPopComputed;
  ShowNotices(ui, run.notices);
  if (!RunMktTotals(s, ui)) return out;
  out.refreshFacilityColumns = true;
  const std::string& code = s.run.ReportCode;
  if (code == "FS1" || code == "FS2" || code == "FS4") out.rebuildReport = code;
  return out;
}

}  // namespace tavri
