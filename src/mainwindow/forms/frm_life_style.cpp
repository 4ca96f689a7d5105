/*
 * Shows a heading, a note and a Close button in a maximised modal dialog that lives for one call
 * and returns no result.
 */
#include "mainwindow/forms/frm_life_style.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavri {

FrmLifeStyle::FrmLifeStyle(QWidget* parent, const std::string& heading) : QDialog(parent) {
  setObjectName("frmLifeStyle");
  setWindowTitle("Lifestyle Multipliers");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* head = new QLabel(QString::fromStdString(heading), this);
  head->setObjectName("lblLifeHead");
  // font() gives a constant reference, so a copy is made bold and set back.
  QFont font = head->font();
  font.setBold(true);
  head->setFont(font);
  layout->addWidget(head);
  auto* note = new QLabel("The lifestyle multiplier editor for these facilities comes in a later version.", this);
  note->setObjectName("lblNotYet");
  layout->addWidget(note);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("cmdClose");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close);
}

void FrmLifeStyle::ShowModal(QWidget* parent, const std::string& heading) {
  FrmLifeStyle dialog(parent, heading);
  // The OR keeps the other state flags; exec() then blocks until the dialog closes, so a stack
  // object is enough.
  dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
  dialog.exec();
}

}  // namespace tavri
