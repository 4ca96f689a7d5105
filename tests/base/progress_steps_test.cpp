// Steps counted on the progress port: the bar they show, nested work within one of their steps,
// and the cancel.
#include "base/progress_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "support/scripted_ui.h"

namespace tavri {
namespace {

// Ten outer steps; at step `nestAt` (0: none) a nested count of `inner` steps runs before that
// step is advanced, and at `nestTwiceAt` a second nested count inside the first.
std::vector<int> BarOf(int nestAt, int inner, bool nestTwice) {
  ScriptedUi ui;
  ProgressSteps outer(ui, 10);
  for (int i = 1; i <= 10; ++i) {
    if (i == nestAt) {
      ProgressSteps nested(ui, inner);
      for (int k = 1; k <= inner; ++k) {
        if (nestTwice && k == 1) {
          ProgressSteps deeper(ui, 4);
          for (int d = 0; d < 4; ++d) deeper.Advance();
        }
        nested.Advance();
      }
    }
    outer.Advance();
  }
  return ui.progress;
}

TEST(ProgressSteps, NestedWorkMovesTheOneBarOnWithinItsStep) {
  struct Case {
    int nestAt;
    int inner;
    bool nestTwice;
    std::vector<int> bar;
  };
  const Case cases[] = {
      {0, 0, false, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
      // Step 3 of ten covers 20 to 30: the nested count moves the bar through it.
      {3, 5, false, {0, 10, 20, 22, 24, 26, 28, 30, 40, 50, 60, 70, 80, 90, 100}},
      // The last step: the nested count reaches 100 itself, and the outer end adds nothing.
      {10, 2, false, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100}},
      // A count nested in the nested one moves within its first step, 20 to 22.
      {3, 5, true, {0, 10, 20, 21, 22, 24, 26, 28, 30, 40, 50, 60, 70, 80, 90, 100}},
  };
  for (const Case& c : cases) {
    const std::vector<int> bar = BarOf(c.nestAt, c.inner, c.nestTwice);
    EXPECT_EQ(bar, c.bar) << c.nestAt << " " << c.inner << " " << c.nestTwice;
  }
}

TEST(ProgressSteps, ACountThatEndsHandsTheBarBackToTheOneItWasNestedIn) {
  ScriptedUi ui;
  std::optional<ProgressSteps> first;
  first.emplace(ui, 2);
  first->Advance(2);
  first.reset();
  // Not nested any longer: a new count starts a bar of its own.
  ProgressSteps second(ui, 2);
  second.Advance();
  EXPECT_EQ(ui.progress, (std::vector<int>{0, 100, 0, 50}));
}

TEST(ProgressSteps, ACancelSeenInNestedWorkStopsIt) {
  ScriptedUi ui;
  ProgressSteps outer(ui, 4);
  outer.Advance();
  ui.CancelAtCheck(2);
  bool stopped = false;
  try {
    ProgressSteps nested(ui, 100);
    for (int k = 0; k < 100; ++k) nested.Advance();
  } catch (const WorkCancelled&) {
    stopped = true;
  }
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(std::is_sorted(ui.progress.begin(), ui.progress.end()));
}

}  // namespace
}  // namespace tavri
