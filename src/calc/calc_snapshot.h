// What a calibration may change, kept before it runs, so that a calibration the user cancelled
// puts the model, the calculation and the run's flags back as they were.
#pragma once

#include <functional>
#include <optional>

#include "calc/float_calibration.h"
#include "session/session.h"

namespace tavri {

class CalcSnapshot {
 public:
  // With `distances` the distances are kept too, for work that may move a sister bar, after which
  // it computes them again.
  explicit CalcSnapshot(Session& s, bool distances = false) : distances_(distances) { Take(s); }
  // Kept again, as the session stands now (after the commit of the last edit). The session is
  // not changed: its distances are only moved aside while the rest is copied.
  void Take(Session& s);
  void Restore(Session& s);

 private:
  Model model_;
  RunFlags run_;
  // The calculation without its distances, the largest matrix a market has: a calibration at
  // most fills them in where they were stale, and the flags put back still say so.
  CalcState calc_;
  bool distances_ = false;
};

// Runs long work that changes the model and the calculation as it goes: when the user cancels it,
// they and the flags are put back as they stood before (the distances too with `distances`), and
// the cancel goes on to the command's boundary.
void PutBackIfCancelled(Session& s, bool distances, const std::function<void()>& work);

// Runs a calibration command as one piece of long work: its progress ends with it, and when the
// user cancelled it (WorkCancelled) the model, the calculation and the flags are as they were
// after the commit of the last edit, and nothing is there to show. `run` gets the checkLast to
// pass on, which commits the last edit and then keeps the session as it stands.
std::optional<CalibrationOutcome> RunCancellable(
    Session& s, Progress& progress, const std::function<void()>& checkLast,
    const std::function<CalibrationOutcome(const std::function<void()>& checkLast)>& run);

}  // namespace tavri
