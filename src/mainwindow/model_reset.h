// Clearing what the previous model left in the main window before another model replaces it,
// and emptying the street layers before another model is opened.
#pragma once

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;

// The Report tab's cells, the market-totals results, the survey and site tabs, and what other
// subsystems registered for this step (the multi-location dialog's defaults among them).
// recordsReplaced: the survey and site records are those of the model that replaced the old one
// (a read swapped them in), so they are not cleared; otherwise the old records are emptied with
// their counts kept.
void ClearPreviousModel(Session& s, MainGrids& grids, MainWindowPort& port, bool recordsReplaced);

// The street layers' vertices, counts, capacities and use-now flags, kept by the map drawing,
// which registers its reset for this step.
void ReinitLayers(Session& s, MainWindowPort& port);

}  // namespace tavri
