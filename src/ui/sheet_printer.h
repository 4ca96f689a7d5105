// Sends a sheet's pages to a printer or a PDF file.
#pragma once

#include "base/dates.h"
#include "base/sheet.h"
#include "base/ui.h"

namespace tavri {

// Prints the sheet as its print settings say (range, copies, margins, orientation or smart
// fit, header and footer) on the printer or into the PDF file that `target` names, on the
// target's paper. A PDF is written beside its name and renamed over it when complete. False
// when the printer or file cannot be opened or written; a PDF target is then left as it was.
// A page range that names no page there is prints nothing and is no failure.
bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today);
// The same, a page a step of the progress; a cancel (WorkCancelled, passed on) drops the job:
// nothing reaches the printer and a PDF target stays as it was.
bool PrintSheet(const Sheet& sheet, const PrintChoice& target, const Date& today, Progress& progress);

}  // namespace tavri
