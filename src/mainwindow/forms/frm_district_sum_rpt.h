// FrmDistrictSumRpt: the district-summary dialog, loaded hidden by the start-up, which presets
// its fields; hidden, not unloaded, after each use, so that its texts stay for the next.
#pragma once

#include <QDialog>
#include <optional>

#include "reports/district_sum_input.h"

class QLineEdit;

namespace tavri {

struct Session;
class EntryBoxes;
class Ui;

class FrmDistrictSumRpt : public QDialog {
  Q_OBJECT
 public:
  FrmDistrictSumRpt(Session& s, Ui& ui, QWidget* parent = nullptr);

  // Shown modal: the fields when "Create Report" passed every check; nothing after Cancel or the
  // close box, which set AbortFlag.
  std::optional<DistrictSumInput> Ask();

  void reject() override;  // Cancel, Escape and the close box

 private:
  void CreateReport();
  DistrictSumInput Fields() const;

  Session& s_;
  Ui& ui_;
  EntryBoxes* boxes_;
  QLineEdit* facNum_;
  QLineEdit* secGrp_;
  QLineEdit* facGrp_;
  QLineEdit* yrDif_;
  QLineEdit* facIndex_;
};

}  // namespace tavri
