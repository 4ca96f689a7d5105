#include "mainwindow/forms/frm_do.h"

namespace tavri {

FrmDO::FrmDO(QWidget* parent) : QMainWindow(parent, Qt::Window) { setObjectName("FrmDO"); }

}  // namespace tavri
