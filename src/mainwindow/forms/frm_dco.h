// FrmDCO: the Crossover display window. It is loaded hidden with the main window; its display subsystem gives it
// its picture and commands.
#pragma once

#include <QMainWindow>

namespace tavri {

class FrmDCO : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmDCO(QWidget* parent = nullptr);
};

}  // namespace tavri
