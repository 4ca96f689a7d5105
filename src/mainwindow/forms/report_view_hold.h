// The Report grid's view held while a command of the main window may write a report: it is laid
// out once the command ends, not again at each step of the work (SheetView::HoldSync).
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "ui/own_child.h"
#include "ui/sheet_view.h"

namespace tavri {

class ReportViewHold {
 public:
  explicit ReportViewHold(QWidget& window) : view_(OwnChild<SheetView>(window, "spReport")) {
    if (view_) view_->HoldSync(true);
  }
  ~ReportViewHold() {
    if (!view_) return;
    view_->HoldSync(false);
    GiveTheReportTheKeys();
  }
  ReportViewHold(const ReportViewHold&) = delete;
  ReportViewHold& operator=(const ReportViewHold&) = delete;

 private:
  // A report written or rewritten with the Report tab in front takes the keys, so that the moves a
  // user makes next (Ctrl+End, Page Down) move in it. Choosing the tab leaves the focus on its
  // Print button, and a button takes no such key. A dialog still open, or a window of its own the
  // command opened, keeps the keys.
  void GiveTheReportTheKeys() {
    if (!view_->isVisible() || QApplication::activeModalWidget()) return;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == view_ || view_->isAncestorOf(focused))) return;
    if (focused && focused->window() != view_->window()) return;
    view_->setFocus(Qt::OtherFocusReason);
  }

  QPointer<SheetView> view_;
};

}  // namespace tavri
