// FrmDistrictSumRpt: the district-summary dialog, loaded hidden by the start-up, which presets
// its fields. The district report gives it its commands.
#pragma once

#include <QDialog>

namespace tavri {

class FrmDistrictSumRpt : public QDialog {
  Q_OBJECT
 public:
  explicit FrmDistrictSumRpt(QWidget* parent = nullptr);
};

}  // namespace tavri
