// FrmDCO: the Crossover display window. It is loaded hidden with the main window and shown by
// Display > Crossover: the two facility boxes and the share cutoff along the top with the map
// commands, the square map Picture1, the fourteen facility labels and the overview Picture2. The
// rules are CrossoverWindow's (maps/crossover_window.h); the window moves texts between it and
// the widgets.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mainwindow/forms/map_window_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavri {

struct Session;
struct MapState;
class EntryBoxes;
class Ui;
class MapPictureWidget;
class CrossoverWindow;

class FrmDCO : public MapWindowForm {
  Q_OBJECT
 public:
  FrmDCO(Session& session, MapState& maps, Ui& ui, QWidget* parent = nullptr);
  ~FrmDCO() override;

  CrossoverWindow& Crossover() { return *crossover_; }
  MapPictureWidget* Picture2() const { return picture2_; }

  // ShowCrossover: the model checked, the window shown maximised and laid out, the overview drawn.
  void ShowCrossover();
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
  void LayOut();
  void Gather() override;
  void Sync() override;
  void AfterRun() override;

  MapPictureWidget* picture2_ = nullptr;
  std::array<QLineEdit*, 2> txtFac_{};
  QLineEdit* txtMScut_ = nullptr;
  std::array<QLabel*, 14> label1_{};
  std::map<std::string, QPushButton*, std::less<>> buttons_;
  std::unique_ptr<CrossoverWindow> crossover_;
  std::unique_ptr<Tool> tool_;
  EntryBoxes* boxes_ = nullptr;
  bool unloaded_ = false;
};

}  // namespace tavri
