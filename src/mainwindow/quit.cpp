/*
 * Decides whether the program may end, asking the user first. The window's close runs Quit, then
 * judges by DoNotCancel, the flag they share, not by Quit's result. Each refusal sets it through
 * KeepRunning.
 */
#include "mainwindow/quit.h"

#include "base/settings_store.h"
#include "base/ui.h"
#include "session/recent_models.h"
#include "session/session.h"

namespace tavri {

namespace {
bool KeepRunning(Session& s) {
  s.run.DoNotCancel = true;
  return false;
}
}  // namespace

bool Quit(Session& s, Ui& ui, SettingsStore& store, const ModelSavers& savers) {
  const ModelHeader& h = s.model.Header;
  if (h.FacilityCount > 0 || h.SectorCount > 0) {
    Answer a = ui.MsgBox("Do you want to save the model before exiting Tavri Professional?", MsgButtons::YesNoCancel);
    if (a == Answer::Cancel) return KeepRunning(s);
    if (a == Answer::Yes) {
      const std::function<void()>& save = s.run.ModelPath.empty() ? savers.SaveModelAs : savers.SaveModel;
      if (save) save();
    }
    // Comes after the save, so the list is written with whatever the save changed in it.
    WriteRecentModels(s.run.Recent, store);
    if (a == Answer::No) return true;
    if (ui.MsgBox("Do you wish to exit Tavri Professional?", MsgButtons::YesNo) == Answer::Yes) return true;
    return KeepRunning(s);
  }
  if (ui.MsgBox("Do you wish to exit tavri?", MsgButtons::YesNo) == Answer::Yes) {
    WriteRecentModels(s.run.Recent, store);
    return true;
  }
  return KeepRunning(s);
}

bool MayCloseMainWindow(Session& s, Ui& ui, SettingsStore& store, const ModelSavers& savers) {
  // Quit sets this flag but does not clear it; one left from an earlier refusal would block this
  // close.
  s.run.DoNotCancel = false;
  if (!s.run.GetOut) Quit(s, ui, store, savers);
  return !s.run.DoNotCancel;
}

}  // namespace tavri
