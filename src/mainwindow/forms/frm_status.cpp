#include "mainwindow/forms/frm_status.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace tavri {

FrmStatus::FrmStatus(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("FrmStatus");
  setModal(false);
  // A note on long work: it takes no focus, so hiding it hands none back to another window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  lblMsg_ = new QLabel(this);
  lblMsg_->setObjectName("lblMsg");
  lblMsg_->setAlignment(Qt::AlignCenter);
  QFont f = lblMsg_->font();
  f.setPointSize(12);
  lblMsg_->setFont(f);
  auto* box = new QVBoxLayout(this);
  box->addWidget(lblMsg_);
  setMinimumSize(320, 90);
}

void FrmStatus::ShowText(const QString& text) {
  lblMsg_->setText(text);
  // The window grows at once to hold the whole text: a large market's counts are wider than the
  // text it opened with, and left to the layout's next pass they were painted cut at both ends.
  layout()->activate();
  const QSize need = sizeHint().expandedTo(minimumSize());
  if (need.width() > width() || need.height() > height()) resize(need.expandedTo(size()));
  show();
  lblMsg_->repaint();
}

void StatusUi::SetStatus(const std::string& text) {
  if (!status_) {
    QtUi::SetStatus(text);
    return;
  }
  if (text.empty()) {
    status_->hide();
    return;
  }
  status_->ShowText(ToQt(text));
  Yield();
}

}  // namespace tavri
