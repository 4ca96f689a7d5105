// The Calculate menu and the top-level Lifestyle item: each item runs its command on the open
// model with what the window knows (the grid with the focus, the dialogs, CheckLast).
#include <QAction>

#include "calc/float_release.h"
#include "grids/focused_grid.h"
#include "grids/grid_write_back.h"
#include "grids/main_grids.h"
#include "mainwindow/calc_commands.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/forms/frm_target_float.h"
#include "mainwindow/forms/report_view_hold.h"
#include "reports/fac_by_sec_rewrite.h"
#include "reports/lifestyle/forms/frm_life_style.h"
#include "reports/report_context.h"
#include "session/session.h"
#include "ui/menu_action.h"

namespace tavri {

// Gathers what a calculation command needs from the main window into one context and ties the
// Calculate menu items to their commands. A context is built afresh for each run, and its lambdas
// reach the window through this, so the focused grid and the pending edit are looked up when the
// command asks, not when the menu is connected. Figures wanted by another window take the same
// path, except that the pending edit is committed first and the context's own commit step is then
// emptied.
CalcCommandContext Form1::CalcCtx() {
  return CalcCommandContext{
      session_,
      ui_,
      *pool_,
      *grids_,
      *this,
      [this] { CheckLast(); },
      [this] { return std::string(FindFocusedGrid(*grids_).name); },
      [this] { return ChooseNeighborhood(); },
      [this](std::string_view code) -> std::function<void()> {
        // The result is either an empty function, when no rewrite is found for the code, or one
        // that builds a fresh report context each time it runs. A caller has to test for empty
        // first, since calling an empty std::function throws.
        const FacBySecRewrite rewrite = FindFacBySecRewrite(code);
        if (!rewrite) return {};
        return [this, rewrite] {
          ReportContext ctx = ReportCtx();
          rewrite(ctx);
        };
      },
      [this](const std::string& heading) {
        // Loaded on first use and only hidden afterwards.
        auto* editor = findChild<FrmLifeStyle*>("frmLifeStyle", Qt::FindDirectChildrenOnly);
        if (!editor) editor = new FrmLifeStyle(session_, ui_, grids_->spfacil1, this);
        editor->ShowModal(heading);
      },
  };
}

bool Form1::PrepareDisplay() {
  CalcCommandContext c = CalcCtx();
  return PrepareDisplayCommand(c);
}

// A refused commit returns Stopped before any context is built, so the figures command never runs
// after an entry was turned down.
FiguresNow Form1::FiguresForOtherWindow() {
  if (!CommitForOtherWindow()) return FiguresNow::Stopped;
  CalcCommandContext c = CalcCtx();
  // Committed above; the focused control's CheckLast would move the user's cell.
  c.checkLast = {};
  return FiguresForWindowCommand(c);
}

FrmTargetFloat* Form1::TargetFloatDialog() {
  if (!frmTargetFloat_) {
    frmTargetFloat_ =
        new FrmTargetFloat(this, session_, ui_, *pool_, [this] { WriteSectorFloats(session_, grids_->spsector1); });
  }
  return frmTargetFloat_;
}

void Form1::ConnectCalculateCommands() {
  session_.mainEdit.SetFigures([this] { return FiguresForOtherWindow(); });
  auto on = [this](const char* name, void (*command)(CalcCommandContext&)) {
    ConnectMenuItem(*this, name, [this, command] {
      CalcCommandContext c = CalcCtx();
      // A facility-by-sector table on show is rewritten after the calculation, step by step.
      const ReportViewHold hold(*this);
      // The hold is declared after the context and lasts until the handler returns, so it covers
      // the whole command and ends before the context does.
      command(c);
    });
  };
  on("mnuCalcMkt", CalcMarketCommand);
  on("mnuCalcPCE", CalcPceCommand);
  on("mnuCalcPop", CalcPopCommand);
  on("mnuCalcSister", CreateSisterPairsCommand);
  on("mnuCalcFltEven", EvenFloatCommand);
  on("mnuCalcFltMod", ModifiedFloatCommand);
  on("mnuCalcFltLog", LogFloatCommand);
  on("mnuCalcFltNbhdLog", NeighborhoodLogFloatCommand);
  on("mnuCalcAdjFlt", AdjustFloatCommand);
  on("mnuCalcReleaseFloat", ReleaseFloatCommand);
  on("mnuCalcImage", ImageCommand);
  on("mnuCalcCurve", AdjustCurveCommand);
  on("mnuCalcSecRadius", CalcSectorRadiusCommand);
  on("mnuCalcUpdSecRadius", UpdateSectorRadiusCommand);
  on("mnuLifestyle", LifestyleCommand);
  on("mnuCalcCloseFac", CloseHighlightedFacilCommand);
  on("mnuCalcOpenFac", OpenHighlightedFacilCommand);
  ConnectMenuItem(*this, "mnuCalcRelTarFlt", [this] {
    if (!ReleaseTargetedFloat(session_, ui_)) return;
    FrmTargetFloat* dialog = TargetFloatDialog();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The dialog is kept between openings, so its contents are filled again each time.
    dialog->Refill();
  });
}

}  // namespace tavri
