// The market dialog (frmMapMkt) and the two street-layer dialogs (FrmMap, FrmMultiMap), shown
// modal by the "with Map" display commands and the map windows' Mod Map buttons. Each is made on
// its first showing and afterwards only hidden, so that what the analyst left stays for the next.
#pragma once

#include <QDialog>
#include <array>

#include "maps/layer_files.h"
#include "maps/map_market.h"
#include "maps/street_display.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace tavri {

class EntryBoxes;
struct Session;
struct MapState;
class Ui;
class MainWindowPort;

// frmMapMkt: "Fill in the market number and path for the map files".
class FrmMapMkt : public QDialog {
  Q_OBJECT
 public:
  FrmMapMkt(Session& s, MapState& maps, Ui& ui, MainWindowPort& port, QWidget* parent = nullptr);
  // Load when not loaded, then Activate.
  void Prepare();
  // Prepare, then modal until Continue, Cancel or the close box.
  void ShowModal();
  void cmdContinueClick();
  void cmdCancelClick();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void Load();
  void Activate();
  MapMarketControls Gather() const;
  void Show(const MapMarketControls& c);
  void Focus(const std::string& name);
  void Hide();

  Session& s_;
  MapState& maps_;
  Ui& ui_;
  MainWindowPort& port_;
  bool loaded_ = false;
  EntryBoxes* boxes_ = nullptr;
  std::array<QComboBox*, 5> cmbMkt_{};
  std::array<QLineEdit*, 5> txtMapPath_{};
  QLineEdit* txtSector_ = nullptr;
};

// What FrmMap and FrmMultiMap share: the rows' labels and options, the cut-off box, Cancel.
class LayerDialogBase : public QDialog {
  Q_OBJECT
 public:
  LayerDialogBase(MapState& maps, Ui& ui, QWidget* parent);
  void ShowModal();
  void cmdCancelClick();
  virtual void Prepare() = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  // Adds the cut-off text and box, and the two buttons, under the rows.
  void AddFooter(class QGridLayout* grid, int row, const char* saveCaption);
  // The cut-off the dialog loads, which the keys then change.
  void ShowCutoff(const std::string& text);
  // The save button: the boxes read, then the dialog's own saving.
  void SaveClick();
  virtual void Save() = 0;

  MapState& maps_;
  Ui& ui_;
  bool loaded_ = false;
  QLineEdit* txtPrintMin_ = nullptr;
  std::array<QRadioButton*, 8> optYes_{};
  std::array<QRadioButton*, 8> optNo_{};
  EntryBoxes* boxes_ = nullptr;
};

// FrmMap: "Map File Information", one market.
class FrmMap : public LayerDialogBase {
  Q_OBJECT
 public:
  FrmMap(Session& s, MapState& maps, Ui& ui, QWidget* parent = nullptr);
  void Prepare() override;
  void Save() override;
  LayerFileControls Gather() const;

 private:
  void Show(const LayerFileControls& c);
  Session& s_;
  LayerFileControls c_;
  std::array<QLineEdit*, 8> txtMapFile_{};
};

// FrmMultiMap: "Multiple Market Map File Information", two to four markets.
class FrmMultiMap : public LayerDialogBase {
  Q_OBJECT
 public:
  FrmMultiMap(Session& s, MapState& maps, Ui& ui, QWidget* parent = nullptr);
  void Prepare() override;
  void Save() override;

 private:
  MultiLayerControls Gather() const;
  Session& s_;
  std::array<QCheckBox*, 8> check_{};
};

// The three dialogs, made when first wanted, for the display commands and the Mod Map buttons.
class QtStreetLayerDialogs : public StreetLayerDialogs {
 public:
  QtStreetLayerDialogs(Session& s, MapState& maps, Ui& ui, MainWindowPort& port, QWidget* parent)
      : s_(s), maps_(maps), ui_(ui), port_(port), parent_(parent) {}
  void ShowMarketDialog() override;
  void ShowLayerDialog(bool multiMarket) override;
  FrmMapMkt* MarketDialog();
  FrmMap* LayerDialog();
  FrmMultiMap* MultiLayerDialog();

 private:
  Session& s_;
  MapState& maps_;
  Ui& ui_;
  MainWindowPort& port_;
  QWidget* parent_;
  FrmMapMkt* mkt_ = nullptr;
  FrmMap* map_ = nullptr;
  FrmMultiMap* multi_ = nullptr;
};

}  // namespace tavri
