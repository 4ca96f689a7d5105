/*
 * Asks for the texts of a radius report and hands them on as text, leaving their judgement to
 * ProduceRadiusRange. ProduceReport works on a copy of the four texts, writes the copy back to the
 * boxes and closes the dialog only when no box was refused. Cancelling takes the same round trip
 * through CancelRadiusRange. Choose returns the box texts after either ending and does not say
 * which one it was.
 */
#include "reports/lifestyle/forms/frm_radius_ls_wt_range.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "session/session.h"
#include "ui/qt_ui.h"
#include "ui/entry_boxes.h"

namespace tavri {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text) {
  auto* label = new QLabel(Qs(text), parent);
  label->setObjectName(name);
  return label;
}

QLineEdit* MakeBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

FrmRadiusLSWtRange::FrmRadiusLSWtRange(Session& s, Ui& ui, QWidget* parent) : QDialog(parent), s_(s), ui_(ui) {
  setObjectName("FrmRadiusLSWtRange");
  setWindowTitle(Qs(kRadiusRangeCaption));
  setModal(true);
  auto* layout = new QGridLayout(this);
  auto* hint = MakeLabel(this, "Label1_0", kRadiusRangeFacilitiesHint);
  hint->setWordWrap(true);
  // Qt's default tab order follows creation, so the boxes are made in reading order and before the
  // buttons.
  txtFac_ = MakeBox(this, "txtFac");
  txtRadius_ = MakeBox(this, "txtRadius");
  txtLo_ = MakeBox(this, "TxtLo");
  txtHi_ = MakeBox(this, "txtHi");
  lblLo_ = MakeLabel(this, "LblLo", kRadiusRangeLowLabel);
  lblHi_ = MakeLabel(this, "lblHi", kRadiusRangeHighLabel);
  layout->addWidget(hint, 0, 0, 1, 2);
  layout->addWidget(MakeLabel(this, "Label1_2", kRadiusRangeFacilitiesLabel), 1, 0);
  layout->addWidget(txtFac_, 1, 1);
  layout->addWidget(MakeLabel(this, "Label1_1", kRadiusRangeRadiusLabel), 2, 0);
  layout->addWidget(txtRadius_, 2, 1);
  layout->addWidget(lblLo_, 3, 0);
  layout->addWidget(txtLo_, 3, 1);
  layout->addWidget(lblHi_, 4, 0);
  layout->addWidget(txtHi_, 4, 1);
  auto* produce = new QPushButton(Qs(kRadiusRangeProduceCaption), this);
  produce->setObjectName("cmdProduceReport");
  // Enter presses the button that has the focus, else this one.
  produce->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(produce);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, 5, 0, 1, 2);
  layout->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 24);
  // Produce Report judges the four boxes together; Cancel judges nothing.
  boxes_ = new EntryBoxes(this, ui_);
  for (QLineEdit* box : {txtFac_, txtRadius_, txtLo_, txtHi_}) boxes_->Add(box, kJudgedByCommand);
  boxes_->AddCancel(cancel);
  connect(produce, &QPushButton::clicked, this, [this] { ProduceReport(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  // Comes last because SetTexts writes through the four box pointers, which must be set by then.
  SetTexts(LoadRadiusRange(s_.model));
}

RadiusRangeTexts FrmRadiusLSWtRange::Texts() const {
  return {FromQt(txtFac_->text()), FromQt(txtRadius_->text()), FromQt(txtLo_->text()), FromQt(txtHi_->text())};
}

void FrmRadiusLSWtRange::SetTexts(const RadiusRangeTexts& texts) {
  const std::pair<QLineEdit*, const std::string*> boxes[] = {
      {txtFac_, &texts.fac}, {txtRadius_, &texts.radius}, {txtLo_, &texts.lo}, {txtHi_, &texts.hi}};
  for (const auto& [box, text] : boxes) {
    const QSignalBlocker block(box);
    // An unchanged box is left alone, since setText would move its cursor and drop its selection
    // and undo history.
    if (FromQt(box->text()) != *text) box->setText(ToQt(*text));
  }
}

RadiusRangeTexts FrmRadiusLSWtRange::Choose(bool limitsShown) {
  for (QWidget* w : {static_cast<QWidget*>(txtLo_), static_cast<QWidget*>(txtHi_), static_cast<QWidget*>(lblLo_),
                     static_cast<QWidget*>(lblHi_)}) {
    w->setVisible(limitsShown);
  }
  // Runs after the visibility changes, so that the dialog fits the rows now shown and does not
  // keep the size of an earlier showing.
  adjustSize();
  exec();
  return Texts();
}

void FrmRadiusLSWtRange::ProduceReport() {
  RadiusRangeTexts texts = Texts();
  // isHidden tells whether Choose hid the limit boxes themselves; isVisible would also depend on
  // the state of the dialog around them.
  const RadiusRangeBox refused = ProduceRadiusRange(s_, ui_, texts, !txtLo_->isHidden());
  // Must come before Back: a later setText would undo the selection that Back makes in the refused
  // box.
  SetTexts(texts);
  // The refused box has the focus with its text selected, so that what is typed next replaces it.
  switch (refused) {
    case RadiusRangeBox::None: accept(); break;
    case RadiusRangeBox::Fac: boxes_->Back(txtFac_); break;
    case RadiusRangeBox::Radius: boxes_->Back(txtRadius_); break;
    case RadiusRangeBox::Lo: boxes_->Back(txtLo_); break;
    case RadiusRangeBox::Hi: boxes_->Back(txtHi_); break;
  }
}

// The boxes are rewritten before the dialog ends, so the texts Choose reads afterwards are the
// ones CancelRadiusRange left.
void FrmRadiusLSWtRange::reject() {
  RadiusRangeTexts texts = Texts();
  CancelRadiusRange(texts);
  SetTexts(texts);
  QDialog::reject();
}

}  // namespace tavri
