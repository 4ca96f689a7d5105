/*
 * Builds a separate window with two buttons and a label in one row, all disabled at the start. The
 * class keeps no pointers to them, so their object names serve to find them.
 */
#include "mainwindow/forms/frm_fi_bal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavri {

// Qt::Window gives it a frame of its own even with a parent, which still deletes it.
FrmFIBal::FrmFIBal(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("frmFIBal");
  auto* body = new QWidget(this);
  auto* row = new QHBoxLayout(body);
  auto* add = new QPushButton("Add B8", body);
  add->setObjectName("cmdAddRpt_7");
  auto* insert = new QPushButton("Insert B8", body);
  insert->setObjectName("cmdInsertRpt_7");
  auto* label = new QLabel("B8 -  Correlation Report", body);
  label->setObjectName("Label8");
  row->addWidget(add);
  row->addWidget(insert);
  row->addWidget(label);
  // Enabled once the model has a customer survey.
  for (QWidget* w : {static_cast<QWidget*>(add), static_cast<QWidget*>(insert), static_cast<QWidget*>(label)})
    w->setEnabled(false);
  setCentralWidget(body);
}

}  // namespace tavri
