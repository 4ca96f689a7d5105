// What the model-grid loaders share: the trap that turns a run-time failure into the loader's
// error box, and the guard that makes a write outside the sheet such a failure.
#pragma once

#include <new>
#include <string>

#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"

namespace tavri::grid_load {

// Runs `body`; a run-time failure (an out-of-memory one included) is shown as
// "<label> - Error # ..." under `title` and ends the load with what was written kept.
template <class Body>
bool Trapped(Ui& ui, const std::string& label, const std::string& title, Body&& body) {
  try {
    try {
      body();
      return true;
    } catch (const std::bad_alloc&) {
      throw RuntimeError(kErrOutOfMemory);
    }
  } catch (const RuntimeError& e) {
    ui.MsgBox(ErrorMessage(label, e), MsgButtons::OK, title);
    return false;
  }
}

// A loader's rows and columns lie inside the grid its set-up shaped; a grid that is smaller is
// the subscript failure a loader reports, never a write outside the sheet.
inline void RequireCell(const Sheet& g, int c, int r) {
  if (c < 1 || r < 1 || c > g.ColCount() || r > g.RowCount()) throw RuntimeError(kErrSubscript);
}

// Record counts that a file may have forged: none below 0.
inline int RowsFor(int16_t count) { return count > 0 ? count : 0; }

}  // namespace tavri::grid_load
