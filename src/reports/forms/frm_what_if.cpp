/*
 * Edits a facility, a number of tactics and a grid of tactic rows, then runs the what-if on them.
 * Each box is checked as it is left, and Run passes both texts and the grid to RunWhatIf, which
 * can still refuse a box or a cell. state_ and grid_ are shared by these checks and outlive a
 * close, so the next show continues with them. The grid reports to rules_ and is drawn by view_,
 * which fixes the order of building and tearing down.
 */
#include "reports/forms/frm_what_if.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/qt_ui.h"
#include "ui/sheet_view.h"

namespace tavri {

FrmWhatIf::~FrmWhatIf() {
  // Members are destroyed in reverse order, so rules_ goes before grid_; detaching it first keeps
  // the grid from holding a pointer to a destroyed object.
  grid_.SetEvents(nullptr);
  delete view_;
  view_ = nullptr;
}

FrmWhatIf::FrmWhatIf(Session& s, Ui& ui, QWidget* parent)
    : QDialog(parent), s_(s), ui_(ui), grid_(6, 0), rules_(s, ui, grid_) {
  setObjectName("FrmWhatIf");
  setWindowTitle(QString::fromUtf8(kWhatIfCaption.data(), static_cast<qsizetype>(kWhatIfCaption.size())));
  setModal(true);
  // Asks for a title bar without a close box, which leaves Cancel and Escape as the usual ways
  // out.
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
  // The rules are attached only after the set-up, so they are not called for the changes the
  // set-up itself makes.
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
  // The boxes, the tactics they ask for, then the buttons: Ctrl+Tab, which leaves the grid, goes
  // on to Run Report.
  setTabOrder(txtFacility_, txtNumOfTac_);
  setTabOrder(txtNumOfTac_, view_);
  setTabOrder(view_, run_);
  setTabOrder(run_, cancel);
  resize(640, 360);
  // Each box is judged by the dialog's command as it is left, in the dialog's words; a refusal
  // empties it, as the dialog always has.
  boxes_ = new EntryBoxes(this, ui_);
  boxes_->AddJudged(txtFacility_, kJudgedByCommand, [this](const std::string& text) { return LeaveFacility(text); });
  boxes_->AddJudged(txtNumOfTac_, kJudgedByCommand, [this](const std::string& text) { return LeaveTactics(text); });
  boxes_->AddCancel(cancel);
  connect(run_, &QPushButton::clicked, this, [this] { Run(); });
  // Enter in a box does what a click on Run does, once the box has taken its entry.
  boxes_->EnterPresses(run_);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmWhatIf::reject() {
  CancelWhatIf(s_);
  hide();
  done(Rejected);
}

void FrmWhatIf::SetRunCaption(const std::string& caption) { run_->setText(ToQt(caption)); }

void FrmWhatIf::showEvent(QShowEvent* event) {
  // Runs before the base class shows the window, so the grid is ready when it first appears.
  ActivateWhatIf(s_, state_, grid_);
  QDialog::showEvent(event);
}

// For refusals found by Run, when no box is being left: the box is emptied and Back returns the
// user to it. The two Leave functions only empty the box and report false to boxes_.
void FrmWhatIf::Refuse(QLineEdit* box) {
  box->clear();
  boxes_->Back(box);
}

bool FrmWhatIf::LeaveFacility(const std::string& text) {
  if (CheckWhatIfFacility(s_, ui_, state_, grid_, text).check != BoxCheck::Refused) return true;
  txtFacility_->clear();
  return false;
}

bool FrmWhatIf::LeaveTactics(const std::string& text) {
  // The check may supply a text to show in place of the typed one; an empty shown leaves the box
  // as it is.
  const BoxOutcome out = CheckWhatIfTactics(s_, ui_, state_, grid_, text);
  if (out.check != BoxCheck::Refused) {
    if (!out.shown.empty()) boxes_->Show(txtNumOfTac_, ToQt(out.shown));
    return true;
  }
  txtNumOfTac_->clear();
  return false;
}

// Acts on one refusal at a time, the facility before the tactics and those before a cell. If the
// outcome sets none of the four flags, the window simply stays open.
void FrmWhatIf::Run() {
  if (!boxes_->Settled()) return;
  const RunOutcome out = RunWhatIf(s_, ui_, state_, grid_, FromQt(txtFacility_->text()), FromQt(txtNumOfTac_->text()));
  if (out.refuseFacility) {
    Refuse(txtFacility_);
  } else if (out.refuseTactics) {
    Refuse(txtNumOfTac_);
  } else if (out.refuseCell) {
    // The view is brought into step with the grid before it takes the focus, so the user lands on
    // the grid's present state.
    view_->SyncNow();
    view_->setFocus(Qt::OtherFocusReason);
  } else if (out.close) {
    hide();
    done(Accepted);
  }
}

}  // namespace tavri
