#include "mainwindow/forms/frm_new_corr.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "base/ui.h"
#include "session/main_edit_gate.h"
#include "ui/entry_boxes.h"
#include "ui/own_child.h"

namespace tavri {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FrmNewCorr::FrmNewCorr(QWidget* parent, Ui& ui, const MainEditGate& mainEdit, std::function<bool(NewCorrFields&)> ok,
                       std::function<void(NewCorrFields&)> cancel)
    // A window of its own rather than a dialog kept above the main window: after OK the main
    // window comes in front and the dialog waits behind it. No control box.
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(ui),
      mainEdit_(mainEdit),
      ok_(std::move(ok)),
      cancel_(std::move(cancel)) {
  setObjectName("FrmNewCorr");
  setWindowTitle("Add New Survey Information");
  setModal(false);

  auto* g = new QGridLayout(this);
  auto* idLabel = new QLabel("Facility ID", this);
  idLabel->setObjectName("Label1");
  idLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtFacID_ = new QLineEdit(this);
  txtFacID_->setObjectName("txtFacID");
  auto* secLabel = new QLabel("Number of Sectors", this);
  secLabel->setObjectName("Label2");
  secLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtNumSec_ = new QLineEdit(this);
  txtNumSec_->setObjectName("txtNumSec");
  auto* volLabel = new QLabel("Amount of volume not included in correlation", this);
  volLabel->setObjectName("Label3");
  volLabel->hide();
  txtNonCorrAmt_ = new QLineEdit("0", this);
  txtNonCorrAmt_->setObjectName("txtNonCorrAmt");
  txtNonCorrAmt_->hide();
  g->addWidget(idLabel, 0, 0);
  g->addWidget(txtFacID_, 0, 1);
  g->addWidget(secLabel, 1, 0);
  g->addWidget(txtNumSec_, 1, 1);
  g->addWidget(volLabel, 2, 0);
  g->addWidget(txtNonCorrAmt_, 2, 1);

  auto* okButton = new QPushButton("OK", this);
  okButton->setObjectName("cmdOK");
  okButton->setDefault(true);
  auto* cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("cmdCancel");
  cancelButton->setAutoDefault(false);
  g->addWidget(okButton, 3, 0);
  g->addWidget(cancelButton, 3, 1);

  boxes_ = new EntryBoxes(this, ui_);
  boxes_->Add(txtFacID_, kNewCorrFacIdRule);
  boxes_->Add(txtNumSec_, kNewCorrNumSecRule);
  // Never shown, judged by OK in its own words with the survey it goes into.
  boxes_->Add(txtNonCorrAmt_, kJudgedByCommand);
  boxes_->AddCancel(cancelButton);
  connect(okButton, &QPushButton::clicked, this, &FrmNewCorr::OK);
  connect(cancelButton, &QPushButton::clicked, this, &FrmNewCorr::Cancel);
}

void FrmNewCorr::ShowWithFocus() {
  show();
  raise();
  activateWindow();
  txtFacID_->setFocus(Qt::OtherFocusReason);
}

NewCorrFields FrmNewCorr::Fields() const {
  NewCorrFields f;
  f.facid = facid;
  f.numSec = numSec;
  f.txtFacID = txtFacID_->text().toStdString();
  f.txtNumSec = txtNumSec_->text().toStdString();
  f.txtNonCorrAmt = txtNonCorrAmt_->text().toStdString();
  return f;
}

void FrmNewCorr::Take(const NewCorrFields& f) {
  facid = f.facid;
  numSec = f.numSec;
  for (auto [box, text] : {std::pair{txtFacID_, &f.txtFacID}, std::pair{txtNumSec_, &f.txtNumSec},
                           std::pair{txtNonCorrAmt_, &f.txtNonCorrAmt}}) {
    if (box->text() == Q(*text)) continue;
    QSignalBlocker quiet(box);
    boxes_->Show(box, Q(*text));
  }
}

void FrmNewCorr::Activate() {
  NewCorrFields f = Fields();
  NewCorrActivate(f);
  Take(f);
}

void FrmNewCorr::OK() {
  if (!mainEdit_.CommitPending()) return;
  if (!boxes_->ReadAll()) return;
  NewCorrFields f = Fields();
  // Both texts are numbers or nothing by now: their reading says nothing.
  TxtFacIDLostFocus(f, ui_);
  TxtNumSecLostFocus(f, ui_);
  const bool added = ok_(f);
  Take(f);
  // An added survey closes the dialog: left open behind the main window, it would be found
  // later, empty, under the grid it filled. A refusal gives the focus to the box it emptied,
  // so that the corrected entry typed next goes there.
  if (added)
    hide();
  else if (auto* box = OwnChild<QLineEdit>(*this, Q(f.refused)); box && box->isVisible())
    boxes_->Back(box);
}

void FrmNewCorr::Cancel() {
  // The boxes are emptied before the dialog hides, so that their focus loss checks nothing.
  NewCorrFields f = Fields();
  cancel_(f);
  Take(f);
  hide();
}

void FrmNewCorr::reject() { Cancel(); }

bool FrmNewCorr::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    QWidget* modal = QApplication::activeModalWidget();
    returnFromBox_ = modal && modal != this;
  } else if (e->type() == QEvent::WindowActivate) {
    if (returnFromBox_)
      returnFromBox_ = false;
    else
      Activate();
  }
  return QDialog::event(e);
}

}  // namespace tavri
