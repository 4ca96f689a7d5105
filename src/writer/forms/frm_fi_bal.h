// frmFIBal: the Balance report-writer window (requests B1 to B20), loaded hidden with the main
// window. Its B8 buttons and label follow whether the model has customer surveys.
#pragma once

#include "writer/forms/frm_fi.h"

namespace tavri {

class FrmFIBal : public FrmFI {
  Q_OBJECT
 public:
  FrmFIBal(FIEditor& ed, FIWindowHost host, QWidget* parent = nullptr);
};

}  // namespace tavri
