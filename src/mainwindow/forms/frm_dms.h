// FrmDMS: the market share display window. It is loaded hidden with the main window and shown by
// Display > Mkt Shr or TA Vol and Display > MS or TA with Map: the controls along the top, the
// square main map Picture1, the label panel and the overview map Picture2. The rules are
// MktShrDisplay's (maps/mktshare/mkt_share_display.h); the window moves texts between it and
// the widgets.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "maps/drawn_model.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavri {

struct Session;
struct MapState;
struct MainGrids;
class MainWindowPort;
class Ui;
class MapPictureWidget;
class MktShrDisplay;
class SectorDialogPort;
class MapActivationFilter;
class EntryBoxes;
class EscStopsDrawing;
class FrmLSProfile;

class FrmDMS : public QMainWindow {
  Q_OBJECT
 public:
  FrmDMS(Session& session, MapState& maps, Ui& ui, QWidget* parent = nullptr);
  ~FrmDMS() override;

  MktShrDisplay& Display() { return *dms_; }
  MapPictureWidget* Picture1() const { return picture1_; }
  MapPictureWidget* Picture2() const { return picture2_; }

  // What the window needs of the main window.
  struct MainLinks {
    MainGrids* grids = nullptr;
    MainWindowPort* port = nullptr;
    SectorDialogPort* sectorDialogs = nullptr;
    std::function<void()> showLayerDialog;
  };
  void SetMainLinks(MainLinks links);

  // ShowMktShrDisplay: shows the window maximised, lays it out, sets the whole-model view and
  // draws the overview.
  void ShowMktShrDisplay();
  void cmdExitClick();
  // Another model replaced the open one: the window forgets what it drew and chose of the last
  // one, asking nothing, and closes; the next opening draws the new model afresh.
  void ModelReplaced();
  QPushButton* Button(const std::string& name) const;

  // Runs a command of the window: the widgets' texts in, the command, the widgets brought up to
  // date. Nothing runs while streets are drawn unless `whileDrawing`.
  void Run(const std::function<void()>& command, bool whileDrawing = false);
  // A box's entry read by the window's command as Run runs it: false when the command refused it.
  bool RunEntry(const std::function<bool()>& take, bool whileDrawing = false);
  void Activate();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  class Host;
  class Tool;
  class GroupCombo;
  void MakeControls(QWidget* central);
  void Load();
  void LayOut();
  void Gather();
  void Sync();
  void ApplyFocus();
  void cmdPrintClick();
  void cmdMapClick();
  void ColouringClick(int index);

  Session& session_;
  MapState& maps_;
  Ui& ui_;
  MapPictureWidget* picture1_ = nullptr;
  MapPictureWidget* picture2_ = nullptr;
  std::array<QLabel*, 24> label1_{};
  QLabel* lblMileHead_ = nullptr;
  QLabel* lblFacSec_ = nullptr;
  QLineEdit* txtFacSec_ = nullptr;
  QLineEdit* txtMScut_ = nullptr;
  std::array<QRadioButton*, 3> optValue_{};
  QRadioButton* optFacil_ = nullptr;
  QRadioButton* optSector_ = nullptr;
  std::array<QRadioButton*, 3> optSC_{};
  QComboBox* cmbSecGrp_ = nullptr;
  QComboBox* cmbFacGrp_ = nullptr;
  std::map<std::string, QPushButton*, std::less<>> buttons_;
  MainLinks links_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<MktShrDisplay> dms_;
  std::unique_ptr<Tool> tool_;
  FrmLSProfile* lsProfile_ = nullptr;
  MapActivationFilter* activation_ = nullptr;
  DrawnModel drawn_;
  EscStopsDrawing* escKeys_ = nullptr;
  EntryBoxes* boxes_ = nullptr;
  bool running_ = false;
  bool unloaded_ = false;
  bool cancelled_ = false;  // the lifestyle dialog's Cancel
  int pointerShown_ = 0;
};

}  // namespace tavri
