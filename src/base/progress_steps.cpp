/*
 * Turns counted steps into movements of one bar. Nested counters are chained through outer_, with
 * the innermost in the port's steps_, and each maps its percent into the span of one outer step.
 * They must therefore end in reverse order of creation.
 */
#include "base/progress_steps.h"

#include <algorithm>

namespace tavri {

namespace {

// The first step count at which `percent` of `total` is reached.
int64_t StepsFor(int percent, int64_t total) { return (total * percent + 99) / 100; }

}  // namespace

ProgressSteps::ProgressSteps(Progress& progress, int64_t total)
    : progress_(progress), outer_(progress.steps_), total_(std::max<int64_t>(total, 1)) {
  progress_.steps_ = this;
  next_ = StepsFor(1, total_);
  if (!outer_) {
    progress_.SetProgress(0);
    return;
  }
  from_ = outer_->barShown_;
  // With 1 of 4 outer steps done the span is 25 to 50, so a nested count at half shows 25 + 12 =
  // 37.
  to_ = std::max(from_, outer_->BarPercent(outer_->done_ + 1));
  barShown_ = from_;
}

ProgressSteps::~ProgressSteps() {
  if (progress_.steps_ == this) progress_.steps_ = outer_;
}

int ProgressSteps::BarPercent(int64_t done) const {
  const int64_t percent = std::min<int64_t>(done * 100 / total_, 100);
  return from_ + static_cast<int>((to_ - from_) * percent / 100);
}

void ProgressSteps::Check() {
  progress_.Yield();
  if (progress_.Cancelled()) throw WorkCancelled{};
}

void ProgressSteps::Moved() {
  const int percent = static_cast<int>(std::min<int64_t>(done_ * 100 / total_, 100));
  if (percent > shown_) {
    shown_ = percent;
    const int bar = BarPercent(done_);
    if (bar > barShown_) {
      // Outer counts learn the value too, so none later moves the bar back.
      for (ProgressSteps* s = this; s; s = s->outer_) s->barShown_ = std::max(s->barShown_, bar);
      progress_.SetProgress(bar);
    }
  }
  next_ = percent >= 100 ? INT64_MAX : StepsFor(percent + 1, total_);
  Check();
}

}  // namespace tavri
