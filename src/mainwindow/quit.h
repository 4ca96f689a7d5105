// Quit (the File menu's "&Quit") and the close of the main window, which runs it.
#pragma once

#include <functional>

namespace tavri {

struct Session;
class Ui;
class SettingsStore;

// What Quit's Yes runs: Save Model for a model with a file, Save Model As for one without.
struct ModelSavers {
  std::function<void()> SaveModel;
  std::function<void()> SaveModelAs;
};

// True when the program is to end now; false with DoNotCancel set when the user keeps it running.
// The recent-model list is written to the settings store on the ways out (and after Yes to the
// save question even when the user then stays).
bool Quit(Session& s, Ui& ui, SettingsStore& store, const ModelSavers& savers);

// The main window's close, by any way: true when it may close. GetOut (a start-up that failed)
// closes it without Quit.
bool MayCloseMainWindow(Session& s, Ui& ui, SettingsStore& store, const ModelSavers& savers);

}  // namespace tavri
