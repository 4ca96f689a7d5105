// FrmDO: the Overrides display window. It is loaded hidden with the main window and shown by
// Display > Overrides: the square map picture Picture1 with its grid labels, the facility list,
// the legend and the map command buttons. The rules are OverridesWindow's
// (maps/overrides_window.h); the window moves texts between it and the widgets.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mainwindow/forms/map_window_form.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tavri {

struct Session;
struct MapState;
class Ui;
class MapPictureWidget;
class MapWindowHost;
class OverridesWindow;
class OverrideInfoDrawing;
class MapActivationFilter;

class FrmDO : public MapWindowForm {
  Q_OBJECT
 public:
  FrmDO(Session& session, MapState& maps, Ui& ui, QWidget* parent = nullptr);
  ~FrmDO() override;

  OverridesWindow& Overrides() { return *overrides_; }

  // ShowOverDisplay: shown maximised, laid out, the chain table built and the full view drawn.
  void ShowOverDisplay();
  void Activate() override;
  void ModelChangedInPlace(const DrawnModel& drawn) override;
  void cmdExitClick();
  // Another model replaced the open one: the window forgets what it drew and chose of the last
  // one, asking nothing, and closes; the next opening draws the new model afresh.
  void ModelReplaced();
  void cmdPrintClick();

  QPushButton* Button(const std::string& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Tool;
  void MakeControls(QWidget* central);
  void Gather() override;
  void Sync() override;
  void Exit(bool unload);

  std::array<QLabel*, 6> label1_{};
  QLabel* lblfacil_ = nullptr;
  QComboBox* cmbFac_ = nullptr;
  std::map<std::string, QPushButton*, std::less<>> buttons_;
  std::unique_ptr<OverridesWindow> overrides_;
  std::unique_ptr<OverrideInfoDrawing> overInfo_;
  std::unique_ptr<Tool> tool_;
};

}  // namespace tavri
