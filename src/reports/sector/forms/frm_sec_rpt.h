// frmSecRpt: " User Defined Sector Report", the modeless dialog that gathers a title and up to ten
// sector grid columns (with a rule for each extra column in lifestyle mode) and writes the user
// defined sector report. Create Report and Cancel close and discard it.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "reports/sector/user_sector_report.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavri {

struct Session;
class Sheet;
class Ui;
class ChoiceOnPurpose;

class FrmSecRpt : public QDialog {
 public:
  // `create` writes the report in the mode with the choices made.
  using CreateReport = std::function<void(SecRptMode, const SecRptChoices&)>;
  // The load: every combo box lists the sector grid's headings as they are now, no choice made,
  // the frames hidden.
  FrmSecRpt(Session& s, const Sheet& spsector1, Ui& ui, CreateReport create, QWidget* parent = nullptr);

  // Shown (or brought to the front) in the mode its opener gives.
  void Open(SecRptMode mode);
  // Every combo box lists the sector grid's headings as they are now (another model, the mode
  // switch, Set Extra Sector Columns); a choice keeps its column where the list still offers its
  // heading, else it is dropped with its frame. True when a choice was dropped.
  bool ReloadColumns();
  SecRptMode Mode() const { return mode_; }
  SecRptChoices Choices() const;
  // What activating the window does: the mode ReportCode names, its label, and in sector mode
  // the frames hidden.
  void Activated();
  void reject() override;  // Escape discards the dialog as Cancel does

 protected:
  bool event(QEvent* e) override;

 private:
  void ApplyMode();
  void FillColumnList(QComboBox* combo, const QStringList& headings);
  // False when the choice was refused.
  bool ColumnChosen(int n);
  void CreateClicked();

  Session& s_;
  const Sheet& spsector1_;
  Ui& ui_;
  CreateReport create_;
  SecRptMode mode_ = SecRptMode::Sector;
  QLineEdit* txtTitle_;
  QLabel* label2_;
  std::array<QComboBox*, kSecRptChoiceCount> cmbCol_{};
  std::array<ChoiceOnPurpose*, kSecRptChoiceCount> choices_{};
  std::array<QGroupBox*, kSecRptChoiceCount> frame1_{};
  std::array<std::array<QRadioButton*, 3>, kSecRptChoiceCount> opt1_{};
};

}  // namespace tavri
