// The main window's start-up: run state, recent models, the system file and its settings, the
// hidden windows' captions, the model arrays, the setting lists and the grids, in one fixed order.
//
// It runs once, when the main window first loads; the window is shown, maximised, first. Errors
// before the system file is found end the program with the " load form error" message; so do
// model arrays too large for the machine. Nothing after that ends it.
#pragma once

namespace tavri {

struct Session;
struct MainGrids;
struct LifestyleState;
class Ui;
class SettingsStore;
class MainWindowPort;

// True when the main window is ready (no model open); false when the program ends (the window
// has been closed without Quit).
bool Startup(Session& s, Ui& ui, SettingsStore& store, MainWindowPort& port, MainGrids& grids);

// The run-time state every start-up begins from.
void InitRunState(Session& s);

// The window effects of the lifestyle scheme in force: the lifestyle report and graph items
// shown only for schemes that weigh the pull, and one facility-grid weight column per segment,
// headed by its code, taking whole numbers 1 to 300.
void ShowLifestyleDims(const LifestyleState& ls, MainGrids& grids, MainWindowPort& port);

// "Tavri Professional  " and the model's path, on the main window and the model's other windows.
void SetFormCaptions(const Session& s, MainWindowPort& port);

}  // namespace tavri
