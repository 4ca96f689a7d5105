// FrmGraph: the graph window. Its four chart areas show what the chart commands put into its
// state; its menus run the window's own commands. Closing it unloads it.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <string>

#include "graphs/forms/out_of_date_mark.h"
#include "graphs/graph_window.h"

class QLabel;
class QLineEdit;

namespace tavri {

struct Session;
class Ui;
class ChartWidget;
class EntryBoxes;

class FrmGraph : public QMainWindow, public GraphWindow {
 public:
  // onEntry runs when Enter or Tab submits txtFacil's text.
  FrmGraph(Session& s, Ui& ui, std::function<void(const std::string&)> onEntry, QWidget* parent = nullptr);

  // GraphWindow
  void ShowMaximized() override;
  double ClientWidth() const override;
  double ClientHeight() const override;
  void Redraw(int graph) override;
  void Arrange() override;
  void FocusEntry() override;
  bool OutOfDate() const { return outOfDate_.Shown(); }
  TwipRect PrintableArea(const PrintChoice& choice) override;
  bool Print(const std::vector<std::vector<PrintedChart>>& pages, const PrintChoice& choice) override;
  bool WritePicture(int graph, const std::string& path, PictureKind kind) override;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  QRect Px(const TwipRect& r) const;
  double TwipsPerPx() const;
  QSize PictureSize(int graph) const;

  Session& s_;
  Ui& ui_;
  std::function<void(const std::string&)> onEntry_;
  QWidget* client_ = nullptr;
  std::array<ChartWidget*, 4> charts_{};
  QLabel* label1_ = nullptr;
  QLabel* lblFacil_ = nullptr;
  QLineEdit* txtFacil_ = nullptr;
  EntryBoxes* boxes_ = nullptr;
  OutOfDateMark outOfDate_;
};

}  // namespace tavri
