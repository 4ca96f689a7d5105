// FrmDG: the Groups display window. It is loaded hidden with the main window and shown by
// Display > Groups and Display > Groups with Map: the square map picture Picture1 with its grid
// labels, the group type and number, the value captions, the note, the "Group Functions" and
// "Map Functions" frames, Print, Exit and the parameter menus. The rules are GroupsWindow's
// (maps/groups_window.h); the window moves texts between it and the widgets.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mainwindow/forms/map_window_form.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavri {

struct Session;
struct MapState;
class Ui;
class MapPictureWidget;
class MapWindowHost;
class GroupsWindow;
class GroupLabels;
class FrmRingGroup;
struct MainGrids;
class WorkerPool;
class SectorDialogPort;
class MapActivationFilter;

class FrmDG : public MapWindowForm {
  Q_OBJECT
 public:
  FrmDG(Session& session, MapState& maps, Ui& ui, MainGrids& grids, WorkerPool& pool, QWidget* parent = nullptr);
  ~FrmDG() override;

  GroupsWindow& Groups() { return *groups_; }

  // What the window needs of the main window: the sector dialogs whose field list the activation
  // refills, and the street-layer dialog of Mod Map.
  struct MainLinks {
    SectorDialogPort* sectorDialogs = nullptr;
    std::function<void()> showLayerDialog;
  };
  void SetMainLinks(MainLinks links);

  // Display > Groups and Groups with Map before the window shows: no group number chosen, Mod Map
  // shown only with the map.
  void PrepareOpening(bool withMap);
  // ShowGroupsMap: shown maximised, laid out, the chain table built and the full view drawn.
  void ShowGroupsMap();
  // The activation steps (also run by the window's activation filter).
  void Activate() override;
  void ModelChangedInPlace(const DrawnModel& drawn) override;
  void cmdExitClick();
  // Before another model replaces the open one, or the mode switch: a group half built is offered
  // for saving in the window's own words, over the window brought to the front as it is.
  void SettleGroupInHand();
  // Another model replaced the open one (or the mode switched): the window forgets what it drew
  // and chose of the last one and closes; the next opening draws the model afresh.
  void ModelReplaced();
  void cmdPrintClick();
  void cmdMapClick();

  QPushButton* Button(const std::string& name) const;
  QAction* MenuAction(const std::string& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Tool;
  void MakeControls(QWidget* central);
  void MakeMenus();
  void Gather() override;
  void Sync() override;
  void Exit(bool unload);

  QGroupBox* frame1_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  QGroupBox* frame3_ = nullptr;
  QRadioButton* optFacil_ = nullptr;
  QRadioButton* optSector_ = nullptr;
  QComboBox* cmbGrp_ = nullptr;
  std::map<std::string, QLabel*, std::less<>> labels_;
  std::map<std::string, QPushButton*, std::less<>> buttons_;
  std::map<std::string, QAction*, std::less<>> menus_;
  MainLinks links_;
  std::unique_ptr<GroupsWindow> groups_;
  std::unique_ptr<GroupLabels> valueLabels_;
  FrmRingGroup* ringDialog_ = nullptr;  // made on first use
  std::unique_ptr<Tool> tool_;
};

}  // namespace tavri
