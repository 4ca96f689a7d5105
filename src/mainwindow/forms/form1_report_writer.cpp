// The Report Writer menu: its two items pass the recalculation gate and show the FI window of the
// model's mode, which the main window loads hidden and lends its session, grids and events.
#include <QAction>

#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "mainwindow/calc_commands.h"
#include "mainwindow/forms/form1.h"
#include "mainwindow/model_commands.h"
#include "mainwindow/report_writer_menu.h"
#include "output/forms/frm_format_report.h"
#include "output/forms/qt_document_output.h"
#include "reports/report_context.h"
#include "reports/forms/frm_basis_of_sales.h"
#include "reports/forms/frm_chn.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "ui/menu_action.h"
#include "ui/qt_ui.h"
#include "ui/window_front.h"
#include "writer/editor/fi_editor.h"
#include "writer/forms/frm_fi.h"
#include "writer/tactics_rows/tactics_prompts.h"

namespace tavri {

FIWindowHost Form1::FIHost() {
  if (!formatReport_)
    formatReport_ = new FormatReportWindows(
        this, FormatReportHost{session_, ui_, [this]() -> ReportPrinter* { return &ReportCtx().printer; }});
  if (!documents_) documents_ = new QtDocumentOutput(this, ui_);
  FIWindowHost host{session_,
                    ui_,
                    *pool_,
                    grids_.get(),
                    this,
                    [this] { ProcessPendingEvents(); },
                    [this] {
                      show();
                      raise();
                      activateWindow();
                    },
                    [this](QWidget& asker) {
                      FrmChn* dialog = ChainDialog();
                      const ShownOverAsker over(*dialog, &asker);
                      dialog->exec();
                      return dialog->ChosenChains();
                    },
                    [this](QWidget& asker) { return FrmBasisOfSales::Choose(session_, ui_, true, &asker); },
                    [this](QWidget& asker) -> const Sheet* { return ChooseWhatIf(kWhatIfAddCaption, &asker); }};
  host.formatReport = formatReport_;
  host.printer = [this]() -> ReportPrinter* { return &ReportCtx().printer; };
  host.documents = documents_;
  host.showPageLimit = [this] {
    show();
    raise();
    activateWindow();
    modelView_->ShowTab(kTabHeaderInfo);
    modelView_->FocusControl("txtMaxFIPages");
  };
  return host;
}

void Form1::ConnectReportWriterCommands() {
  ConnectMenuItem(*this, "mnuRWNewFI", [this] { StartNewFIFile(); });
  ConnectMenuItem(*this, "mnuRWOldFI", [this] { RetrieveFIFile(); });
}

void Form1::StartNewFIFile() {
  CalcCommandContext c = CalcCtx();
  const bool toFront = tavri::StartNewFIFile(c, *fi_);
  unsetCursor();
  RefreshFIWindows();
  if (toFront) BringFIWindowToFront();
}

void Form1::RetrieveFIFile() {
  CalcCommandContext c = CalcCtx();
  const bool toFront = tavri::RetrieveFIFile(c, *fi_);
  unsetCursor();
  RefreshFIWindows();
  if (toFront) BringFIWindowToFront();
}

void Form1::BringFIWindowToFront() {
  // A window already shown behind this one would change its rows out of sight.
  QWidget* window = Window(IsTactics(session_.run) ? "frmFITac" : "frmFIBal");
  if (window && window->isVisible()) BringToFront(*window);
}

void Form1::RefreshFIWindows() {
  for (std::string_view w : {"frmFIBal", "frmFITac"})
    if (auto* window = static_cast<FrmFI*>(Window(w))) window->Refresh();
}

void Form1::CloseFIWindowOfOtherMode() {
  // The window of the other mode would run its rows on figures of this mode under its headings.
  FIEditor& other = &fi_->ForModel(session_.run.ModelKind) == &fi_->bal ? fi_->tac : fi_->bal;
  if (!other.shown) return;
  ExitFI(other);
  RefreshFIWindows();
}

}  // namespace tavri
