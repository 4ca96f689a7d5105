// frmFIBal: the balance report-writer window, loaded hidden with the main window. Here it carries
// the correlation-report controls the survey tab enables; the report writer gives it the rest.
#pragma once

#include <QMainWindow>

namespace tavri {

class FrmFIBal : public QMainWindow {
  Q_OBJECT
 public:
  explicit FrmFIBal(QWidget* parent = nullptr);
};

}  // namespace tavri
