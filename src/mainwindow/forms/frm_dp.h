// FrmDP: the Path display window. It is loaded hidden with the main window; its display subsystem gives it
// its picture and commands.
#pragma once

#include <QMainWindow>

namespace tavri {

class FrmDP : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmDP(QWidget* parent = nullptr);
};

}  // namespace tavri
