#include "mainwindow/model_reset.h"

#include <string_view>

#include "base/sheet.h"
#include "grids/main_grids.h"
#include "grids/site_grid.h"
#include "grids/survey_grid.h"
#include "maps/street_display.h"
#include "model/clear_previous_model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr std::string_view kTotalsResults[] = {
    "lblPop_0",   "lblPop_1",   "lblPop_2",   "lblPop_3",   "lblPop_4",   "lblPop_5",   "lbltot_24",
    "lbltot_25",  "lbltot_26",  "lbltot_27",  "lbltot_28",  "lbltot_29",  "lbltot_30",  "lblPercentFlt",
    "lblhead_34", "lblhead_35", "lblhead_36", "lblhead_39", "lblhead_40", "lblVolPSq_0"};

// The Report tab and the market totals: figures of the model as it was.
void ClearShownResults(Session& s, MainGrids& grids, MainWindowPort& port) {
  grids.spReport.ClearValues(Block::All());
  // A rewrite due for the old model's table must never run over the next model.
  s.reports.DueRewrite.clear();
  for (std::string_view label : kTotalsResults) port.SetText(kMainWindow, label, "");
  // What the labels showed goes with them: the next model's totals must not bring it back.
  s.calc.TotalsLabels.clear();
}

}  // namespace

void ClearPreviousModel(Session& s, MainGrids& grids, MainWindowPort& port, bool recordsReplaced) {
  ClearShownResults(s, grids, port);
  ClearCorrGrid(grids.spcorr, port);
  ClearSiteGrid(grids.spSite, port);
  if (!recordsReplaced) ClearPreviousModelRecords(s.model);
  ForgetOpenModelState(s, port);
  s.modelReplaced.Run(ModelReplacedStep::PreviousCleared, s, port);
}

void ForgetModeOfModel(Session& s, MainGrids& grids, MainWindowPort& port) {
  ClearShownResults(s, grids, port);
  ForgetOpenModelState(s, port);
  s.modelReplaced.Run(ModelReplacedStep::ModeSwitched, s, port);
}

void SetUpModelComingIn(Session& s, MainWindowPort& port) {
  // The first model of a run has nothing before it to forget; a replacing one forgot it already.
  ForgetOpenModelState(s, port);
  s.modelReplaced.Run(ModelReplacedStep::Loaded, s, port);
}

void ForgetOpenModelState(Session& s, MainWindowPort& port) {
  // The Report tab is empty: nothing is on show to redo.
  s.run.ReportCode.clear();
  s.run.ReDoType = 0;
  s.run.ReDoActive = false;
  port.SetVisible(kMainWindow, "cmdReDo", false);
  // What the report dialogs kept names the last model's facilities, sectors and designations;
  // the export's file name is the program's.
  ReportState reports;
  reports.ReportOutFile = std::move(s.reports.ReportOutFile);
  s.reports = std::move(reports);
  for (const char* field : {"txtFacGrp", "txtFacNum", "txtSecGrp", "txtFacIndex"})
    port.SetText("FrmDistrictSumRpt", field, "");
  port.SetText("FrmDistrictSumRpt", "txtYrDif", "2");
  s.run.DistrictChainName.clear();
  s.selection.Count = 0;
  s.selection.DesignationText.clear();
  s.block.Reset();
  // The survey tab's figure of customers not included; a model with surveys shows its own.
  port.SetText(kMainWindow, "txtNotInc", "");
  s.theme = {};
  s.dirtValue = {};
  ForgetModelOnMaps(s.maps);
}

void ReinitLayers(Session& s, MainWindowPort& port) { s.modelReplaced.Run(ModelReplacedStep::Layers, s, port); }

}  // namespace tavri
