/*
 * Runs the window where dBase fields are paired with model fields. Three sheets held in db_ are
 * shown through views, and mouse clicks, keys and buttons all end in the same import functions
 * working on db_. An action that needs the program's state asks context_ for it at that moment.
 * Actions that change what the sheets show are followed by Refresh, and leaving hides the window
 * without destroying it, so db_ lives on between showings.
 */
#include "imports/forms/frm_db.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "base/sheet.h"
#include "base/ui.h"
#include "session/session.h"
#include "ui/sheet_view.h"

namespace tavri {

// A left click in a list is the list's Click event, at the cell it made active.
class FrmDB::Clicks : public SheetEvents {
 public:
  Clicks(Sheet& sheet, std::function<void(int, int)> click) : sheet_(sheet), click_(std::move(click)) {
    sheet_.SetEvents(this);
  }
  // Takes the pointer back so that the sheet cannot call a destroyed object; the sheet must
  // therefore outlive this one.
  ~Clicks() override { sheet_.SetEvents(nullptr); }
  void MouseUp(int button, int) override {
    if (button == kMouseLeft) click_(sheet_.ActiveCol(), sheet_.ActiveRow());
  }

 private:
  Sheet& sheet_;
  std::function<void(int, int)> click_;
};

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

// The parent does not make this an embedded widget: Qt::Window keeps it a window of its own, and
// Leave uses the parent as the window to return to. The context is kept as a function and called
// anew by each action.
FrmDB::FrmDB(QWidget* parent, std::function<ImportContext()> context)
    : QWidget(parent, Qt::Window), context_(std::move(context)) {
  setObjectName("frmDB");
  setWindowTitle("Tavri Professional - Import dBase");

  auto* g = new QGridLayout(this);
  auto* Label3 = Label(this, "Label3", "Click in the dbase grid and then the model grid to match up the information");
  QFont big = Label3->font();
  big.setBold(true);
  Label3->setFont(big);
  g->addWidget(Label3, 0, 0, 1, 3);
  g->addWidget(Label(this, "Label1", "dBase"), 1, 0);
  lblModel_ = Label(this, "lblModel", "");
  g->addWidget(lblModel_, 1, 1);

  spDbase_ = new SheetView(db_.spDbase, this);
  spDbase_->setObjectName("spDbase");
  spModel_ = new SheetView(db_.spModel, this);
  spModel_->setObjectName("spModel");
  spDB_ = new SheetView(db_.spDB, this);
  spDB_->setObjectName("spDB");
  g->addWidget(spDbase_, 2, 0);
  g->addWidget(spModel_, 2, 1);
  // Spans rows 2 and 3, so this sheet reaches down beside the buttons, which take row 3 of the
  // first two columns.
  g->addWidget(spDB_, 2, 2, 2, 1);
  // Spare width is shared 2:2:5; of 900 pixels the columns get about 200, 200 and 500, minimum
  // sizes permitting.
  g->setColumnStretch(0, 2);
  g->setColumnStretch(1, 2);
  g->setColumnStretch(2, 5);
  g->setRowStretch(2, 1);

  auto* buttons = new QGridLayout;
  auto* cmdUpdate = Button(this, "cmdUpdate", "Add dBase data to the model");
  auto* cmdExit = Button(this, "cmdExit", "Exit without adding dBase data to the model");
  auto* cmdSaveT = Button(this, "cmdSaveT", "Save Template");
  auto* cmdLoadT = Button(this, "cmdLoadT", "Load Template");
  buttons->addWidget(cmdUpdate, 0, 0);
  buttons->addWidget(cmdExit, 0, 1);
  buttons->addWidget(cmdSaveT, 1, 0);
  buttons->addWidget(cmdLoadT, 1, 1);
  g->addLayout(buttons, 3, 0, 1, 2);

  // The click handlers hold references into db_ and capture this, so they must go before either
  // does. A model click also refreshes the views; a field click does not, and the keyboard path in
  // eventFilter keeps the same difference.
  fieldClicks_ = std::make_unique<Clicks>(db_.spDbase, [this](int c, int r) { SpDbaseClick(db_, c, r); });
  modelClicks_ = std::make_unique<Clicks>(db_.spModel, [this](int c, int r) {
    SpModelClick(db_, c, r);
    Refresh();
  });
  for (SheetView* v : {spDbase_, spModel_, spDB_}) v->installEventFilter(this);
  connect(cmdUpdate, &QPushButton::clicked, this, &FrmDB::Add);
  connect(cmdExit, &QPushButton::clicked, this, &FrmDB::Exit);
  connect(cmdSaveT, &QPushButton::clicked, this, &FrmDB::SaveTemplate);
  connect(cmdLoadT, &QPushButton::clicked, this, &FrmDB::LoadTemplate);
}

// Detaches the click handlers while the sheets in db_ still exist, whatever order the members are
// declared in.
FrmDB::~FrmDB() {
  fieldClicks_.reset();
  modelClicks_.reset();
}

// Fits the visible columns to their text, then syncs each view so it shows the new widths and
// contents. Columns count from 1, and 8 is the least width: a widest text of 5.5 gives 8, one of
// 12 gives 12.
void FrmDB::Refresh() {
  for (SheetView* v : {spDbase_, spModel_, spDB_}) {
    Sheet& s = v->sheet();
    for (int c = 1; c <= s.ColCount(); ++c)
      if (!s.ColHidden(c)) s.SetColWidth(c, std::max(s.MaxTextColWidth(c), 8.0));
    v->SyncNow();
  }
}

// FrmDBActivate comes first because the label is read from db_ after it. It can run again through
// event() when the window becomes active, so it has to bear being repeated.
void FrmDB::ShowImport() {
  FrmDBActivate(db_);
  lblModel_->setText(QString::fromStdString(db_.lblModel));
  Refresh();
  // Without a window manager a window is not maximised: fill the screen's work area anyway.
  if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
  showMaximized();
  raise();
  activateWindow();
  spDbase_->setFocus(Qt::OtherFocusReason);
}

void FrmDB::Leave() {
  hide();
  if (QWidget* main = parentWidget()) {
    main->raise();
    main->activateWindow();
  }
}

// Pending edits are committed before CmdUpdate, and a refused commit ends the Add with the window
// still open. The sheets are refreshed whether or not CmdUpdate succeeds, but only success leaves
// the window.
void FrmDB::Add() {
  ImportContext c = context_();
  // The main window stays open beside this one: a maximum typed in Header Info meanwhile is in
  // force for the count the Add checks.
  if (!c.s.mainEdit.CommitPending()) return;
  const bool done = CmdUpdate(c, db_);
  Refresh();
  if (done) Leave();
}

// The one way out without adding, shared by the Exit button, Escape and the window's close button.
void FrmDB::Exit() {
  ImportContext c = context_();
  CmdExit(c, db_);
  Leave();
}

void FrmDB::SaveTemplate() {
  ImportContext c = context_();
  CmdSaveT(c, db_);
}

void FrmDB::LoadTemplate() {
  ImportContext c = context_();
  CmdLoadT(c, db_);
  Refresh();
}

// Ignoring the event keeps Qt from closing the window itself; Exit hides it instead, so it can be
// shown again.
void FrmDB::closeEvent(QCloseEvent* e) {
  // Closing the window is leaving it without adding.
  e->ignore();
  Exit();
}

// The lists would keep Tab to walk their cells and take Escape as their own; the window's work
// is pairing rows, which the keyboard does with Space or Enter at the current row.
bool FrmDB::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
  const auto* key = static_cast<QKeyEvent*>(e);
  // Shift is left out on purpose, since Shift+Tab has to count as plain to walk backwards.
  const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab with Ctrl or Alt is not used for moving the focus and goes on to the base class.
      if (!plain) break;
      // True moves forward, false back: Tab gives true, while Backtab, which Qt sends for
      // Shift+Tab, and a Tab with Shift held both give false.
      focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    case Qt::Key_Escape: Exit(); return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Returning true keeps the key from the list, so it does only the pairing step a click at
      // the current cell would do.
      if (watched == spDbase_) {
        SpDbaseClick(db_, db_.spDbase.ActiveCol(), db_.spDbase.ActiveRow());
        return true;
      }
      if (watched == spModel_) {
        SpModelClick(db_, db_.spModel.ActiveCol(), db_.spModel.ActiveRow());
        Refresh();
        return true;
      }
      // In the third sheet these keys pair nothing and keep their usual effect.
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, e);
}

// Catches Escape when the focus is outside the three lists, such as on a button; in the lists
// eventFilter has already taken it.
void FrmDB::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Exit();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Tells a return from a message box or other modal window from a return from elsewhere. Losing
// activation to a modal window sets returnFromBox_, and the next activation only clears it; coming
// back from the main window, with no modal open, runs FrmDBActivate and renews the label. Without
// the flag, each box closed over this window would run the activation again in the middle of the
// work.
bool FrmDB::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) {
    QWidget* modal = QApplication::activeModalWidget();
    returnFromBox_ = modal && modal != this;
  } else if (e->type() == QEvent::WindowActivate) {
    if (returnFromBox_) {
      returnFromBox_ = false;
    } else {
      FrmDBActivate(db_);
      lblModel_->setText(QString::fromStdString(db_.lblModel));
    }
  }
  return QWidget::event(e);
}

}  // namespace tavri
