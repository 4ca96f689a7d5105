#include "output/forms/print_windows.h"

#include <QPrinterInfo>
#include <QScreen>
#include <QWidget>

#include "output/forms/frm_pagesetup.h"
#include "output/forms/frm_print_dlg.h"
#include "output/forms/frm_spread_preview.h"
#include "output/output_state.h"
#include "output/print_preview.h"
#include "reports/report_context.h"
#include "session/session.h"

namespace tavri {

PrintWindows::PrintWindows(PrintWindowsHost host, QWidget* owner)
    : QObject(owner), host_(std::move(host)), owner_(owner) {}

void PrintWindows::ShowPageSetup(QWidget* over, bool modal) {
  if (setup_) {
    setup_->raise();
    setup_->activateWindow();
    return;
  }
  auto* dialog = new FrmPagesetup(
      host_.grid, host_.output, host_.paper, host_.ui,
      [this]() -> PreviewControl* { return preview_ ? preview_->Preview() : nullptr; }, host_.headerFooter,
      over ? over : owner_);
  setup_ = dialog;
  connect(dialog, &FrmPagesetup::settingsChanged, this, [this] { GridChanged(); });
  if (modal) {
    dialog->exec();
  } else {
    dialog->setModal(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
  }
}

void PrintWindows::ShowPrintDialog() {
  if (printDlg_) {
    printDlg_->raise();
    printDlg_->activateWindow();
    return;
  }
  if (host_.prepare) host_.prepare();
  FrmPrintDlg::Actions actions;
  actions.setup = [this] { ShowPageSetup(printDlg_, false); };
  actions.printerSetup = [this] { PrinterSetup(); };
  actions.print = [this](const PrintDlgValues& v) { return Print(v); };
  // The editor owns it, so a print that closes the preview leaves the dialog to close itself.
  printDlg_ = new FrmPrintDlg(host_.grid.Print(), host_.ui, std::move(actions), owner_);
  printDlg_->show();
  printDlg_->raise();
  printDlg_->activateWindow();
}

void PrintWindows::ShowPreview() {
  if (!preview_) {
    FrmSpreadPreview::Actions actions;
    actions.print = [this] { ShowPrintDialog(); };
    actions.setup = [this] { ShowPageSetup(preview_, true); };
    actions.prepare = host_.prepare;
    preview_ = new FrmSpreadPreview(host_.grid, host_.paper, host_.output.PreviewZoomIndex, host_.s.env.programFolder,
                                    host_.s.env.today, std::move(actions), owner_);
  }
  // Without a window manager a window is not maximised: fill the screen's work area anyway.
  if (QScreen* sc = preview_->screen()) preview_->setGeometry(sc->availableGeometry());
  preview_->showMaximized();
  preview_->raise();
  preview_->activateWindow();
}

void PrintWindows::PrinterSetup() {
  // The paper picked is the one every later print of the run goes on, as in any printer dialog.
  if (tavri::PrinterSetup(host_.ui, host_.output, host_.paper, host_.grid.Print().orientation))
    host_.s.paper = host_.paper;
  GridChanged();
}

bool PrintWindows::Print(const PrintDlgValues& values) {
  ReportPrinter* printer = host_.printer ? host_.printer() : nullptr;
  if (!printer) return false;
  const bool installed =
      host_.printerInstalled ? host_.printerInstalled() : !QPrinterInfo::availablePrinterNames().isEmpty();
  std::optional<PrintChoice> target = PrintTarget(host_.ui, host_.output, host_.paper, installed);
  if (!target) return false;
  // Where no printer is installed the dialog was asked: a paper picked there is every later print's.
  if (const PaperSize picked{target->paperWidth, target->paperHeight}; picked != host_.paper) host_.s.paper = picked;
  if (host_.prepare) host_.prepare();
  if (!PrintSpread(host_.grid, values, *target, host_.ui, *printer)) return false;
  if (preview_) preview_->close();
  return true;
}

FrmSpreadPreview* PrintWindows::Preview() const { return preview_; }
FrmPrintDlg* PrintWindows::PrintDialog() const { return printDlg_; }
FrmPagesetup* PrintWindows::PageSetup() const { return setup_; }

void PrintWindows::GridChanged() {
  if (preview_) preview_->Repaginate();
}

}  // namespace tavri
