// The gate every display and graph passes before it draws, and Calculate > Market.
#pragma once

#include <functional>
#include <string>

#include "session/main_edit_gate.h"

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

// Every result the displays read is current: the test PrepareDisplay makes before it calculates.
bool ResultsCurrent(const Session& s);

inline constexpr const char* kCalculatingForWindow = "Calculating the market for the model as it now is";
inline constexpr const char* kFiguresOutOfDate =
    "The figures of this window are out of date: the model has changed since they were calculated, and the "
    "market was not calculated again. Choose again in this window once the model is put right, or calculate "
    "the market (Calculate > Market, F2) in the main window.";

// The gate of a window other than the main window, its pending edit already committed: nothing when
// every result is current; else PrepareDisplay's calculation with a bar that Cancel stops, a stop
// or a cancel said in kFiguresOutOfDate. A cancelled calculation leaves every result it had begun
// marked stale, so no window reads it.
PrepareDisplayResult FiguresForWindow(Session& s, Ui& ui, WorkerPool& pool);
FiguresNow FiguresOf(const PrepareDisplayResult& r);

struct CalculateMarketOutcome {
  bool refreshFacilityColumns = false;  // refill the computed columns, active cell to column 5
  bool populationsChanged = false;
  std::string rebuildReport;  // "FS1", "FS2" or "FS4": re-parse its groups and rewrite it
};

// Calculate > Market (mnuCalcMkt, F2): shares, demand, sales and volumes recomputed even when
// current, pulls and distances only when stale, the market totals before (Balance) and after.
CalculateMarketOutcome CalculateMarket(Session& s, Ui& ui, WorkerPool& pool, const std::function<void()>& checkLast);

}  // namespace tavri
