// The gate every display and graph passes before it draws, and Calculate > Market.
#pragma once

#include <functional>
#include <string>

namespace tavri {

struct Session;
class Ui;
class WorkerPool;

enum class DisplayGate {
  Stop,          // AbortFlag is set: the last edit was refused or the Balance totals failed
  DrawAsIs,      // every result was current: nothing was recomputed, not even the totals
  Recalculated,  // the window refills the computed facility columns before drawing
};

struct PrepareDisplayResult {
  DisplayGate gate = DisplayGate::DrawAsIs;
  bool populationsChanged = false;  // Tactics current populations were brought to the market date
};

// checkLast commits the last edit of the active control; it may be empty where nothing can be
// pending. The report preamble and the report writer's gate use the same test.
PrepareDisplayResult PrepareDisplay(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast);

struct CalculateMarketOutcome {
  bool refreshFacilityColumns = false;  // refill the computed columns, active cell to column 5
  bool populationsChanged = false;
  std::string rebuildReport;  // "FS1", "FS2" or "FS4": re-parse its groups and rewrite it
};

// Calculate > Market (mnuCalcMkt, F2): shares, demand, sales and volumes recomputed even when
// current, pulls and distances only when stale, the market totals before (Balance) and after.
CalculateMarketOutcome CalculateMarket(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast);

}  // namespace tavri
