// Whether the correlation report can be asked for: the Reports menu's mnuRptCorr and the balance
// report writer's B8 controls follow whether the model has customer surveys. Windows made later
// (frmFIBal) take the state from here.
#pragma once

namespace tavri {

struct CorrReportControls {
  bool Enabled = false;
};

}  // namespace tavri
