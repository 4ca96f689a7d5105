// FrmStatus: the progress window (one centred label, no close box) and the Ui whose status text
// it shows: a text shows the window with it at once, an empty text hides the window.
#pragma once

#include <QDialog>
#include <QPointer>

#include "ui/qt_ui.h"

class QLabel;

namespace tavri {

class FrmStatus : public QDialog {
  Q_OBJECT
 public:
  explicit FrmStatus(QWidget* parent = nullptr);
  void ShowText(const QString& text);

 private:
  QLabel* lblMsg_;
};

class StatusUi : public QtUi {
 public:
  void SetStatusWindow(FrmStatus* window) { status_ = window; }
  void SetStatus(const std::string& text) override;

 private:
  QPointer<FrmStatus> status_;
};

}  // namespace tavri
