// Opening a model: File > "&Open  Model  File", the recent-model items, and LoadModelFile, which
// reads a model file and brings the main window in line with it.
//
// The old model stays whole until a new one has been read: the save offer comes first, but the
// chain dialog, the street layers and the previous model's display are cleared only after the
// read succeeded, so a cancelled dialog or a bad file leaves the open model, its grids, captions
// and file label exactly as they were.
#pragma once

#include <string>

#include "mainwindow/model_commands.h"

namespace tavri {

inline constexpr const char* kOpenModelFilter =
    "All Files (*.*)|*.*| Balance files (*.bal)|*.bal| Tactic files (*.p*)|*.p*";

// Reads the model file at path and sets the window up for it: mode, population headings, the
// dialogs and caches that belong to one model, every grid, group definitions, menus, file label
// and captions. replacing: a model was loaded when the command began, so its leftovers are
// cleared once the new one is read. False when the read failed (the reader showed why); then
// nothing in the session or on the window has changed but GridEventsOn, which is on again.
bool LoadModelFile(ModelCommandContext& c, const std::string& path, bool replacing);

// File > "&Open  Model  File".
void OpenModelFile(ModelCommandContext& c);

// The recent-model item `index` (0 to 2) of the File menu.
void OpenRecentModel(ModelCommandContext& c, int index);

}  // namespace tavri
