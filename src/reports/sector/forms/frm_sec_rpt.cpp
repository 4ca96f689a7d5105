/*
 * Builds the user defined sector report dialog and hands its choices to the callback that writes
 * the report. The combo boxes are filled from the sector grid's headings, and a column choice
 * passes through ColumnChosen, which may refuse it or show the frame with that column's rules.
 * Activating the window refills the lists and takes the mode from ReportCode again. Create Report
 * first settles pending choices and the main window's edit, then reloads the columns, and only
 * then calls the callback and closes.
 */
#include "reports/sector/forms/frm_sec_rpt.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <string>

#include "session/session.h"
#include "ui/choice_on_purpose.h"
#include "ui/qt_ui.h"

namespace tavri {

namespace {

QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Positions are laid out in twips, 1440 to the inch of the screen's logical resolution.
int Px(const QWidget* w, int twips) { return (twips * w->logicalDpiX() + 720) / 1440; }
// The child must already have its parent, whose resolution scales the numbers. At 96 dots to the
// inch 1320 twips give 88 pixels; the 720 in Px rounds to the nearest pixel.
void Place(QWidget* child, int left, int top, int width, int height) {
  const QWidget* w = child->parentWidget();
  child->setGeometry(Px(w, left), Px(w, top), Px(w, width), Px(w, height));
}

constexpr int kFirstLine = 1200;  // the line of report column 2
constexpr int kLineStep = 600;

}  // namespace

FrmSecRpt::FrmSecRpt(Session& s, const Sheet& spsector1, Ui& ui, CreateReport create, QWidget* parent)
    // A window of its own beside the main window, which stays usable.
    : QDialog(parent, Qt::Window), s_(s), spsector1_(spsector1), ui_(ui), create_(std::move(create)) {
  setObjectName("frmSecRpt");
  setWindowTitle(Qs(kSecRptCaption));
  setModal(false);
  // Closing destroys the dialog, so it must be created with new and its pointer not used after a
  // close.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Px(this, 11280), Px(this, 8280));

  auto* label1 = new QLabel("Title", this);
  label1->setObjectName("Label1");
  Place(label1, 240, 270, 700, 300);
  txtTitle_ = new QLineEdit(this);
  txtTitle_->setObjectName("txtTitle");
  Place(txtTitle_, 1320, 220, 7200, 360);
  label2_ = new QLabel(this);
  label2_->setObjectName("Label2");
  Place(label2_, 240, 720, 8000, 300);

  QStringList list;
  for (const std::string& heading : SecRptColumnList(spsector1_)) list << ToQt(heading);
  for (int i = 0; i < kSecRptChoiceCount; ++i) {
    const int n = i + 2;  // the report column
    const int top = kFirstLine + i * kLineStep;
    auto* label = new QLabel(QString("Column %1").arg(n), this);
    label->setObjectName(QString("Label3_%1").arg(i));
    Place(label, 240, top + 60, 1000, 300);
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString("cmbCol_%1").arg(n));
    FillColumnList(combo, list);
    combo->setCurrentIndex(-1);
    combo->setMaxVisibleItems(20);
    Place(combo, 1320, top, 3600, 360);
    cmbCol_[static_cast<size_t>(i)] = combo;
    // The arrows walk the list past a text column; the choice is judged as the list is left.
    choices_[static_cast<size_t>(i)] = new ChoiceOnPurpose(combo, [this, i](int) { return ColumnChosen(i); });

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QString("Frame1_%1").arg(n));
    Place(frame, 5160, top - 90, 5880, 540);
    frame->hide();
    frame1_[static_cast<size_t>(i)] = frame;
    const int lefts[3] = {120, 1080, 2400};
    const int widths[3] = {900, 1260, 3360};
    for (int k = 0; k < 3; ++k) {
      auto* opt = new QRadioButton(Qs(kSecRptOptionCaptions[k]), frame);
      // The names run on across the frames: column 2 has Opt1_1 to Opt1_3, column 3 has Opt1_4 to
      // Opt1_6.
      opt->setObjectName(QString("Opt1_%1").arg(3 * n - 5 + k));
      Place(opt, lefts[k], 120, widths[k], 300);
      // Radio buttons exclude one another within one parent, so a frame for each column lets the
      // columns hold different rules.
      opt1_[static_cast<size_t>(i)][static_cast<size_t>(k)] = opt;
    }
  }

  auto* createButton = new QPushButton("Create Report", this);
  createButton->setObjectName("cmdCreateReport");
  Place(createButton, 3000, 7440, 2100, 480);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  Place(cancel, 6180, 7440, 2100, 480);
  // With auto-default left on, Cancel would become the default button while it has the focus, and
  // Enter would discard the dialog.
  for (QPushButton* b : {createButton, cancel}) b->setAutoDefault(false);
  createButton->setDefault(true);
  connect(createButton, &QPushButton::clicked, this, [this] { CreateClicked(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

// Hidden headings stay in the list, so a combo index remains the position that SecRptListHides and
// CheckSecRptChoice are asked about. Disabling the item as well keeps the arrow keys from landing
// on a row the popup does not show.
void FrmSecRpt::FillColumnList(QComboBox* combo, const QStringList& headings) {
  combo->clear();
  combo->addItems(headings);
  for (int k = 0; k < combo->count(); ++k) {
    if (!SecRptListHides(spsector1_, k)) continue;
    static_cast<QListView*>(combo->view())->setRowHidden(k, true);
    if (auto* items = qobject_cast<QStandardItemModel*>(combo->model())) items->item(k)->setEnabled(false);
  }
}

bool FrmSecRpt::ReloadColumns() {
  QStringList list;
  for (const std::string& heading : SecRptColumnList(spsector1_)) list << ToQt(heading);
  bool dropped = false;
  for (size_t i = 0; i < cmbCol_.size(); ++i) {
    QComboBox* combo = cmbCol_[i];
    const QString chosen = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    // Clearing and refilling moves the current index, which must not be signalled as a choice by
    // the user.
    const QSignalBlocker quiet(combo);
    FillColumnList(combo, list);
    int keep = -1;
    for (int k = 0; !chosen.isEmpty() && k < combo->count() && keep < 0; ++k)
      if (combo->itemText(k) == chosen && !SecRptListHides(spsector1_, k)) keep = k;
    combo->setCurrentIndex(keep);
    if (keep < 0 && !chosen.isEmpty()) {
      dropped = true;
      frame1_[i]->hide();
    }
  }
  return dropped;
}

void FrmSecRpt::Open(SecRptMode mode) {
  mode_ = mode;
  ApplyMode();
  show();
  raise();
  activateWindow();
}

void FrmSecRpt::Activated() {
  mode_ = ActivatedSecRptMode(mode_, s_.run.ReportCode);
  ApplyMode();
}

void FrmSecRpt::ApplyMode() {
  label2_->setText(Qs(SecRptLabel(mode_)));
  // Rules belong to the other mode; there the frames stay as ColumnChosen left them.
  if (mode_ == SecRptMode::Sector) {
    for (QGroupBox* frame : frame1_) frame->hide();
  }
}

bool FrmSecRpt::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    ReloadColumns();
    Activated();
  }
  return QDialog::event(e);
}

SecRptChoices FrmSecRpt::Choices() const {
  SecRptChoices c;
  c.title = FromQt(txtTitle_->text());
  for (size_t i = 0; i < cmbCol_.size(); ++i) {
    SecRptChoice& col = c.columns[i];
    col.listPos = cmbCol_[i]->currentIndex();
    col.text = col.listPos < 0 ? std::string() : FromQt(cmbCol_[i]->currentText());
    // isHidden asks about the frame itself; isVisible would also be false whenever the dialog is
    // not on screen.
    col.frameShown = !frame1_[i]->isHidden();
    const AggRule rules[3] = {AggRule::Sum, AggRule::Average, AggRule::Weighted};
    for (size_t k = 0; k < 3; ++k) {
      if (opt1_[i][k]->isChecked()) col.option = rules[k];
    }
  }
  return c;
}

// Here i is the place in the arrays, so 0 stands for report column 2. A refusal empties the box
// with its signals blocked, so that clearing it is not taken for another choice.
bool FrmSecRpt::ColumnChosen(int i) {
  QComboBox* combo = cmbCol_[static_cast<size_t>(i)];
  switch (CheckSecRptChoice(mode_, spsector1_, combo->currentIndex(), FromQt(combo->currentText()), ui_)) {
    case SecRptChoiceOutcome::Refused: {
      QSignalBlocker quiet(combo);
      combo->setCurrentIndex(-1);
      combo->setFocus(Qt::OtherFocusReason);
      // Judged as the list is left, the focus comes back once the move under way is done.
      QTimer::singleShot(0, combo, [combo] { combo->setFocus(Qt::OtherFocusReason); });
      return false;
    }
    case SecRptChoiceOutcome::ShowFrame: frame1_[static_cast<size_t>(i)]->show(); break;
    case SecRptChoiceOutcome::Keep: break;
  }
  return true;
}

// Deletion waits for the event loop, so a handler that is still running, such as CreateClicked
// after close(), ends on a live object.
void FrmSecRpt::reject() {
  QDialog::reject();
  deleteLater();
}

// Each early return leaves the dialog open with nothing written.
void FrmSecRpt::CreateClicked() {
  for (ChoiceOnPurpose* choice : choices_)
    if (!choice->TakePending()) return;
  if (!s_.mainEdit.CommitPending()) return;
  // A column that went since the choice was made is no column to report: the box shows it gone.
  if (ReloadColumns()) return;
  create_(mode_, Choices());
  close();
}

}  // namespace tavri
