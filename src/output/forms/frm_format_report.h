// frmFormatReport, the Format Report window: the report in the grid spFormat, shown as the
// report writer loads it. This is the window's first form: it shows the document and closes
// without a question; its editing commands come later.
//
// FormatReportWindows is the report writer's way to it: the window made on first use (its load
// step run on the grid once the grid's view measures it), shown maximised or hidden, and ended
// when the user closes it, so the next use makes it anew.
#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include "base/sheet.h"
#include "output/format_report.h"

namespace tavri {

class SheetView;

class FrmFormatReport : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmFormatReport(QWidget* parent);
  ~FrmFormatReport() override;

  Sheet& Grid() { return spFormat_; }
  SheetView* View() const { return view_; }
  // Shows what the grid holds now.
  void Refresh();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutGrid();

  Sheet spFormat_;
  SheetView* view_ = nullptr;
};

class FormatReportWindows : public QObject, public FormatReportWindow {
 public:
  explicit FormatReportWindows(QWidget* owner) : QObject(owner), owner_(owner) {}

  Sheet& Load() override;
  void ShowMaximized() override;
  void Hide() override;
  // The window while it is loaded; null before the first use and after it was closed.
  FrmFormatReport* Window() const { return window_; }

 private:
  QWidget* owner_;
  QPointer<FrmFormatReport> window_;
};

}  // namespace tavri
