#include "base/progress_steps.h"

#include <algorithm>

namespace tavri {

namespace {

// The first step count at which `percent` of `total` is reached.
int64_t StepsFor(int percent, int64_t total) { return (total * percent + 99) / 100; }

}  // namespace

ProgressSteps::ProgressSteps(Progress& progress, int64_t total)
    : progress_(progress), total_(std::max<int64_t>(total, 1)) {
  progress_.SetProgress(0);
  next_ = StepsFor(1, total_);
}

void ProgressSteps::Check() {
  progress_.Yield();
  if (progress_.Cancelled()) throw WorkCancelled{};
}

void ProgressSteps::Moved() {
  const int percent = static_cast<int>(std::min<int64_t>(done_ * 100 / total_, 100));
  if (percent > shown_) {
    shown_ = percent;
    progress_.SetProgress(percent);
  }
  next_ = percent >= 100 ? INT64_MAX : StepsFor(percent + 1, total_);
  Check();
}

}  // namespace tavri
