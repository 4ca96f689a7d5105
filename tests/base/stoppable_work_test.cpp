// Work run where a Cancel stops it at once: its answer, its stop and its crash.
#include "base/stoppable_work.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tavri {
namespace {

// No copy of the process is left running or unreaped.
void ExpectNoCopyLeft() {
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(RunStoppable, WorkThatEndsGivesItsAnswerAndLeavesThisProcessAsItWas) {
  int changed = 1;
  int looks = 0;
  const StoppableResult r = RunStoppable(
      [&changed] {
        changed = 2;
        ::usleep(120 * 1000);
        return 42;
      },
      [&looks] {
        ++looks;
        return true;
      },
      10);
  EXPECT_EQ(r.end, StoppableEnd::Done);
  EXPECT_EQ(r.code, 42);
  EXPECT_EQ(changed, 1);  // the work's changes stayed in its copy
  EXPECT_GT(looks, 0);    // asked while it ran
  ExpectNoCopyLeft();
}

// Work that would never end of itself is stopped where it is by the first "no".
TEST(RunStoppable, ANoStopsWorkThatWouldNeverEnd) {
  int looks = 0;
  const StoppableResult r = RunStoppable(
      [] {
        for (;;) ::pause();
        return 0;
      },
      [&looks] { return ++looks < 3; }, 10);
  EXPECT_EQ(r.end, StoppableEnd::Stopped);
  EXPECT_EQ(looks, 3);
  ExpectNoCopyLeft();
}

TEST(RunStoppable, WorkThatCrashesFailsWithoutAnAnswer) {
  const StoppableResult r = RunStoppable(
      [] {
        ::raise(SIGKILL);
        return 0;
      },
      [] { return true; }, 10);
  EXPECT_EQ(r.end, StoppableEnd::Failed);
  ExpectNoCopyLeft();
}

}  // namespace
}  // namespace tavri
