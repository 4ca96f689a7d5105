#include "mainwindow/forms/frm_new_corr.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "base/ui.h"

namespace tavri {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A box commits when the focus goes to another control of the program, not to a menu or to
// another window (a message box included).
bool CommitsOnFocusOut(const QEvent* e) {
  if (e->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(e)->reason();
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace

FrmNewCorr::FrmNewCorr(QWidget* parent, Ui& ui, std::function<bool(NewCorrFields&)> ok,
                       std::function<void(NewCorrFields&)> cancel)
    // A window of its own rather than a dialog kept above the main window: after OK the main
    // window comes in front and the dialog waits behind it. No control box.
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(ui),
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

  txtFacID_->installEventFilter(this);
  txtNumSec_->installEventFilter(this);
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
    box->setText(Q(*text));
  }
}

void FrmNewCorr::Activate() {
  NewCorrFields f = Fields();
  NewCorrActivate(f);
  Take(f);
}

void FrmNewCorr::OK() {
  // Enter on the default button takes no focus away: the box still holding it is read as leaving
  // it would read it, and a text it refuses keeps the dialog as it is.
  NewCorrFields f = Fields();
  if (!ReadBox(QApplication::focusWidget(), f)) return;
  const bool added = ok_(f);
  Take(f);
  // An added survey closes the dialog: left open behind the main window, it would be found
  // later, empty, under the grid it filled.
  if (added) hide();
}

bool FrmNewCorr::ReadBox(QObject* box, NewCorrFields& f) {
  bool taken = true;
  if (box == txtFacID_)
    taken = TxtFacIDLostFocus(f, ui_);
  else if (box == txtNumSec_)
    taken = TxtNumSecLostFocus(f, ui_);
  Take(f);
  // Given back after the move under way, which may be the focus loss itself.
  if (!taken) {
    QPointer<QWidget> back = static_cast<QWidget*>(box);
    QTimer::singleShot(0, this, [back] {
      if (back) back->setFocus(Qt::OtherFocusReason);
    });
  }
  return taken;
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

bool FrmNewCorr::eventFilter(QObject* watched, QEvent* e) {
  if (CommitsOnFocusOut(e) && isVisible() && (watched == txtFacID_ || watched == txtNumSec_)) {
    NewCorrFields f = Fields();
    ReadBox(watched, f);
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace tavri
