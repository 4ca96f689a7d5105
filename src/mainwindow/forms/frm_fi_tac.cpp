/*
 * Builds a separate window with two buttons side by side, which are told apart by their object
 * names because the class stores no pointers.
 */
#include "mainwindow/forms/frm_fi_tac.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tavri {

FrmFITac::FrmFITac(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("frmFITac");
  auto* body = new QWidget(this);
  auto* row = new QHBoxLayout(body);
  auto* release = new QPushButton("Release Float", body);
  release->setObjectName("cmdReleaseFloat");
  auto* adjust = new QPushButton("Adjust Float", body);
  adjust->setObjectName("cmdAdjustFloat");
  row->addWidget(release);
  row->addWidget(adjust);
  // The window now owns body, and deletes the buttons with it.
  setCentralWidget(body);
}

}  // namespace tavri
