#include "maps/forms/frm_bar_id.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "maps/path_edits.h"
#include "session/session.h"
#include "ui/entry_boxes.h"
#include "ui/qt_ui.h"

namespace tavri {

FrmBarID::FrmBarID(Session& session, Ui& ui, QWidget* parent) : QDialog(parent), session_(session), ui_(ui) {
  setObjectName("FrmBarID");
  setWindowTitle(QString::fromLatin1(kPickerCaption));
  // No control box: the buttons are the only way out. Qt asks the window manager for every
  // function (close included) when no button hint is given; a maximise hint on a dialog of fixed
  // size asks for none it will show.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
  setModal(true);
  label1_ = new QLabel(QString::fromLatin1(BarrierPickLabel(BarrierPickUse::AddCrosspoint)), this);
  label1_->setObjectName("Label1");
  cmbBarID_ = new QComboBox(this);
  cmbBarID_->setObjectName("cmbBarID");
  cmbBarID_->setEditable(false);
  cmbBarID_->setMinimumContentsLength(10);
  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName("CmdOK");
  cmdOK_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel_->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1_);
  layout->addWidget(cmbBarID_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  WidenToTitle(*this);
  connect(cmdOK_, &QPushButton::clicked, this, &FrmBarID::OkClick);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmBarID::reject);
  // No box: each showing opens in the list, wherever the focus was when it last closed.
  auto* entries = new EntryBoxes(this, ui_);
  entries->OpenIn(cmbBarID_);
}

int16_t FrmBarID::Pick(BarrierPickUse use) {
  use_ = use;
  DialogResult = 0;
  label1_->setText(QString::fromLatin1(BarrierPickLabel(use)));
  cmbBarID_->clear();
  for (const std::string& key : BarrierPickEntries(session_.model)) cmbBarID_->addItem(QString::fromStdString(key));
  cmbBarID_->setCurrentIndex(cmbBarID_->count() > 0 ? 0 : -1);
  exec();
  return DialogResult;
}

void FrmBarID::OkClick() {
  DialogResult = BarrierPickOK(session_.model, use_, cmbBarID_->currentIndex(), ui_);
  if (DialogResult > 0) accept();
}

void FrmBarID::reject() {
  DialogResult = 0;
  QDialog::reject();
}

}  // namespace tavri
