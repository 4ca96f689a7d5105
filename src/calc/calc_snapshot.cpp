/*
 * Copies a session's model, flags and calculation and moves them back. Both wrappers copy before
 * the work starts and restore only on a cancel, so any other exception passes through with the
 * changes left in place.
 */
#include "calc/calc_snapshot.h"

#include <utility>

#include "base/progress_steps.h"

namespace tavri {

void CalcSnapshot::Take(Session& s) {
  model_ = s.model;
  run_ = s.run;
  if (distances_) {
    calc_ = s.calc;
    return;
  }
  Matrix1<float> distances = std::move(s.calc.DistanceMatrix);
  calc_ = s.calc;
  s.calc.DistanceMatrix = std::move(distances);
}

// The copies are moved out, so each one serves a single Restore until Take fills them again.
void CalcSnapshot::Restore(Session& s) {
  s.model = std::move(model_);
  s.run = std::move(run_);
  if (distances_) {
    s.calc = std::move(calc_);
    return;
  }
  Matrix1<float> distances = std::move(s.calc.DistanceMatrix);
  s.calc = std::move(calc_);
  s.calc.DistanceMatrix = std::move(distances);
}

void PutBackIfCancelled(Session& s, bool distances, const std::function<void()>& work) {
  CalcSnapshot before(s, distances);
  try {
    work();
  } catch (const WorkCancelled&) {
    before.Restore(s);
    throw;
  }
}

std::optional<CalibrationOutcome> RunCancellable(
    Session& s, Progress& progress, const std::function<void()>& checkLast,
    const std::function<CalibrationOutcome(const std::function<void()>& checkLast)>& run) {
  CalcSnapshot before(s);
  const std::function<void()> commit = [&] {
    // The last edit is committed first, so that the new copy includes it and a later cancel keeps
    // it.
    if (checkLast) checkLast();
    before.Take(s);
  };
  std::optional<CalibrationOutcome> out;
  if (!RunUntilCancelled(progress, [&] { out = run(commit); })) {
    before.Restore(s);
    return std::nullopt;
  }
  return out;
}

}  // namespace tavri
