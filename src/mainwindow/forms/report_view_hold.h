// The Report grid's view held while a command of the main window may write a report: it is laid
// out once the command ends, not again at each step of the work (SheetView::HoldSync).
#pragma once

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
    if (view_) view_->HoldSync(false);
  }
  ReportViewHold(const ReportViewHold&) = delete;
  ReportViewHold& operator=(const ReportViewHold&) = delete;

 private:
  QPointer<SheetView> view_;
};

}  // namespace tavri
