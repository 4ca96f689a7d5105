// What a report writer table's command gets from the run that calls it: the session, the Ui for
// its messages, the worker pool for a recalculation, the open report text and, in the program,
// the main window's grids for the tables that write a result back into them.
#pragma once

namespace tavri {

struct Session;
class Ui;
class WorkerPool;
class ReportText;
struct MainGrids;

struct WriterRun {
  Session& s;
  Ui& ui;
  WorkerPool& pool;
  ReportText& out;
  MainGrids* grids = nullptr;  // null in core tests
};

// The market recalculated when its distances or results are stale, its notices shown.
void RecalcIfStale(WriterRun& run);

}  // namespace tavri
