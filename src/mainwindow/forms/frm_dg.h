// FrmDG: the Groups display window, loaded hidden with the main window. Here it carries the menu
// items whose captions follow the vocabulary; its display subsystem gives it the rest.
#pragma once

#include <QMainWindow>

namespace tavri {

class FrmDG : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmDG(QWidget* parent = nullptr);
};

}  // namespace tavri
