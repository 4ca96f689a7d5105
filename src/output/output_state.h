// What the printing of formatted reports keeps for the whole run (the main window's
// FormatReportWindows holds it): the zoom the print preview opens with and the printer Printer
// Setup chose.
#pragma once

#include <cstdint>

#include "base/ui.h"

namespace tavri {

struct OutputState {
  // The preview's zoom choice (an index of kPreviewZooms); 200 % until the page set-up is
  // confirmed once.
  int16_t PreviewZoomIndex = 0;
  // The printer (or PDF file) Printer Setup chose; until then the default printer.
  PrintChoice printer;
  bool printerChosen = false;
};

}  // namespace tavri
