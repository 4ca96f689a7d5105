/*
 * Collects a site ID and a count year in a modeless window and passes them to the caller's ok
 * callback. The data makes a round trip: Fields copies the boxes into a NewSiteFields, the
 * callback or NewSiteActivate may change it, and Take writes back what differs. An activation of
 * the window starts that round trip too, unless returnFromBox_ records that another modal window
 * had taken the focus.
 */
#include "mainwindow/forms/frm_new_site.h"
#include "session/main_edit_gate.h"
#include "ui/entry_boxes.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace tavri {

namespace {

void Bold(QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

}  // namespace

FrmNewSite::FrmNewSite(QWidget* parent, Ui& ui, const MainEditGate& mainEdit, std::function<bool(NewSiteFields&)> ok,
                       std::function<void()> cancel)
    // A window of its own, so that the main window can come in front of it after OK.
    : QDialog(parent, Qt::Window), mainEdit_(mainEdit), ok_(std::move(ok)), cancel_(std::move(cancel)) {
  setObjectName("FrmNewSite");
  setWindowTitle("Add New Site Evaluation Information");
  setModal(false);

  auto* g = new QGridLayout(this);
  auto* siteLabel = new QLabel("Site ID", this);
  siteLabel->setObjectName("Label1");
  auto* yearLabel = new QLabel("Traffic Count Year", this);
  yearLabel->setObjectName("Label2");
  txtSite_ = new QLineEdit(this);
  txtSite_->setObjectName("txtSite");
  txtYear_ = new QLineEdit(this);
  txtYear_->setObjectName("txtYear");
  g->addWidget(siteLabel, 0, 0);
  g->addWidget(txtSite_, 0, 1);
  g->addWidget(yearLabel, 1, 0);
  g->addWidget(txtYear_, 1, 1);

  auto* okButton = new QPushButton("OK", this);
  okButton->setObjectName("cmdOK");
  auto* cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("cmdCancel");
  okButton->setDefault(true);
  for (QPushButton* b : {okButton, cancelButton}) {
    // An autoDefault button becomes the default while it has the focus. With that off, Enter in
    // the dialog keeps pressing OK.
    b->setAutoDefault(false);
    Bold(b);
  }
  Bold(siteLabel);
  Bold(yearLabel);
  g->addWidget(okButton, 2, 0);
  g->addWidget(cancelButton, 2, 1);

  // OK judges the ID against the sites there are; Cancel judges nothing.
  boxes_ = new EntryBoxes(this, ui);
  for (QLineEdit* box : {txtSite_, txtYear_}) boxes_->Add(box, kJudgedByCommand);
  boxes_->AddCancel(cancelButton);
  connect(okButton, &QPushButton::clicked, this, &FrmNewSite::OK);
  connect(cancelButton, &QPushButton::clicked, this, &FrmNewSite::Cancel);
}

void FrmNewSite::ShowWithFocus() {
  // Centring happens on the first showing only, so a place the user moved the window to is kept
  // later. adjustSize comes first because the centre is worked out from the final size.
  if (!centred_) {
    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen()) {
      QRect r = frameGeometry();
      r.moveCenter(screen->availableGeometry().center());
      move(r.topLeft());
    }
    centred_ = true;
  }
  show();
  raise();
  activateWindow();
  txtSite_->setFocus(Qt::OtherFocusReason);
}

NewSiteFields FrmNewSite::Fields() const { return {txtSite_->text().toStdString(), txtYear_->text().toStdString()}; }

// Equal text is skipped because setText would move the cursor and drop the selection. The blocker
// keeps the box from signalling a change that the user did not type.
void FrmNewSite::Take(const NewSiteFields& f) {
  for (auto [box, text] : {std::pair{txtSite_, &f.txtSite}, std::pair{txtYear_, &f.txtYear}}) {
    const QString t = QString::fromStdString(*text);
    if (box->text() == t) continue;
    QSignalBlocker quiet(box);
    box->setText(t);
  }
}

void FrmNewSite::OK() {
  // A refused commit ends OK here, before the boxes are read or the callback runs.
  if (!mainEdit_.CommitPending()) return;
  NewSiteFields f = Fields();
  const bool added = ok_(f);
  // Take runs before the choice below, which looks at the boxes as the callback left them.
  Take(f);
  // A refused OK leaves the focus in the box to mend: the refused ID, else the box left empty.
  QLineEdit* mend = nullptr;
  // A refused ID wins over the checks for empty boxes. With "12" as ID, no year and nothing added,
  // the focus goes to the year; with both filled it is left alone.
  if (f.siteRefused)
    mend = txtSite_;
  else if (!added)
    mend = txtSite_->text().isEmpty() ? txtSite_ : txtYear_->text().isEmpty() ? txtYear_ : nullptr;
  if (mend) boxes_->Back(mend);
  // An added site closes the dialog rather than leaving it open, empty, behind the main window.
  if (added) hide();
}

void FrmNewSite::Cancel() {
  hide();
  cancel_();
}

// QDialog routes Esc and the close box to reject(), so both run cancel_ just as the button does.
void FrmNewSite::reject() { Cancel(); }

bool FrmNewSite::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    // Only another modal window sets the flag. Leaving for the main window sets it to false, so
    // coming back from there counts as a new activation.
    QWidget* modal = QApplication::activeModalWidget();
    returnFromBox_ = modal && modal != this;
  } else if (e->type() == QEvent::WindowActivate) {
    if (returnFromBox_) {
      returnFromBox_ = false;
    } else {
      NewSiteFields f = Fields();
      NewSiteActivate(f);
      Take(f);
    }
  }
  return QDialog::event(e);
}

}  // namespace tavri
