/*
 * Builds the session and grids that grid fuzz targets work on, and puts them back between inputs.
 * The base constructor sizes the arrays and runs the start-up's grid set-ups; the derived one then
 * loads a sample market over them, keeps a copy of session and grids and attaches an edit cycle.
 * Later inputs pay only for copying that state back.
 */
#include "fuzz_grids.h"

#include <algorithm>

#include "grids/input_grids.h"
#include "mainwindow/grid_setups.h"
#include "model/lifestyle.h"
#include "model/redim_model.h"
#include "sample/sample_market.h"
#include "support/temp_dir.h"

namespace tavri {

CommandHarness::CommandHarness() {
  StartFuzzSession(s);
  // The start-up sizes the arrays from the system file's maxima: those of a small market here, so
  // that every run stays fast.
  s.env.memoryLimit = 32u << 20;
  ModelHeader& sys = s.sys.SysHeader;
  sys.MaxFacilities = 50;
  sys.MaxSectors = 200;
  sys.MaxBarriers = sys.MaxCurveOverrides = sys.MaxImageOverrides = sys.MaxRadiusOverrides = 20;
  sys.MaxSurveys = sys.MaxSites = 5;
  sys.MaxSisterPairs = 10;
  // The model takes the reduced maxima before the lifestyle dimensions are set and the arrays
  // sized from its header.
  s.model.Header = s.sys.SysHeader;
  SetLifestyleDims(s.model.Lifestyle, s.model.Header);
  RedimModel(s);
  for (const GridStep& step : StartupGridSetUps()) step.run(s, grids, ui);
}

void CommandHarness::ChooseFile(const std::string& name, const uint8_t* data, size_t size) {
  static const TempDir folder;  // one for the whole run, removed at its end
  folder.Write(name, std::string(reinterpret_cast<const char*>(data), size));
  ui.file = folder.File(name);
}

GridHarness::GridHarness() {
  MakeSampleMarket({.facilities = 10, .sectors = 16}, s);
  s.run.ModelLoaded = true;
  s.run.ModelKind = "Balance";
  SetUpRecordGrids(s, grids);
  ReloadModelGrids(s, grids, port, ui);
  s.run.GridEventsOn = true;
  // Copied once GridEventsOn is set, so Restore brings that flag back too.
  built_ = s;
  for (const MainGridPlace& p : kMainGridPlaces) builtGrids_.ByName(p.name)->CopyFrom(*grids.ByName(p.name));
  cycle = std::make_unique<EditCycle>(EditCycleContext{s, grids, window, port, ui, {}});
  cycle->Attach();
}

void GridHarness::Restore() {
  // The old cycle is destroyed before the session and grids are overwritten, so no cycle exists
  // while they change.
  cycle.reset();
  s = built_;
  for (const MainGridPlace& p : kMainGridPlaces) grids.ByName(p.name)->CopyFrom(*builtGrids_.ByName(p.name));
  window = QuietCycleWindow{};
  focused = {};
  ui.file.reset();
  cycle = std::make_unique<EditCycle>(EditCycleContext{s, grids, window, port, ui, {}});
  cycle->Attach();
}

GridHarness& RestoredGridHarness() {
  static GridHarness harness;  // built on the first input, kept for the run
  harness.Restore();
  return harness;
}

Sheet& GridHarness::Focus(uint8_t k) {
  const GridHandlers& row = kEditCycleTable[k % kEditCycleTable.size()];
  focused = row.grid;
  window.ShowTab(row.tab);
  Sheet& g = *grids.ByName(row.grid);
  g.FocusIn();
  return g;
}

std::pair<int, int> GridHarness::Cell(const Sheet& g, uint8_t col, uint8_t row) const {
  // The floor of 1 avoids a remainder by zero: with 3 columns, byte 7 gives column 2; with no
  // rows, byte 5 gives row 1.
  return {1 + col % std::max(1, g.ColCount()), 1 + row % std::max(1, g.RowCount())};
}

}  // namespace tavri
