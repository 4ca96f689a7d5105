// Long work counted in steps: the bar moved, the window repainted and the Cancel looked at each
// time the work has gone a percent further; a cancel throws WorkCancelled.
//
// Design note: a report or an export is many nested loops deep when its user presses Cancel, and
// every level would have to pass a "stopped" back up by hand. The loops count their steps here
// instead, and the command that opened the work catches WorkCancelled at its boundary, where it
// alone knows what to put back (the report on show, the file, the model and its flags). Only a
// boundary that catches it may run work that counts steps; a Progress that never cancels (the
// tests' ScriptedUi unless told, NullProgress) never throws.
#pragma once

#include <cstdint>
#include <functional>

#include "base/ui.h"

namespace tavri {

// The user cancelled the work that showed its progress. No std::exception: the run-time error
// traps that turn any exception into an error box must let it pass.
struct WorkCancelled {};

// Steps counted while other steps on the same port are still counting (a Tactics row's basis of
// sales within the run's rows) are that one step of theirs: the bar moves on within the span of
// that step and never goes back, so one command shows one bar from 0 to 100.
class ProgressSteps {
 public:
  // Shows 0 % of `total` steps (at least one), or, nested, what the outer steps show.
  ProgressSteps(Progress& progress, int64_t total);
  ~ProgressSteps();
  ProgressSteps(const ProgressSteps&) = delete;
  ProgressSteps& operator=(const ProgressSteps&) = delete;
  // `n` more steps done; at each new percent the bar moves, pending paint events run and a
  // cancel throws WorkCancelled.
  void Advance(int64_t n = 1) {
    done_ += n;
    if (done_ >= next_) Moved();
  }
  // The cancel looked at now, whatever the count (before work that cannot be cut short).
  void Check();

 private:
  void Moved();

  // The percent of the whole bar this steps' count `done` stands for.
  int BarPercent(int64_t done) const;

  Progress& progress_;
  ProgressSteps* outer_;  // the steps this one counts within, or null
  int64_t total_;
  int64_t done_ = 0;
  int64_t next_ = 0;  // the step count at which the next percent is reached
  int shown_ = 0;     // of this count
  int barShown_ = 0;  // of the whole bar, as last shown by this or any steps nested in it
  int from_ = 0;      // the span of the whole bar this count covers
  int to_ = 100;
};

// The end of a command's progress: the bar goes (SetProgress(-1)) however the scope is left.
class ProgressEnd {
 public:
  explicit ProgressEnd(Progress& progress) : progress_(progress) {}
  ~ProgressEnd() { progress_.SetProgress(-1); }
  ProgressEnd(const ProgressEnd&) = delete;
  ProgressEnd& operator=(const ProgressEnd&) = delete;

 private:
  Progress& progress_;
};

// Runs a command's long work as its boundary: the bar goes at the end however it ends, and false
// when the user cancelled it, the caller then putting back what it alone knows of.
inline bool RunUntilCancelled(Progress& progress, const std::function<void()>& work) {
  const ProgressEnd end(progress);
  try {
    work();
  } catch (const WorkCancelled&) {
    return false;
  }
  return true;
}

}  // namespace tavri
