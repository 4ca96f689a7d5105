// FrmDO: the Overrides display window. It is loaded hidden with the main window; its display subsystem gives it
// its picture and commands.
#pragma once

#include <QMainWindow>

namespace tavri {

class FrmDO : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmDO(QWidget* parent = nullptr);
};

}  // namespace tavri
