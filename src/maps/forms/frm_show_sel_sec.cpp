/*
 * Collects one condition (a sector field, a comparison and a value) and hands it to the sector
 * dialog routines, which judge it; the form only passes texts and list indexes. The value goes to
 * maps_ as it is typed, while field and comparison are read when OK is pressed. The constructor
 * leaves the field list empty, so LoadSelSecFields has to run before a showing. Each way out ends
 * in done(), which lets exec() in ShowModal return.
 */
#include "maps/forms/frm_show_sel_sec.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "maps/map_state.h"
#include "maps/sector_dialogs.h"
#include "maps/sector_fields.h"
#include "session/session.h"
#include "ui/entry_boxes.h"

namespace tavri {

FrmShowSelSec::FrmShowSelSec(Session& session, MapState& maps, Ui& ui, QWidget* parent)
    : QDialog(parent), session_(session), maps_(maps), ui_(ui) {
  setObjectName("FrmShowSelSec");
  setWindowTitle(QStringLiteral("Select Sectors to be Displayed"));
  setModal(true);

  label1_ = new QLabel(QStringLiteral("Show all sectors where"), this);
  label1_->setObjectName("Label1");
  QFont big = label1_->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  label1_->setFont(big);

  cmbField_ = new QComboBox(this);
  cmbField_->setObjectName("cmbField");
  cmbField_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cmbField_->setMinimumContentsLength(24);
  cmbCompare_ = new QComboBox(this);
  cmbCompare_->setObjectName("cmbCompare");
  for (const char* symbol : kCompareSymbols) cmbCompare_->addItem(QString::fromLatin1(symbol));
  // addItem makes the first entry of an empty box current, so the index is put back to -1: no
  // comparison is chosen until the user picks one.
  cmbCompare_->setCurrentIndex(-1);
  txtValue_ = new QLineEdit(this);
  txtValue_->setObjectName("txtValue");
  txtValue_->setText(QString::fromStdString(maps_.SelSec.ValueText));

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName("CmdOK");
  // With auto-default off on both buttons, OK stays the default button even while Cancel has the
  // focus.
  cmdOK_->setAutoDefault(false);
  cmdOK_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel_->setObjectName("cmdCancel");
  cmdCancel_->setAutoDefault(false);

  auto* row = new QHBoxLayout;
  row->addWidget(cmbField_, 3);
  row->addWidget(cmbCompare_, 1);
  row->addWidget(txtValue_, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addSpacing(24);
  buttons->addWidget(cmdCancel_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1_, 0, Qt::AlignHCenter);
  layout->addSpacing(8);
  layout->addLayout(row);
  layout->addSpacing(12);
  layout->addLayout(buttons);

  // The value takes every number as it is typed and puts 0 back for anything else; OK judges it
  // with the field chosen; Cancel judges nothing.
  auto* entries = new EntryBoxes(this, ui_);
  // The handler returns what the box is to show: the typed text if it was taken, otherwise the
  // text maps_ holds after the call.
  entries->AddTyped(txtValue_, kCheckedAsTyped, [this](const std::string& text) {
    return SelSecValueChanged(maps_, ui_, text) ? text : maps_.SelSec.ValueText;
  });
  entries->AddCancel(cmdCancel_);
  // Each showing opens in its field list, above the boxes.
  entries->OpenIn(cmbField_);
  connect(cmdOK_, &QPushButton::clicked, this, &FrmShowSelSec::OkClick);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmShowSelSec::CancelClick);
}

void FrmShowSelSec::LoadSelSecFields() {
  const QSignalBlocker quiet(cmbField_);
  // Read before clear(), which drops the index to -1.
  const int remembered = cmbField_->currentIndex();
  cmbField_->clear();
  for (const std::string& c : SectorFieldCaptions(session_.model, session_.run, kSelSecFieldCount))
    cmbField_->addItem(QString::fromStdString(c));
  // The choice is carried over by position, not by caption, since the captions can change with the
  // model.
  cmbField_->setCurrentIndex(ReselectedIndex(remembered, cmbField_->count()));
}

void FrmShowSelSec::ShowModal() { exec(); }

void FrmShowSelSec::OkClick() {
  // Either index may be -1, for nothing chosen. Any step but Hide leaves the dialog open with its
  // entries as they are.
  if (SelSecOk(session_, maps_, ui_, cmbField_->currentIndex(), cmbCompare_->currentIndex()) == DialogStep::Hide)
    done(QDialog::Accepted);
}

void FrmShowSelSec::CancelClick() {
  SelSecCancel(maps_);
  done(QDialog::Rejected);
}

// Esc and the title bar's close act as Cancel.
void FrmShowSelSec::reject() { CancelClick(); }

// The close itself is refused; done() in CancelClick hides the dialog, so SelSecCancel runs here
// as it does for the button.
void FrmShowSelSec::closeEvent(QCloseEvent* event) {
  event->ignore();
  CancelClick();
}

}  // namespace tavri
