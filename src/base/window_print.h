// Printing a window as one picture of itself: the usual order of a window's print command.
//
// The printer dialog asks the printer and the copies; the caller prepares what the window is to
// show (labels hidden, modes cleared), the window repaints and lets pending events run, the port
// takes one picture, and each copy is a print job of its own holding that picture on one page.
#pragma once

#include <functional>

#include "base/paginator.h"
#include "base/ui.h"

namespace tavri {

// A window's picture as the print commands need it. The port holds the last picture taken.
class WindowPicturePort {
 public:
  virtual ~WindowPicturePort() = default;
  // Repaints the window now and lets pending events run.
  virtual void Refresh() = 0;
  // Takes the window's picture; false when there is nothing to take (a window of no size).
  virtual bool Capture() = 0;
  // One print job of one page with the picture taken last, fitted to the page; false on failure.
  virtual bool PrintJob(const PrintChoice& target) = 0;
};

struct WindowPrintSteps {
  bool hidePrintToFile = true;
  // What the window shows for the print, and how it is put back after the capture. Either may be
  // empty.
  std::function<void()> prepare;
  std::function<void()> restore;
};

enum class WindowPrintResult { Printed, Cancelled, Failed };

// The print command's steps in order, on the paper in force (PrinterDialogOnPaperInForce); a
// Cancel in the printer dialog prints nothing and says nothing. A failure is returned for the caller to show in its own
// trapped-error form (kErrPrinter), and the window is put back in every case.
WindowPrintResult PrintWindowToFit(Ui& ui, PaperSize& paper, WindowPicturePort& port,
                                   const WindowPrintSteps& steps = {});

}  // namespace tavri
