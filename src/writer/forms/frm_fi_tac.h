// frmFITac: the Tactics report-writer window (requests T1 to T24 and the scenario rows), loaded
// hidden with the main window. Its two float buttons take their captions from the vocabulary.
#pragma once

#include "writer/forms/frm_fi.h"

namespace tavri {

class FrmFITac : public FrmFI {
  Q_OBJECT
 public:
  FrmFITac(FIEditor& ed, FIWindowHost host, QWidget* parent = nullptr);
};

}  // namespace tavri
