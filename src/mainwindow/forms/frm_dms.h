// FrmDMS: the market share display window. It is loaded hidden with the main window; its display subsystem gives it
// its picture and commands.
#pragma once

#include <QMainWindow>

namespace tavri {

class FrmDMS : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmDMS(QWidget* parent = nullptr);
};

}  // namespace tavri
