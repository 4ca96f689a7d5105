#include "base/stoppable_work.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdio>

namespace tavri {

namespace {

// The copy's own end: no exit handler of the program and no stream buffer it holds may run
// twice, so the copy leaves without them.
[[noreturn]] void RunInCopy(const std::function<int()>& work, pid_t parent) {
#ifdef __linux__
  // A program that ends (killed, crashed) takes the copy with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
#else
  (void)parent;
#endif
  int code = 127;
  try {
    code = work();
  } catch (...) {
    code = 127;
  }
  ::_exit(code & 0xff);
}

pid_t WaitFor(pid_t child, int* status, int options) {
  pid_t r = 0;
  do {
    r = ::waitpid(child, status, options);
  } while (r < 0 && errno == EINTR);
  return r;
}

}  // namespace

StoppableResult RunStoppable(const std::function<int()>& work, const std::function<bool()>& keepWaiting, int lookMs) {
  // What this process has buffered for its streams would be written by the copy again.
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) return {StoppableEnd::NotRun, 0};
  if (child == 0) RunInCopy(work, parent);

  const timespec look{lookMs / 1000, static_cast<long>(lookMs % 1000) * 1000000L};
  int status = 0;
  for (;;) {
    const pid_t r = WaitFor(child, &status, WNOHANG);
    if (r == child) break;
    if (r < 0) return {StoppableEnd::Failed, 0};
    if (!keepWaiting()) {
      ::kill(child, SIGKILL);
      WaitFor(child, &status, 0);
      return {StoppableEnd::Stopped, 0};
    }
    ::nanosleep(&look, nullptr);
  }
  if (WIFEXITED(status)) return {StoppableEnd::Done, WEXITSTATUS(status)};
  return {StoppableEnd::Failed, 0};
}

}  // namespace tavri
