// Clearing what the previous model left in the main window before another model replaces it,
// and emptying the street layers before another model is opened.
#pragma once

namespace tavri {

struct Session;
struct MainGrids;
class MainWindowPort;

// The one place where a model coming in (New Model, Open, Open Prj File) makes the program forget
// the one it replaces: the Report tab's cells, the market-totals results, the survey and site
// tabs, what the session keeps of the open model (ForgetOpenModelState), and what the windows
// registered for this step (the map windows and the dialogs that name the model close or go
// back to their defaults; the multi-location dialog's defaults among them). What belongs to the
// program (the system file, window places, the palettes) stays.
// recordsReplaced: the survey and site records are those of the model that replaced the old one
// (a read swapped them in), so they are not cleared; otherwise the old records are emptied with
// their counts kept.
void ClearPreviousModel(Session& s, MainGrids& grids, MainWindowPort& port, bool recordsReplaced);

// The switch from Balance to Tactics: the model and its records stay, but what was shown and
// chosen of it in Balance goes as it goes for another model (the Report tab, the totals,
// ForgetOpenModelState), and the windows registered for the switch close or load again.
void ForgetModeOfModel(Session& s, MainGrids& grids, MainWindowPort& port);

// What the session keeps of the open model beyond its records, grids and calculation: the report
// on show and its ReDo, the report dialogs' answers, the District Summary's boxes, the last
// parse, the selected block, the lifestyle and dirt-value graphs' choices and what the map
// windows share about it.
void ForgetOpenModelState(Session& s, MainWindowPort& port);

// A model coming in, whether or not one was open before it: ForgetOpenModelState, then what the
// subsystems registered for a model set up (the street layers read again, the correlation
// report by the model's surveys).
void SetUpModelComingIn(Session& s, MainWindowPort& port);

// The street layers' vertices, counts, capacities and use-now flags, kept by the map drawing,
// which registers its reset for this step.
void ReinitLayers(Session& s, MainWindowPort& port);

}  // namespace tavri
