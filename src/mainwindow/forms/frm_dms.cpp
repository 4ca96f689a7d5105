#include "mainwindow/forms/frm_dms.h"

namespace tavri {

FrmDMS::FrmDMS(QWidget* parent) : QMainWindow(parent, Qt::Window) { setObjectName("FrmDMS"); }

}  // namespace tavri
