#include "reports/forms/frm_what_if.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "session/session.h"
#include "ui/qt_ui.h"
#include "ui/sheet_view.h"

namespace tavri {

FrmWhatIf::~FrmWhatIf() {
  grid_.SetEvents(nullptr);
  delete view_;
  view_ = nullptr;
}

FrmWhatIf::FrmWhatIf(Session& s, Ui& ui, QWidget* parent)
    : QDialog(parent), s_(s), ui_(ui), grid_(6, 0), rules_(s, ui, grid_) {
  setObjectName("FrmWhatIf");
  setWindowTitle(QString::fromUtf8(kWhatIfCaption.data(), static_cast<qsizetype>(kWhatIfCaption.size())));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* g = new QGridLayout(this);
  auto* facLabel = new QLabel("Facility Map Key", this);
  facLabel->setObjectName("Label1");
  txtFacility_ = new QLineEdit(" ", this);
  txtFacility_->setObjectName("txtFacility");
  txtFacility_->setAlignment(Qt::AlignRight);
  auto* tacLabel = new QLabel("Number of Tactics", this);
  tacLabel->setObjectName("Label2");
  txtNumOfTac_ = new QLineEdit(" ", this);
  txtNumOfTac_->setObjectName("txtNumOfTac");
  run_ = new QPushButton(QString::fromUtf8(kWhatIfRunCaption.data(), static_cast<qsizetype>(kWhatIfRunCaption.size())),
                         this);
  run_->setObjectName("cmdRunReport");
  run_->setAutoDefault(false);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  SetUpWhatIfGrid(s_, grid_);
  grid_.SetEvents(&rules_);
  view_ = new SheetView(grid_, this);
  view_->setObjectName("spWhatIf");
  g->addWidget(facLabel, 0, 0);
  g->addWidget(txtFacility_, 0, 1);
  g->addWidget(tacLabel, 1, 0);
  g->addWidget(txtNumOfTac_, 1, 1);
  g->addWidget(run_, 0, 2);
  g->addWidget(cancel, 1, 2);
  g->addWidget(view_, 2, 0, 1, 3);
  resize(640, 360);
  txtFacility_->installEventFilter(this);
  txtNumOfTac_->installEventFilter(this);
  connect(run_, &QPushButton::clicked, this, [this] { Run(); });
  // Enter in a box does what a click on Run does: the box read as leaving it reads it, then the run.
  connect(txtFacility_, &QLineEdit::returnPressed, this, [this] {
    LeaveFacility();
    Run();
  });
  connect(txtNumOfTac_, &QLineEdit::returnPressed, this, [this] {
    LeaveTactics();
    Run();
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    CancelWhatIf(s_);
    hide();
    done(Rejected);
  });
}

void FrmWhatIf::SetRunCaption(const std::string& caption) { run_->setText(ToQt(caption)); }

void FrmWhatIf::showEvent(QShowEvent* event) {
  ActivateWhatIf(s_, state_, grid_);
  QDialog::showEvent(event);
}

bool FrmWhatIf::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // A message box or a menu taking the focus is no leaving of the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      if (watched == txtFacility_) LeaveFacility();
      if (watched == txtNumOfTac_) LeaveTactics();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FrmWhatIf::Refuse(QLineEdit* box) {
  box->clear();
  box->setFocus();
  refusing_ = true;
  // A box refused as it is left gets the focus back once the focus change under way is over.
  QTimer::singleShot(0, box, [this, box] {
    refusing_ = false;
    box->setFocus(Qt::OtherFocusReason);
  });
}

void FrmWhatIf::LeaveFacility() {
  refusing_ = false;
  if (CheckWhatIfFacility(s_, ui_, state_, grid_, FromQt(txtFacility_->text())).check == BoxCheck::Refused) {
    Refuse(txtFacility_);
  }
}

void FrmWhatIf::LeaveTactics() {
  refusing_ = false;
  if (CheckWhatIfTactics(s_, ui_, state_, grid_, FromQt(txtNumOfTac_->text())).check == BoxCheck::Refused) {
    Refuse(txtNumOfTac_);
  }
}

void FrmWhatIf::Run() {
  if (refusing_) return;
  const RunOutcome out = RunWhatIf(s_, ui_, state_, grid_, FromQt(txtFacility_->text()), FromQt(txtNumOfTac_->text()));
  if (out.refuseFacility) {
    Refuse(txtFacility_);
  } else if (out.refuseTactics) {
    Refuse(txtNumOfTac_);
  } else if (out.refuseCell) {
    view_->SyncNow();
    view_->setFocus(Qt::OtherFocusReason);
  } else if (out.close) {
    hide();
    done(Accepted);
  }
}

void FrmWhatIf::closeEvent(QCloseEvent* event) { event->ignore(); }

void FrmWhatIf::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

}  // namespace tavri
