/*
 * Runs a print command from dialog to last copy, taking one picture that serves all the copies.
 */
#include "base/window_print.h"

#include <algorithm>

#include "base/sheet_pages.h"

namespace tavri {

WindowPrintResult PrintWindowToFit(Ui& ui, PaperSize& paper, WindowPicturePort& port, const WindowPrintSteps& steps) {
  PrintDialogRequest rq;
  rq.hidePrintToFile = steps.hidePrintToFile;
  const std::optional<PrintChoice> choice = PrinterDialogOnPaperInForce(ui, rq, paper);
  if (!choice) return WindowPrintResult::Cancelled;
  if (steps.prepare) steps.prepare();
  port.Refresh();
  const bool taken = port.Capture();
  // Restoring comes before the test of taken, so a failed capture also puts the window back.
  if (steps.restore) {
    steps.restore();
    port.Refresh();
  }
  if (!taken) return WindowPrintResult::Failed;
  const int copies = std::max(1, choice->copies);
  // A job that fails ends the loop; the copies before it have already gone out.
  for (int k = 0; k < copies; ++k)
    if (!port.PrintJob(*choice)) return WindowPrintResult::Failed;
  return WindowPrintResult::Printed;
}

}  // namespace tavri
