#include "mainwindow/forms/frm_dco.h"

namespace tavri {

FrmDCO::FrmDCO(QWidget* parent) : QMainWindow(parent, Qt::Window) { setObjectName("FrmDCO"); }

}  // namespace tavri
