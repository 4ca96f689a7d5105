#include "mainwindow/forms/frm_dg.h"

#include <QMenuBar>

namespace tavri {

namespace {
QMenu* SubMenu(QMenu* parent, const char* name, const char* caption) {
  QMenu* m = parent->addMenu(caption);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  return m;
}
QMenu* BarMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* m = bar->addMenu(caption);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  return m;
}
void Item(QMenu* menu, const char* name, const char* caption) { menu->addAction(caption)->setObjectName(name); }
}  // namespace

FrmDG::FrmDG(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("FrmDG");
  QMenuBar* bar = menuBar();
  Item(SubMenu(BarMenu(bar, "mnuSetParam", "&Set Group Parameter"), "mnuSetParamSector", "&Sector"), "mnuSetPSpce",
       "&P. C. E.");
  Item(SubMenu(BarMenu(bar, "mnuAdjParam", "&Adjust Group Parameter"), "mnuAdjParamSector", "&Sector"),
       "mnuAdjPSpce", "&P. C. E.");
  Item(SubMenu(BarMenu(bar, "mnuDisParam", "&Display Parameter"), "mnuDisParamSector", "&Sector"), "mnuDisPSpce",
       "&P. C. E.");
}

}  // namespace tavri
