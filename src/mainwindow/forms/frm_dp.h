// FrmDP: the Path display window. It is loaded hidden with the main window and shown by
// Display > Path and Display > Path with Map: the square map picture Picture1 with its grid
// labels, the facility and sector boxes, the information lines, the value options in their two
// frames and the command buttons. The rules are PathWindow's (maps/path_window.h); the window
// moves texts between it and the widgets.
#pragma once

#include <QRect>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mainwindow/forms/map_window_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavri {

struct Session;
struct MapState;
class Ui;
class MapPictureWidget;
class StreetReaders;
class PathWindow;
class PathLabels;
class PathDisplayModes;
class Sheet;
class GridTabs;
class SectorDialogPort;
class MapActivationFilter;
class BoxKeyUps;
class EntryBoxes;
class EscStopsDrawing;
class PathEdits;
struct MainGrids;
class MapWindowHost;

class FrmDP : public MapWindowForm {
  Q_OBJECT
 public:
  FrmDP(Session& session, MapState& maps, Ui& ui, QWidget* parent = nullptr);
  ~FrmDP() override;

  PathWindow& Path() { return *path_; }
  PathLabels& Labels() { return *labels_; }
  PathEdits& Edits() { return *edits_; }

  // What the window needs of the main window: the barrier grid and the tab control that Exit
  // brings up to date, the barrier grid's focus, the sector dialogs whose lists activation
  // refills, and the street-layer dialog of Mod Map.
  struct MainLinks {
    MainGrids* grids = nullptr;  // the grids the edits write
    Sheet* spbarr = nullptr;
    GridTabs* tabs = nullptr;
    std::function<void()> focusBarGrid;
    SectorDialogPort* sectorDialogs = nullptr;
    std::function<void()> showLayerDialog;
  };
  void SetMainLinks(MainLinks links);

  // The extra sector options of the model (OptSec_24 .. OptSec_33).
  void SetDPXtraSecOpts();
  // Shows the window maximised and lays it out round the square picture, for a main window of
  // this size (twips, frame included).
  void ShowPathDisplay(int mainWidthTwips, int mainHeightTwips);
  // The full view of the model on the picture, then its redraw.
  void InitPicFull();
  // The full redraw of the picture at the present view.
  void DisplayModel();
  // Exit: the Path window's Exit; the window is hidden unless renumbering goes on.
  void cmdExitClick();
  QPushButton* cmdMap() const { return Button("cmdMap"); }
  void cmdMapClick();
  // The street readers the window draws with.
  const StreetReaders& Streets() const;
  // Another model replaced the open one: the window forgets its modes, choices and undo stores,
  // asking nothing, and closes; the next opening draws the new model afresh.
  void ModelReplaced();
  // The activation steps (also run by the window's activation filter).
  void Activate() override;
  void ModelChangedInPlace(const DrawnModel& drawn) override;
  // The window's activation runs also when a dialog of its command closes (Chg Facil's, the
  // barrier picker's).
  bool ActivatedInsideCommands() const override { return true; }
  // Print and Save Map.
  void cmdPrintClick();
  void cmdSaveClick();

  QPushButton* Button(const std::string& name) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Tool;
  class EditDialogs;
  void Gather() override;
  void Sync() override;
  void AfterRun() override { ApplyFocus(); }
  void KeyPreview(bool on) override;
  void ApplyFocus();
  void MakeControls(QWidget* central);
  void LayOutFrames();
  // The controls placed for the window's present size round the square picture.
  void LayOutPanel();
  // The information lines widened to their texts, from their places in the layout.
  void FitInfoLines();
  void ConnectLabelsAndModes();

  std::array<QLabel*, 3> lblInfo_{};
  std::array<QRect, 3> infoPlaces_{};  // as the layout places them
  QLabel* lblfacil_ = nullptr;
  QLabel* lblsector_ = nullptr;
  QLineEdit* txtFacil_ = nullptr;
  QLineEdit* txtSector_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  std::array<QRadioButton*, 16> optFac_{};
  std::array<QRadioButton*, 34> optSec_{};
  QCheckBox* checkVarIcon_ = nullptr;
  std::map<std::string, QPushButton*, std::less<>> buttons_;
  MainLinks links_;
  std::unique_ptr<PathWindow> path_;
  std::unique_ptr<PathLabels> labels_;
  std::unique_ptr<PathDisplayModes> modes_;
  std::unique_ptr<Tool> tool_;
  std::unique_ptr<PathEdits> edits_;
  std::unique_ptr<EditDialogs> dialogs_;
  EscStopsDrawing* escKeys_ = nullptr;
  BoxKeyUps* keyUps_ = nullptr;
  EntryBoxes* boxes_ = nullptr;
  int mainWidth_ = 0;  // the main window's size at the opening, twips
  int mainHeight_ = 0;
};

}  // namespace tavri
