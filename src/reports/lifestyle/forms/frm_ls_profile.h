// frmLSProfile: the three lower limits of the lifestyle profile colouring. The market share
// display shows it modal; the limits change as they are typed, Apply switches the profile on.
// Loaded on first use and only hidden afterwards, so the boxes keep their texts.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "reports/lifestyle/lifestyle_profile.h"

class QLineEdit;

namespace tavri {

class Ui;

class FrmLSProfile : public QDialog {
  Q_OBJECT
 public:
  // profile and thematicMode are the display's; selectRegular selects its "Regular" colouring.
  FrmLSProfile(LifestyleProfile& profile, bool& thematicMode, Ui& ui, std::function<void()> selectRegular,
               QWidget* parent = nullptr);

  void reject() override;  // Cancel, Escape and the close box

 private:
  void LimitChanged(int k);
  void Apply();

  LifestyleProfile& profile_;
  bool& thematicMode_;
  Ui& ui_;
  std::function<void()> selectRegular_;
  std::array<QLineEdit*, 3> boxes_{};
  std::array<QString, 3> taken_{};  // each box's last text that set its limit
};

}  // namespace tavri
