// The grid set-ups the start-up runs, in the order it runs them, before any model is open, and
// the reload of every grid after a model file is read.
//
// Each grid's subsystem provides its set-up (headings, kinds, widths) and puts it into the
// table in place of the pending step; until then the grid stays as MainGrids creates it.
#pragma once

#include <span>
#include <string_view>

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;
class Ui;

struct GridStep {
  std::string_view name;
  void (*run)(Session&, MainGrids&, Ui&);
};

// Facility, sector, sector and facility groups, survey, barrier, the three overrides and the
// sister pairs, site evaluation, forecast strategies.
std::span<const GridStep> StartupGridSetUps();
// After the forecast strategies are read: the forecast grid filled from them.
// Last, once grid events are on: the history grid's heading and visible column.
GridStep SetUpHistoryGridStep();

// One step of ReloadModelGrids. Each grid's subsystem puts its loader into the table in place
// of the pending step.
struct ReloadStep {
  std::string_view name;
  void (*run)(Session&, MainGrids&, MainWindowPort&, Ui&);
};
std::span<const ReloadStep> ReloadModelGridSteps();

// Refills every input grid but the forecast grid from the model, in the steps' order, after a
// model file was read. The facility and sector grids then show entry order, so their sorted flags
// are cleared. GridEventsOn is the caller's.
void ReloadModelGrids(Session& s, MainGrids& grids, MainWindowPort& port, Ui& ui);

}  // namespace tavri
