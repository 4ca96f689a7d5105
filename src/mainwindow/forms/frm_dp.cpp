#include "mainwindow/forms/frm_dp.h"

namespace tavri {

FrmDP::FrmDP(QWidget* parent) : QMainWindow(parent, Qt::Window) { setObjectName("FrmDP"); }

}  // namespace tavri
