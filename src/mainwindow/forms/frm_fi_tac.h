// frmFITac: the tactics report-writer window, loaded hidden with the main window. Here it carries
// the two buttons whose captions follow the vocabulary; the report writer gives it the rest.
#pragma once

#include <QMainWindow>

namespace tavri {

class FrmFITac : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmFITac(QWidget* parent = nullptr);
};

}  // namespace tavri
