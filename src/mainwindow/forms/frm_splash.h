// frmSplash: the program's first window. It closes itself once, 2500 ms after it loads, and then
// announces that the main window is due.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace tavri {

class FrmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit FrmSplash(QWidget* parent = nullptr);

  QTimer* Timer1() const { return timer_; }

 signals:
  // The splash has closed: show the main window.
  void Finished();

 public slots:
  void Timer1Timer();

 private:
  QLabel* image_;
  QTimer* timer_;
};

}  // namespace tavri
