/*
 * Collects three numeric limits and passes each change of text straight to the profile, so there
 * is no separate step that reads the boxes. LimitChanged hands the text to SetProfileLimit and
 * keeps the last accepted text in taken_, from which a refused box is refilled. Apply closes the
 * dialog only when ApplyLifestyleProfile agrees; Cancel hands the profile and the mode flag to
 * CancelLifestyleProfile, then lets the display select its regular colouring.
 */
#include "reports/lifestyle/forms/frm_ls_profile.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <string>

#include "ui/qt_ui.h"
#include "ui/entry_boxes.h"

namespace tavri {

FrmLSProfile::FrmLSProfile(LifestyleProfile& profile, bool& thematicMode, Ui& ui, std::function<void()> selectRegular,
                           QWidget* parent)
    : QDialog(parent),
      profile_(profile),
      thematicMode_(thematicMode),
      ui_(ui),
      selectRegular_(std::move(selectRegular)) {
  setObjectName("frmLSProfile");
  setWindowTitle(QString::fromUtf8(kProfileCaption));
  setModal(true);
  auto* layout = new QGridLayout(this);
  auto* intro = new QLabel(QString::fromUtf8(kProfileIntro), this);
  intro->setObjectName("Label1");
  intro->setWordWrap(true);
  layout->addWidget(intro, 0, 0, 1, 3);
  for (int k = 0; k < 3; ++k) {
    const std::string index = "_" + std::to_string(k);
    auto* label = new QLabel(QString::fromUtf8(kProfileGroupLabels[static_cast<size_t>(k)]), this);
    label->setObjectName(ToQt("Label2" + index));
    auto* box = new QLineEdit(this);
    box->setObjectName(ToQt("txtGT" + index));
    box->setMaximumWidth(fontMetrics().averageCharWidth() * 8);
    auto* swatch = new QFrame(this);
    swatch->setObjectName(ToQt("WtColor" + index));
    swatch->setFrameShape(QFrame::Box);
    swatch->setFixedSize(fontMetrics().height() * 2, fontMetrics().height());
    const Rgb c = kProfileColours[static_cast<size_t>(k)];
    swatch->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(c.r).arg(c.g).arg(c.b));
    layout->addWidget(label, k + 1, 0);
    layout->addWidget(box, k + 1, 1);
    layout->addWidget(swatch, k + 1, 2);
    boxes_[static_cast<size_t>(k)] = box;
    // textChanged also fires when the program sets the text, so LimitChanged has to block signals
    // when it puts a text back.
    connect(box, &QLineEdit::textChanged, this, [this, k] { LimitChanged(k); });
  }
  auto* note = new QLabel(QString::fromUtf8(kProfileNote), this);
  note->setObjectName("Label3");
  layout->addWidget(note, 4, 0, 1, 3);
  auto* apply = new QPushButton(QString::fromUtf8(kProfileApplyCaption), this);
  apply->setObjectName("cmdApply");
  // Auto-default is off on both buttons so that Apply stays the default; otherwise Cancel would
  // take over Enter while it had the focus.
  apply->setAutoDefault(false);
  apply->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(apply);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, 5, 0, 1, 3);
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  // Apply judges the limits together; Cancel judges nothing.
  auto* entries = new EntryBoxes(this, ui_);
  for (QLineEdit* box : boxes_) entries->Add(box, kJudgedByCommand);
  entries->AddCancel(cancel);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmLSProfile::LimitChanged(int k) {
  QLineEdit* box = boxes_[static_cast<size_t>(k)];
  QString& taken = taken_[static_cast<size_t>(k)];
  const LimitEntry entry = SetProfileLimit(profile_, k, FromQt(box->text()), ui_);
  if (entry == LimitEntry::Taken) {
    taken = box->text();
    return;
  }
  // Text that is no number falls back to "0", not to the last accepted text, and the cursor then
  // goes behind the 0.
  if (entry == LimitEntry::NotNumeric) taken = "0";
  {
    const QSignalBlocker block(box);
    // Read before setText, which moves the cursor to the end. The old text may be shorter: with
    // "120" to restore and the cursor at 4, min(4, 3) gives 3.
    const int cursor = std::min(box->cursorPosition(), static_cast<int>(taken.size()));
    box->setText(taken);
    box->setCursorPosition(entry == LimitEntry::NotNumeric ? static_cast<int>(taken.size()) : cursor);
  }
  box->setFocus(Qt::OtherFocusReason);
}

void FrmLSProfile::Apply() {
  if (!ApplyLifestyleProfile(profile_, ui_)) return;
  hide();
  done(Accepted);
}

void FrmLSProfile::reject() {
  CancelLifestyleProfile(profile_, thematicMode_);
  // The callback may be empty, and calling an empty std::function would throw.
  if (selectRegular_) selectRegular_();
  hide();
  QDialog::reject();
}

}  // namespace tavri
