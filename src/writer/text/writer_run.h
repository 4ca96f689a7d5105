// What a report writer table's command gets from the run that calls it: the session, the Ui for
// its messages, the worker pool for a recalculation and the open report text.
#pragma once

namespace tavri {

struct Session;
class Ui;
class WorkerPool;
class ReportText;

struct WriterRun {
  Session& s;
  Ui& ui;
  WorkerPool& pool;
  ReportText& out;
};

// The market recalculated when its distances or results are stale, its notices shown.
void RecalcIfStale(WriterRun& run);

}  // namespace tavri
