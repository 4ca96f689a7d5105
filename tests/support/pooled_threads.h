// The threads of Qt's global thread pool, which Qt's own image work runs on (a print at printer
// resolution scales and converts the pictures it paints). An idle one waits half a minute for
// more work, and the application's end stops them without joining them: the form tests end them
// first, so that no thread of theirs is still leaving as the process ends.
#pragma once

namespace tavri {

// How many of the pool's threads the system still runs.
int PooledThreadCount();

// Stops the pool's threads and waits, up to `ms`, until the system runs none of them; false when
// some are still there.
bool EndPooledThreads(int ms = 5000);

}  // namespace tavri
