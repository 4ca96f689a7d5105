// FrmRadiusLSWtRange: the facilities, a trade-area radius and, when the caller shows them, the
// lower and upper lifestyle-weight limits of a trade-area report. Loaded on first use and only
// hidden when it closes, so its boxes keep their texts for the next showing.
#pragma once

#include <QDialog>

#include "reports/lifestyle/radius_ls_wt_range.h"

class QLabel;
class QLineEdit;

namespace tavri {

class EntryBoxes;
struct Session;
class Ui;

class FrmRadiusLSWtRange : public QDialog {
 public:
  // The load: "*" and the model's default radius.
  FrmRadiusLSWtRange(Session& s, Ui& ui, QWidget* parent = nullptr);

  // Shows the limit boxes and their labels or hides them, shows the dialog modal, and gives the
  // box texts once it has closed.
  RadiusRangeTexts Choose(bool limitsShown);
  RadiusRangeTexts Texts() const;

  void reject() override;  // Cancel, Escape and the close box

 private:
  void SetTexts(const RadiusRangeTexts& texts);
  void ProduceReport();

  Session& s_;
  Ui& ui_;
  QLineEdit* txtFac_;
  QLineEdit* txtRadius_;
  QLineEdit* txtLo_;
  QLineEdit* txtHi_;
  QLabel* lblLo_;
  QLabel* lblHi_;
  EntryBoxes* boxes_ = nullptr;
};

}  // namespace tavri
