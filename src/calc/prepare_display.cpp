#include "calc/prepare_display.h"

#include "base/notice.h"
#include "base/ui.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

PrepareDisplayResult PrepareDisplay(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast) {
  BusyCursor busy(ui);
  PrepareDisplayResult out;
  if (checkLast) checkLast();
  if (s.run.AbortFlag) {
    ui.Yield();
    out.gate = DisplayGate::Stop;
    return out;
  }
  const CalcState& c = s.calc;
  if (c.PullCalculated && c.DistancesCalculated && c.MarketCalculated) return out;
  if (IsBalance(s.run) && !RunMktTotals(s, ui)) {
    s.run.AbortFlag = true;
    out.gate = DisplayGate::Stop;
    return out;
  }
  MarketRun run = CalcMarket(s.model, s.calc, s.run, ui, pool);
  out.populationsChanged = run.curPopComputed;
  ShowNotices(ui, run.notices);
  RunMktTotals(s, ui);
  out.gate = DisplayGate::Recalculated;
  return out;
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
