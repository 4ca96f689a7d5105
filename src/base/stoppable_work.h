// Work of a library that cannot be cut short, run where a Cancel can still stop it at once.
//
// Design note: some library calls (the zipping that closes a workbook) run for a minute on a
// large sheet and give no way to stop them. Run on a thread, a Cancel would have to wait for the
// call's end, or leave the thread writing on after the command has returned. Run in a copy of
// the process instead, the call is stopped outright: the copy ends, the system takes back what it
// held, and nothing of it runs on. The copy shares only the files open at the copy; the caller
// keeps its hands off those (and off the call's objects) until RunStoppable returns.
#pragma once

#include <functional>

namespace tavri {

enum class StoppableEnd {
  Done,     // the work ran to its end; `code` is what it returned
  Stopped,  // `keepWaiting` said no: the work was stopped where it was
  Failed,   // the copy ended without the work's answer (it crashed)
  NotRun,   // no copy could be made (no memory, no process left): the caller runs it itself
};

struct StoppableResult {
  StoppableEnd end = StoppableEnd::NotRun;
  int code = 0;
};

// Runs `work` (whose answer is 0 to 126) in a copy of this process and asks `keepWaiting` every
// `lookMs` while it runs; `keepWaiting` runs here, so it may repaint and look at a Cancel. The
// work must not throw, nor touch anything but memory and files of its own: its changes to memory
// stay in the copy.
StoppableResult RunStoppable(const std::function<int()>& work, const std::function<bool()>& keepWaiting, int lookMs);

}  // namespace tavri
