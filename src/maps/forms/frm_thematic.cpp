/*
 * Lets the user split one sector field into five colour classes by four limits and switch the map
 * legend. Limits are stored in maps_ as they are typed, a field is judged when ChoiceOnPurpose
 * reports it, and OK passes field and limits together to ThematicOk. The answers come back as a
 * step, which may hide the dialog, and as the box to correct. The range text travels through
 * maps_.ThematicDialog, from which ShowRange copies it to the label. LoadThematicFields has to
 * fill the field list before a showing, and may judge a field while the dialog is still hidden.
 */
#include "maps/forms/frm_thematic.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QVBoxLayout>

#include "maps/map_state.h"
#include "maps/sector_dialogs.h"
#include "maps/sector_fields.h"
#include "session/session.h"
#include "ui/choice_on_purpose.h"
#include "ui/entry_boxes.h"

namespace tavri {

namespace {

// The index goes only into the object name, so it must differ for each swatch of the dialog.
QFrame* Swatch(QWidget* parent, int index, Rgb colour) {
  auto* f = new QFrame(parent);
  f->setObjectName(QStringLiteral("Shape1_%1").arg(index));
  f->setFixedSize(28, 18);
  f->setFrameShape(QFrame::Box);
  f->setStyleSheet(QStringLiteral("QFrame { background-color: rgb(%1, %2, %3); border: 1px solid black; }")
                       .arg(colour.r)
                       .arg(colour.g)
                       .arg(colour.b));
  return f;
}

QLabel* Text(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

}  // namespace

FrmThematic::FrmThematic(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : QDialog(parent), session_(session), maps_(maps), ui_(ui) {
  setObjectName("frmThematic");
  setWindowTitle(QStringLiteral(" Thematic Sector Nodes"));
  setModal(true);
  // The swatches take their colours once, here; a later change of ClassColours does not reach a
  // dialog already made.
  const auto& colours = maps_.Thematic.ClassColours;

  cmbTheFld_ = new QComboBox(this);
  cmbTheFld_->setObjectName("CmbTheFld");
  cmbTheFld_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cmbTheFld_->setMinimumContentsLength(26);
  lblRange_ = new QLabel(QString::fromStdString(maps_.ThematicDialog.RangeText), this);
  lblRange_->setObjectName("lblRange");
  QFont bold = lblRange_->font();
  bold.setBold(true);
  lblRange_->setFont(bold);
  lblRange_->setVisible(maps_.ThematicDialog.RangeShown);
  // The range of a field must not resize the dialog (OK would move from under the pointer): the label
  // wraps within the column, keeps two lines of room and keeps its place while hidden.
  lblRange_->setWordWrap(true);
  QSizePolicy rangePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  rangePolicy.setRetainSizeWhenHidden(true);
  lblRange_->setSizePolicy(rangePolicy);
  lblRange_->setFixedHeight(2 * QFontMetrics(bold).lineSpacing() + 2);

  // The five classes: swatch, sign and lower limit, from high to low.
  auto* classes = new QGridLayout;
  // Five classes need four limits: rows 0 to 3 have a box, and the last row takes whatever is not
  // above the fourth limit.
  for (int k = 0; k < 5; ++k) {
    classes->addWidget(Swatch(this, k, colours[static_cast<size_t>(k)]), k, 0);
    if (k < 4) {
      classes->addWidget(Text(this, QStringLiteral(">")), k, 1);
      auto* box = new QLineEdit(QString::fromStdString(maps_.Thematic.Limits[static_cast<size_t>(k)]), this);
      box->setObjectName(QStringLiteral("txtGT_%1").arg(k));
      box->setMaximumWidth(120);
      txtGT_[static_cast<size_t>(k)] = box;
      classes->addWidget(box, k, 2);
      // Connected after the box has its stored text, so filling it is not reported back to maps_
      // as a change.
      connect(box, &QLineEdit::textChanged, this,
              [this, k](const QString& t) { ThematicLimitChanged(maps_, k, t.toStdString()); });
    } else {
      classes->addWidget(Text(this, QStringLiteral("<= to the above          amount")), k, 1, 1, 2);
    }
  }
  // The rows keep sign and box together; spare width goes to the right.
  classes->setColumnStretch(3, 1);

  // The fixed example beside them.
  auto* example = new QGridLayout;
  example->addWidget(Text(this, QStringLiteral("For Example With")), 0, 0, 1, 4);
  example->addWidget(Text(this, QStringLiteral("Median Household Income")), 1, 0, 1, 4);
  const char* limits[] = {"85000", "65000", "45000", "25000"};
  for (int k = 0; k < 5; ++k) {
    // Numbers 6 to 10 keep these object names apart from the class swatches' 0 to 4.
    example->addWidget(Swatch(this, k + 6, colours[static_cast<size_t>(k)]), k + 2, 0);
    if (k < 4) {
      example->addWidget(Text(this, QStringLiteral(">")), k + 2, 1);
      example->addWidget(Text(this, QString::fromLatin1(limits[k])), k + 2, 2);
    }
  }
  // Traced for 50000: not above 85000 or 65000 but above 45000, so the third swatch applies, k =
  // 2. The word yellow is fixed text while the swatch shows ClassColours[2], so the two must be
  // kept in step.
  auto* note = Text(this, QStringLiteral("The sector node would be yellow if the median household income for the "
                                         "sector were greater than 45000 and less than or equal to 65000."));
  note->setWordWrap(true);
  note->setMinimumWidth(230);
  example->addWidget(note, 7, 0, 1, 4);
  example->setColumnStretch(3, 1);

  auto* legend = new QGroupBox(QStringLiteral("Legend - upper left corner of map"), this);
  legend->setObjectName("Frame1");
  legOff_ = new QRadioButton(QStringLiteral("Legend Off"), legend);
  legOff_->setObjectName("LegOff");
  legOn_ = new QRadioButton(QStringLiteral("Legend On"), legend);
  legOn_->setObjectName("LegOn");
  auto* legendLayout = new QVBoxLayout(legend);
  legendLayout->addWidget(legOff_);
  legendLayout->addWidget(legOn_);
  // clicked, unlike toggled, is not sent by setChecked, so a button set from code must have its
  // choice passed to SetThematicLegend separately, as SelectLegendOn does.
  connect(legOn_, &QRadioButton::clicked, this, [this] { SetThematicLegend(session_.run, true); });
  connect(legOff_, &QRadioButton::clicked, this, [this] { SetThematicLegend(session_.run, false); });

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName("CmdOK");
  cmdOK_->setAutoDefault(false);
  cmdOK_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel_->setObjectName("cmdCancel");
  cmdCancel_->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(cmbTheFld_);
  left->addWidget(lblRange_);
  left->addSpacing(8);
  left->addLayout(classes);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addLayout(example);
  right->addSpacing(8);
  right->addWidget(legend);
  right->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(left, 3);
  top->addSpacing(16);
  top->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addSpacing(24);
  buttons->addWidget(cmdCancel_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addLayout(buttons);

  // The dialog follows the layout's size hint and cannot be resized by hand, so a widget whose
  // hint changes would resize it; hence the fixed room for the range label.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // After the analyst picks a field the limits come next; letters typed must not pick another field.
  // The arrows walk the list without choosing; a field is chosen in the open list, by Enter or as
  // the list is left.
  fieldChoice_ = new ChoiceOnPurpose(cmbTheFld_, [this](int index) {
    const bool stays = FieldChosen(index);
    // The focus moves on only for an entry past the first, only if FieldChosen has not just hidden
    // the dialog, and not while the list is being left, when the focus is already going elsewhere.
    // The order of the tests also keeps fieldChoice_ from being read while the dialog is not
    // visible.
    if (index > 0 && isVisible() && !fieldChoice_->Leaving()) {
      txtGT_[0]->setFocus(Qt::OtherFocusReason);
      txtGT_[0]->selectAll();
    }
    return stays;
  });
  connect(cmdOK_, &QPushButton::clicked, this, &FrmThematic::OkClick);
  // OK judges the limits together, in order; Cancel judges nothing.
  auto* entries = new EntryBoxes(this, ui_);
  for (QLineEdit* box : txtGT_)
    if (box) entries->Add(box, kJudgedByCommand);
  entries->AddCancel(cmdCancel_);
  // Each showing opens in its field list, above the boxes.
  entries->OpenIn(cmbTheFld_);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmThematic::CancelClick);
}

void FrmThematic::LoadThematicFields() {
  int again = -1;
  {
    // Signals are held back only for the refill, in which the index passes through -1 and the
    // first entry; the inner block ends before the choice is judged.
    const QSignalBlocker quiet(cmbTheFld_);
    const int remembered = cmbTheFld_->currentIndex();
    cmbTheFld_->clear();
    for (const std::string& c : SectorFieldCaptions(session_.model, session_.run, kThematicFieldCount))
      cmbTheFld_->addItem(QString::fromStdString(c));
    again = ReselectedIndex(remembered, cmbTheFld_->count());
    cmbTheFld_->setCurrentIndex(again);
  }
  // The blocked refill reported nothing, so a kept field is judged here by hand, which brings its
  // range up to date with the present model. Index 0 and -1 are passed over.
  if (again > 0) FieldChosen(again);
}

void FrmThematic::ShowModal() {
  // Qt refuses a second exec() on a dialog already in its modal loop, so a repeated call just
  // returns.
  if (isVisible()) return;
  exec();
}

void FrmThematic::SelectLegendOn() {
  legOn_->setChecked(true);
  SetThematicLegend(session_.run, true);
}

void FrmThematic::ShowRange() {
  lblRange_->setText(QString::fromStdString(maps_.ThematicDialog.RangeText));
  lblRange_->setVisible(maps_.ThematicDialog.RangeShown);
}

// The range is shown before the step is looked at, so the label agrees with maps_ even when the
// choice hides the dialog. A dialog hidden this way ends as Rejected, as if cancelled.
bool FrmThematic::FieldChosen(int index) {
  const DialogStep step = ThematicFieldChosen(session_, maps_, ui_, index);
  ShowRange();
  if (step == DialogStep::Hide) HideDialog(QDialog::Rejected);
  return step != DialogStep::Hide;
}

void FrmThematic::OkClick() {
  // A field still waiting to be chosen is settled first; if that returns false, OK ends before any
  // limit is judged.
  if (!fieldChoice_->TakePending()) return;
  std::array<std::string, 4> limits;
  for (size_t k = 0; k < 4; ++k) limits[k] = txtGT_[k]->text().toStdString();
  const ThematicOkResult r = ThematicOk(session_, maps_, ui_, cmbTheFld_->currentIndex(), limits);
  // A negative focusBox means that no box is to be corrected; 2, for instance, sends the user to
  // the third limit.
  if (r.focusBox >= 0) {
    // The refused limit is selected, so the figures typed next replace it.
    QLineEdit* box = txtGT_[static_cast<size_t>(r.focusBox)];
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  }
  if (r.step == DialogStep::Hide) HideDialog(QDialog::Accepted);
}

void FrmThematic::CancelClick() {
  ThematicCancel(maps_);
  HideDialog(QDialog::Rejected);
}

// A field can be refused while LoadThematicFields runs before the showing. Then there is no modal
// loop to end, and done() would still emit finished(), so only the result is stored.
void FrmThematic::HideDialog(int result) {
  if (isVisible())
    done(result);
  else
    setResult(result);
}

// Esc and the title bar's close act as Cancel.
void FrmThematic::reject() { CancelClick(); }

// The event is ignored so that hiding is left to HideDialog, after ThematicCancel has run.
void FrmThematic::closeEvent(QCloseEvent* event) {
  event->ignore();
  CancelClick();
}

}  // namespace tavri
