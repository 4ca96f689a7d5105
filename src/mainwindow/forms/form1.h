// The main window: menus, the tab control and the grids of the open model.
#pragma once

#include <QMainWindow>

namespace tavri {

struct Session;
class Ui;
class SettingsStore;

class Form1 : public QMainWindow {
  Q_OBJECT
 public:
  Form1(Session& session, Ui& ui, SettingsStore& settings, QWidget* parent = nullptr);

  // Names the open model in the caption of this window and the model's other windows.
  void SetFormCaptions();

 private:
  Session& session_;
  Ui& ui_;
  SettingsStore& settings_;
};

}  // namespace tavri
