#include "mainwindow/model_reset.h"

#include <string_view>

#include "base/sheet.h"
#include "grids/main_grids.h"
#include "grids/site_grid.h"
#include "grids/survey_grid.h"
#include "model/clear_previous_model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr std::string_view kTotalsResults[] = {
    "lblPop_0",   "lblPop_1",   "lblPop_2",   "lblPop_3",   "lblPop_4",   "lblPop_5",   "lbltot_24",
    "lbltot_25",  "lbltot_26",  "lbltot_27",  "lbltot_28",  "lbltot_29",  "lbltot_30",  "lblPercentFlt",
    "lblhead_34", "lblhead_35", "lblhead_36", "lblhead_39", "lblhead_40", "lblVolPSq_0"};

}  // namespace

void ClearPreviousModel(Session& s, MainGrids& grids, MainWindowPort& port, bool recordsReplaced) {
  grids.spReport.ClearValues(Block::All());
  // A rewrite due for the old model's table must never run over the next model.
  s.reports.DueRewrite.clear();
  for (std::string_view label : kTotalsResults) port.SetText(kMainWindow, label, "");
  // What the labels showed goes with them: the next model's totals must not bring it back.
  s.calc.TotalsLabels.clear();
  ClearCorrGrid(grids.spcorr, port);
  ClearSiteGrid(grids.spSite, port);
  if (!recordsReplaced) ClearPreviousModelRecords(s.model);
  s.modelReplaced.Run(ModelReplacedStep::PreviousCleared, s, port);
}

void ReinitLayers(Session& s, MainWindowPort& port) { s.modelReplaced.Run(ModelReplacedStep::Layers, s, port); }

}  // namespace tavri
