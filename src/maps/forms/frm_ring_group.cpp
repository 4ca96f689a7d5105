/*
 * Asks for the three entries of a ring group and returns them as a RingGroupSpec. ShowModal() has
 * no return value: the outcome is whatever stands in the caller's spec afterwards, filled in after
 * OK or reset to a default one after a cancel. OkClick() leaves the judging to RingDialogOK and
 * acts on which of three ends it reports.
 */
#include "maps/forms/frm_ring_group.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "maps/group_building.h"
#include "ui/entry_boxes.h"
#include "ui/own_child.h"

namespace tavri {

namespace {
QLabel* Caption(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(name);
  return label;
}
// The object name matters beyond styling: OkClick() finds the box to return to by it.
QLineEdit* Box(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaximumWidth(120);
  return box;
}
}  // namespace

FrmRingGroup::FrmRingGroup(Session& session, MainGrids& grids, Ui& ui, QWidget* parent)
    : QDialog(parent), session_(session), grids_(grids), ui_(ui) {
  setObjectName("frmRingGroup");
  setWindowTitle(QString::fromLatin1(kRingDialogCaption));
  setModal(true);
  txtFacil_ = Box(this, "txtFacil");
  txtRingCnt_ = Box(this, "txtRingCnt");
  txtInterval_ = Box(this, "txtInterval");
  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName("CmdOK");
  // Qt makes dialog buttons auto-default, so a focused Cancel would take the Enter key. With that
  // off for both buttons, Enter in a box goes to OK.
  cmdOK_->setAutoDefault(false);
  cmdOK_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel_->setObjectName("cmdCancel");
  cmdCancel_->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(Caption(this, "Label1", kRingCentreLabel), 0, 0);
  grid->addWidget(txtFacil_, 0, 1);
  grid->addWidget(Caption(this, "Label2", kRingCountLabel), 1, 0);
  grid->addWidget(txtRingCnt_, 1, 1);
  grid->addWidget(Caption(this, "Label3", kRingIntervalLabel), 2, 0);
  grid->addWidget(txtInterval_, 2, 1);
  QLabel* note = Caption(this, "Label4", kRingNote);
  note->setWordWrap(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addSpacing(24);
  buttons->addWidget(cmdCancel_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addWidget(note);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  connect(cmdOK_, &QPushButton::clicked, this, &FrmRingGroup::OkClick);
  // OK judges the three boxes together; Cancel judges nothing.
  auto* boxes = new EntryBoxes(this, ui_);
  for (QLineEdit* box : {txtFacil_, txtRingCnt_, txtInterval_}) boxes->Add(box, kJudgedByCommand);
  boxes->AddCancel(cmdCancel_);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmRingGroup::reject);
}

void FrmRingGroup::ShowModal(bool facility, int start, RingGroupSpec& spec) {
  facility_ = facility;
  start_ = start;
  // Points at the caller's spec for the length of exec() only; OkClick() and reject() do not touch
  // a spec outside it.
  spec_ = &spec;
  // The dialog object can be shown again, so the entries of the last showing are cleared first.
  txtFacil_->clear();
  txtRingCnt_->clear();
  txtInterval_->clear();
  txtFacil_->setFocus();
  exec();
  spec_ = nullptr;
}

void FrmRingGroup::reject() {
  // Escape and the title bar's close button arrive here as well as Cancel, so each of them leaves
  // the caller a default spec.
  if (spec_) *spec_ = RingGroupSpec{};
  QDialog::reject();
}

void FrmRingGroup::OkClick() {
  if (!spec_) return;
  const RingDialogTexts texts{txtFacil_->text().toStdString(), txtRingCnt_->text().toStdString(),
                              txtInterval_->text().toStdString()};
  // RingDialogOK works on a copy, so a Stay leaves the caller's spec as it was however much of the
  // copy has been filled; Done alone copies it back.
  RingGroupSpec spec = *spec_;
  const RingDialogResult result = RingDialogOK(session_, grids_, ui_, facility_, start_, texts, spec);
  switch (result.end) {
    case RingDialogEnd::Done:
      *spec_ = spec;
      accept();
      return;
    case RingDialogEnd::Cancelled:
      *spec_ = RingGroupSpec{};
      // The base class is called directly because the spec has just been reset, which is all the
      // override would add.
      QDialog::reject();
      return;
    case RingDialogEnd::Stay:
      // exec() keeps running on this path. The box named in the result gets the focus with its
      // text selected, so typing replaces the entry.
      if (QLineEdit* box = OwnChild<QLineEdit>(*this, QString::fromStdString(result.focus))) {
        box->setFocus();
        box->selectAll();
      }
      return;
  }
}

}  // namespace tavri
