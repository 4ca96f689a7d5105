// The grid set-ups the start-up runs, in the order it runs them, before any model is open.
//
// Each grid's subsystem provides its set-up (headings, kinds, widths) and puts it into the
// table in place of the pending step; until then the grid stays as MainGrids creates it.
#pragma once

#include <span>
#include <string_view>

namespace tavri {

struct Session;
struct MainGrids;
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

}  // namespace tavri
