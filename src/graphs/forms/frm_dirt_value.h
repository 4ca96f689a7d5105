// FrmDirtValue: the dirt-value window. A column of buttons and the chart's picture; every button
// runs one command of DirtValueView, the picture's mouse goes to it in chart units. Exit hides the
// window; the close box unloads it.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "graphs/dirt_value.h"
#include "graphs/dirt_value_window.h"
#include "graphs/forms/out_of_date_mark.h"

class QLabel;
class QPushButton;

namespace tavri {

struct Session;
class Ui;
class MapPictureWidget;
class MapActivationFilter;

class FrmDirtValue : public QMainWindow, public DirtValueWindow {
 public:
  // showMain brings the main window back after Exit.
  FrmDirtValue(Session& s, Ui& ui, std::function<void()> showMain, QWidget* parent = nullptr);
  ~FrmDirtValue() override;

  // DirtValueWindow
  void Open() override;
  void ShowColorChains(bool visible) override;
  void Draw() override;

  DirtValueView& View() { return *view_; }
  bool OutOfDate() const { return outOfDate_.Shown(); }
  MapPictureWidget* Picture() { return picture_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Snapshot;
  class Tool;
  void Run(const std::function<void()>& command);
  void Sync();
  void LayOut();
  void Print();
  void Save();
  QPushButton* Button(const char* name);
  double TwipsPerPx() const;

  Session& s_;
  Ui& ui_;
  std::function<void()> showMain_;
  QWidget* client_ = nullptr;
  MapPictureWidget* picture_ = nullptr;
  QLabel* label1_ = nullptr;
  std::unique_ptr<Snapshot> snapshot_;
  std::unique_ptr<DirtValueView> view_;
  std::unique_ptr<Tool> tool_;
  MapActivationFilter* activation_ = nullptr;
  bool running_ = false;
  bool drawn_ = false;
  OutOfDateMark outOfDate_;
};

}  // namespace tavri
