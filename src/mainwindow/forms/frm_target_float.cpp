/*
 * Takes a facility, a release percentage and a distance as raw text and runs TargetFloatOk on
 * them. The outcome then steers the form: which field to clear, which to focus, whether to refresh
 * the sector floats and whether to hide. Activating the window normally commits the main window's
 * edit and empties the fields; running_ and ignoreNextActivation_ hold that back during a run and
 * for the activation that follows it. DialogResult and StudyFacility stay readable after the
 * dialog has hidden.
 */
#include "mainwindow/forms/frm_target_float.h"

#include <algorithm>
#include <array>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calc/float_release.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"
#include "ui/entry_boxes.h"

namespace tavri {

namespace {

// The font is set here because the constructor later measures the caption with the label's own
// metrics.
QLabel* AddLabel(QWidget* parent, const char* name, const char* text, QRect where) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPointSize(12);
  label->setFont(font);
  label->setGeometry(where);
  return label;
}

QLineEdit* AddField(QWidget* parent, const char* name, QRect where) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setGeometry(where);
  return field;
}

}  // namespace

FrmTargetFloat::FrmTargetFloat(QWidget* parent, Session& s, Ui& ui, WorkerPool& pool, std::function<void()> showFloats)
    : QDialog(parent), s_(s), ui_(ui), pool_(pool), showFloats_(std::move(showFloats)) {
  setObjectName("FrmTargetFloat");
  setWindowTitle("Release Targeted Float");
  setModal(false);
  resize(PxFromTwips(this, 5400), PxFromTwips(this, 2700));
  const std::array labels{
      AddLabel(this, "lblFacil", "Facility :", TwipsRect(this, 240, 240, 2900, 360)),
      AddLabel(this, "lblRelease", "Maximum % Release:", TwipsRect(this, 240, 720, 2900, 360)),
      AddLabel(this, "lblDistance", "Max Dist for Max Release:", TwipsRect(this, 240, 1200, 2900, 360))};
  // The labels' 12-point captions are wider than their twips on some fonts: each shows whole, and
  // the boxes and the window move over by what they need beyond.
  int beyond = 0;
  // beyond starts at 0, so the form can grow but not shrink. If the labels are 193 pixels wide and
  // the longest caption needs 210, beyond is 17: each label widens by 17, the boxes shift right by
  // 17 and the window gains 17.
  for (QLabel* label : labels) {
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 4;
    beyond = std::max(beyond, need - label->width());
  }
  for (QLabel* label : labels) label->resize(label->width() + beyond, label->height());
  if (beyond > 0) resize(width() + beyond, height());
  txtFacil_ = AddField(this, "txtFacil", TwipsRect(this, 3240, 240, 1800, 360).translated(beyond, 0));
  txtRelease_ = AddField(this, "txtRelease", TwipsRect(this, 3240, 720, 1800, 360).translated(beyond, 0));
  txtDistance_ = AddField(this, "txtDistance", TwipsRect(this, 3240, 1200, 1800, 360).translated(beyond, 0));
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("CmdOK");
  ok->setDefault(true);
  ok->setGeometry(TwipsRect(this, 1080, 1860, 1200, 420));
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  cancel->setGeometry(TwipsRect(this, 3000, 1860, 1200, 420));
  // OK judges the three boxes together; Cancel judges nothing.
  boxes_ = new EntryBoxes(this, ui_);
  for (QLineEdit* box : {txtFacil_, txtRelease_, txtDistance_}) boxes_->Add(box, kJudgedByCommand);
  boxes_->AddCancel(cancel);
  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelRelease(); });
}

// Maps a TargetField, passed as int, to its box. None gives nullptr, which Ok reads as nothing to
// clear or focus.
QLineEdit* FrmTargetFloat::Field(int which) const {
  switch (static_cast<TargetField>(which)) {
    case TargetField::Facil: return txtFacil_;
    case TargetField::Release: return txtRelease_;
    case TargetField::Distance: return txtDistance_;
    case TargetField::None: break;
  }
  return nullptr;
}

bool FrmTargetFloat::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // The flag is used up by one activation, so the next one refills again.
    if (ignoreNextActivation_) {
      ignoreNextActivation_ = false;
    } else if (!running_) {
      // Refill's focus would close a cell editor in the main window on its own terms: the commit
      // first, and a refusal leaves the user on that cell.
      if (s_.mainEdit.CommitPending()) Refill();
    }
  }
  return QDialog::event(e);
}

void FrmTargetFloat::Refill() {
  txtFacil_->clear();
  txtRelease_->clear();
  txtDistance_->clear();
  txtFacil_->setFocus(Qt::OtherFocusReason);
}

void FrmTargetFloat::Ok() {
  // The release works on the session, so a pending edit must be in it first; if the commit is
  // refused, nothing runs.
  if (!s_.mainEdit.CommitPending()) return;
  // Stays set while TargetFloatOk may show messages, so an activation during the call does not
  // empty the fields.
  running_ = true;
  const TargetFloatInput input{txtFacil_->text().toStdString(), txtRelease_->text().toStdString(),
                               txtDistance_->text().toStdString()};
  const TargetFloatOutcome out = TargetFloatOk(s_, ui_, pool_, input);
  running_ = false;
  // If the dialog is visible but not yet active, the activation is still to come and must not
  // refill. If it is already active, nothing is due, and a flag left set would swallow a genuine
  // activation.
  ignoreNextActivation_ = isVisible() && !isActiveWindow();
  // Copied after each run, whether or not the dialog then hides.
  StudyFacility = out.facility;
  if (out.sectorFloats && showFloats_) showFloats_();
  // Clearing and focusing are separate answers: they may name different fields, or None for
  // either.
  if (QLineEdit* f = Field(static_cast<int>(out.clear))) f->clear();
  if (QLineEdit* f = Field(static_cast<int>(out.focus))) boxes_->Back(f);
  if (out.hide) {
    DialogResult = out.dialogResult;
    // Once hidden, the dialog's next activation is a new use, which has to refill the fields.
    ignoreNextActivation_ = false;
    hide();
  }
}

void FrmTargetFloat::CancelRelease() {
  // Only the result is reset; StudyFacility keeps the value of the last run.
  DialogResult = 0;
  hide();
}

}  // namespace tavri
