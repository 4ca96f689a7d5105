/*
 * Opens a model chosen in the file dialog or picked from the recent list. Both commands note
 * whether a model is loaded, offer to save it, update the recent list and hand the path to
 * LoadModelFile. That reads the file with grid events off, clears what the replaced model left in
 * the window, applies the mode, reloads the grids and enables the menus.
 */
#include "mainwindow/open_model.h"

#include "base/file_values.h"
#include "base/codec.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/read_model.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "imports/import_menus.h"
#include "mainwindow/captions.h"
#include "mainwindow/file_label.h"
#include "mainwindow/grid_setups.h"
#include "mainwindow/model_mode.h"
#include "mainwindow/model_reset.h"
#include "mainwindow/save_model.h"
#include "mainwindow/startup.h"
#include "model/model_file.h"
#include "session/main_window_port.h"
#include "session/model_kind.h"
#include "session/recent_models.h"
#include "session/session.h"

namespace tavri {

namespace {

// The group definitions the grids show are what the model keeps: the first 14 facility and 13
// sector groups are taken back from the grids.
constexpr int kFacilityGroupsTaken = 14;
constexpr int kSectorGroupsTaken = 13;

// Both ends of LoadModelFile, the failed read and the finished load, come through here, so the
// busy state and status text do not outlast the load.
void EndLoading(ModelCommandContext& c) {
  c.ui.SetBusy(false);
  c.ui.SetStatus("");
  c.port.ProcessPendingEvents();
}

// The grids must already show the new model, or the old model's group texts would be written into
// it. Row r goes to entry r: row 14 fills FacilityGroupDefs[14], and entry 0 is not written.
void TakeGroupDefs(Session& s, const MainGrids& grids) {
  for (int r = 1; r <= kFacilityGroupsTaken; ++r)
    s.model.FacilityGroupDefs[static_cast<size_t>(r)].set(grids.spfacgrp.DisplayText(1, r));
  s.run.GridChanged = false;
  for (int r = 1; r <= kSectorGroupsTaken; ++r)
    s.model.SectorGroupDefs[static_cast<size_t>(r)].set(grids.spsecgrp.DisplayText(1, r));
}

void Enable(MainWindowPort& port, std::initializer_list<const char*> items) {
  for (const char* item : items) port.SetEnabled(kMainWindow, item, true);
}

// The save offer of the commands that replace the model; false on Cancel.
bool OfferToSaveFirst(ModelCommandContext& c) {
  if (!c.s.run.ModelLoaded) return true;
  SettleOpenWindows(c);
  return OfferToSave(c, kSaveDataFirst);
}

}  // namespace

// The caller passes replacing as it stood before the load. On a failed read this returns false
// before any clearing, mode set-up or grid reload has begun.
bool LoadModelFile(ModelCommandContext& c, const std::string& path, bool replacing) {
  Session& s = c.s;
  c.ui.SetBusy(true);
  c.ui.SetStatus("Reading Model");
  c.port.ProcessPendingEvents();
  // Stays off until the grids are reloaded, so filling them does not count as editing. Each way
  // out of this function has to turn it on again.
  s.run.GridEventsOn = false;
  if (!ReadDataVesk(s, c.ui, path)) {
    s.run.GridEventsOn = true;
    EndLoading(c);
    return false;
  }
  if (replacing) {
    s.modelReplaced.Run(ModelReplacedStep::ChainDialog, s, c.port);
    ReinitLayers(s, c.port);
    // The true says that the survey and site records already belong to the model just read; with
    // false they would be emptied as if they were the old ones.
    ClearPreviousModel(s, c.grids, c.port, true);
  }
  // Must follow the read, which brings in the model whose mode is tested here.
  if (IsTactics(s.run))
    SetTacticsMode(c);
  else
    SetBalanceMode(c);
  SetPopHeaders(s, c.grids.spsector1);
  // The model's lifestyle scheme shows or hides the lifestyle menus and sizes the weight columns.
  ShowLifestyleDims(s.model.Lifestyle, c.grids, c.port);
  SetUpModelComingIn(s, c.port);

  c.ui.SetStatus("Loading Grids");
  c.port.ProcessPendingEvents();
  // Has to come before TakeGroupDefs, which reads the group texts back from these grids.
  ReloadModelGrids(s, c.grids, c.port, c.ui);
  s.run.GridEventsOn = true;
  s.run.SecColumnSorted = false;
  s.run.FacColumnSorted = false;
  TakeGroupDefs(s, c.grids);

  Enable(c.port, {"mnuFsaveas", "mnuFPrintAllInput", "mnuFSaveGridXLS", "mnuedit", "mnuCalc", "mnuFexport"});
  // Undoes the disabling done by SetTacticsMode, so a Tactics model just opened can be saved too.
  EnableSaveModel(c, true);
  c.port.SetText(kMainWindow, "lblhead_37", ModelFileLabel(s.run.ModelPath));
  ShowFormCaptions(s, c.port);
  Enable(c.port, {"mnuDisplay", "mnuReptWriter", "mnuPrintNoSort", "mnuGraph", "mnuLifestyle"});
  EnableSurveyMenu(s, c.port);
  EndLoading(c);
  return true;
}

void OpenModelFile(ModelCommandContext& c) {
  Session& s = c.s;
  if (!CommitLastEdit(c)) return;
  c.port.ProcessPendingEvents();
  s.run.DBaseFolder.clear();
  const bool replacing = s.run.ModelLoaded;
  if (!OfferToSaveFirst(c)) return;

  c.port.ProcessPendingEvents();
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = kOpenModelFilter;
  rq.filterIndex = 1;
  rq.initialFolder = FieldText(s.sys.SysSettings.DefaultFilePath);
  // A path to a file that does not exist can therefore leave the dialog, and failure has to be
  // handled in the steps after it.
  rq.mustExist = false;
  const std::optional<std::string> chosen = c.ui.FileDialog(rq);
  c.port.ProcessPendingEvents();
  if (!chosen || chosen->empty()) return;

  const std::string path = *chosen;
  try {
    // The list is updated before the file is read. An error here ends the command with the open
    // model still in place.
    RecentOnOpen(s.run.Recent, path);
    c.port.ShowRecentItems(s.run.Recent);
  } catch (const RuntimeError& e) {
    c.ui.MsgBox(ErrorMessage(" Error from sub ChooseTheModel", e), MsgButtons::OK, "Error");
    c.port.ProcessPendingEvents();
    return;
  }
  LoadModelFile(c, path, replacing);
}

void OpenRecentModel(ModelCommandContext& c, int index) {
  Session& s = c.s;
  RecentModels& recent = s.run.Recent;
  // With three items, indexes 0 to 2 pass; anything else is ignored before the save offer is made.
  if (index < 0 || index >= recent.Items) return;
  // An item with no path (the list is empty) opens nothing.
  if (recent.Paths[static_cast<size_t>(index)].empty()) return;
  const bool replacing = s.run.ModelLoaded;
  if (!OfferToSaveFirst(c)) return;
  RecentPick(recent, index);
  c.port.ShowRecentItems(recent);
  // The path is taken from the front of the list, where RecentPick has put the chosen item; index
  // may now point at another model.
  LoadModelFile(c, recent.Paths[0], replacing);
}

}  // namespace tavri
