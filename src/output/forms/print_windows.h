// The print windows of the Format Report editor: the page set-up (modal from the editor and the
// preview, modeless from the print dialog), the print dialog and the print preview (modeless),
// all on the editor's one grid and the document's paper.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "base/paginator.h"
#include "base/sheet.h"
#include "output/print_preview.h"

class QWidget;

namespace tavri {

class FrmPagesetup;
class FrmPrintDlg;
class FrmSpreadPreview;
struct OutputState;
class ReportPrinter;
struct Session;
class Ui;

struct PrintWindowsHost {
  Session& s;
  Ui& ui;
  OutputState& output;  // the preview's zoom and the chosen printer, for the whole run
  Sheet& grid;          // spFormat
  PaperSize& paper;     // the document's paper
  std::function<ReportPrinter*()> printer;
  // The header and footer editor, modal over the given window; empty while there is none.
  std::function<void(QWidget*)> headerFooter;
  // Runs before every pagination and print (the header and footer codes into the grid's print
  // settings); may be empty.
  std::function<void()> prepare;
  // Whether a printer is installed; empty: ask Qt.
  std::function<bool()> printerInstalled;
};

class PrintWindows : public QObject {
  Q_OBJECT
 public:
  // `owner` is the editor window: the print windows are its children and end with it.
  PrintWindows(PrintWindowsHost host, QWidget* owner);

  // cmdSetUp and the preview's Setup (modal); the print dialog's Setup (modeless).
  void ShowPageSetup(QWidget* over, bool modal);
  // mnuPrint and the preview's Print.
  void ShowPrintDialog();
  // mnuPrintPreview.
  void ShowPreview();
  // Printer Setup: the printer and the document's paper.
  void PrinterSetup();
  // The print dialog's Print: PrintSpread on the chosen printer; the preview closes after a
  // print. False when nothing was printed.
  bool Print(const PrintDlgValues& values);

  FrmSpreadPreview* Preview() const;
  FrmPrintDlg* PrintDialog() const;
  FrmPagesetup* PageSetup() const;
  // The grid or its settings changed: the open preview paginates again.
  void GridChanged();

 private:
  PrintWindowsHost host_;
  QWidget* owner_;
  QPointer<FrmSpreadPreview> preview_;
  QPointer<FrmPrintDlg> printDlg_;
  QPointer<FrmPagesetup> setup_;  // the one open now (modal or not)
};

}  // namespace tavri
