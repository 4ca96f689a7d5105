/*
 * Shows three editable values of a facility or sector in a modal dialog and hands them to the core
 * to be stored. Change() fills the boxes from the caller's ChgFacSecDialog and blocks in exec();
 * ChangeClick() copies the boxes back into the same structure and closes the dialog once the core
 * accepts them.
 */
#include "maps/forms/frm_chg_fac_sec.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "maps/path_edits.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/own_child.h"

namespace tavri {

FrmChgFacSec::FrmChgFacSec(Session& session, Ui& ui, QWidget* parent) : QDialog(parent), session_(session), ui_(ui) {
  setObjectName("frmChgFacSec");
  setWindowTitle(QString::fromLatin1(kChgFacSecCaption));
  setModal(true);
  lblID_ = new QLabel(this);
  lblID_->setObjectName("lblID");
  QFont big = lblID_->font();
  big.setPointSizeF(12);
  big.setBold(true);
  lblID_->setFont(big);
  auto* grid = new QGridLayout;
  // The label and box pointers are taken by reference, so each call fills the members that
  // Change() and ChangeClick() use later.
  auto row = [&](const char* label, const char* box, QLabel*& l, QLineEdit*& t, int r) {
    l = new QLabel(this);
    l->setObjectName(label);
    t = new QLineEdit(this);
    t->setObjectName(box);
    grid->addWidget(l, r, 0);
    grid->addWidget(t, r, 1);
  };
  row("lblCurve", "txtCurve", lblCurve_, txtCurve_, 0);
  row("lblDraw", "txtDraw", lblDraw_, txtDraw_, 1);
  row("lblRadius", "txtRadius", lblRadius_, txtRadius_, 2);
  auto* change = new QPushButton(QStringLiteral("Change"), this);
  change->setObjectName("cmdChange");
  change->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(change);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblID_);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  connect(change, &QPushButton::clicked, this, &FrmChgFacSec::ChangeClick);
  // Change judges the boxes by their grid columns' rules; Cancel judges nothing.
  auto* boxes = new EntryBoxes(this, ui_);
  for (QLineEdit* box : {txtCurve_, txtDraw_, txtRadius_}) boxes->Add(box, kJudgedByCommand);
  boxes->AddCancel(cancel);
  connect(cancel, &QPushButton::clicked, this, &FrmChgFacSec::reject);
}

// Looks a box up by the object name given in the constructor, such as "txtDraw".
QLineEdit* FrmChgFacSec::Box(const char* name) const { return OwnChild<QLineEdit>(*this, QString::fromLatin1(name)); }

bool FrmChgFacSec::Change(ChgFacSecDialog& d, int16_t changeFac, int16_t changeSec) {
  // Held only while the dialog runs, because the structure belongs to the caller; it is cleared
  // after exec() so that no pointer to it outlives the call.
  d_ = &d;
  fac_ = changeFac;
  sec_ = changeSec;
  // Has to run before the texts below are copied, since they are read from d.
  ChgFacSecPaint(session_, changeFac, changeSec, d);
  lblID_->setText(QString::fromStdString(d.lblID));
  lblCurve_->setText(QString::fromStdString(d.lblCurve));
  lblDraw_->setText(QString::fromStdString(d.lblDraw));
  lblRadius_->setText(QString::fromStdString(d.lblRadius));
  txtCurve_->setText(QString::fromStdString(d.txtCurve));
  txtDraw_->setText(QString::fromStdString(d.txtDraw));
  txtRadius_->setText(QString::fromStdString(d.txtRadius));
  const bool changed = exec() == QDialog::Accepted;
  d_ = nullptr;
  return changed;
}

void FrmChgFacSec::ChangeClick() {
  if (!d_) return;
  // The texts go into the structure before the core judges it, so on a refusal it holds what the
  // user typed.
  d_->txtCurve = txtCurve_->text().toStdString();
  d_->txtDraw = txtDraw_->text().toStdString();
  d_->txtRadius = txtRadius_->text().toStdString();
  if (ChgFacSecChange(session_, fac_, sec_, *d_, ui_)) {
    accept();
    return;
  }
  // After a refusal the dialog stays open. The core names the box at fault in focus; a name that
  // matches no box leaves the focus where it was.
  if (QLineEdit* box = Box(d_->focus.c_str())) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  }
}

}  // namespace tavri
