// The Edit Grid menu's sorts, group arithmetic, Create Group, Renumber and Close Cur Open Ident.
// Each acts on the grid that has the focus (Renumber on the tab on show); only the two group
// sorts commit the last edit first.
#include <QAction>

#include "grids/close_open_ident.h"
#include "grids/focused_grid.h"
#include "grids/forms/frm_2col_sort.h"
#include "grids/grid_sorts.h"
#include "grids/group_arithmetic.h"
#include "grids/group_creation.h"
#include "grids/main_grids.h"
#include "grids/renumber.h"
#include "mainwindow/forms/form1.h"
#include "session/session.h"
#include "ui/menu_action.h"

namespace tavri {

void Form1::ConnectGridOrderCommands() {
  auto on = [this](const char* name, auto command) { ConnectMenuItem(*this, name, command); };
  auto checkLast = [this] { CheckLast(); };
  on("mnuEGSortA", [this] { SortGrid(session_, FindFocusedGrid(*grids_), "A", ui_); });
  on("mnuEGSortD", [this] { SortGrid(session_, FindFocusedGrid(*grids_), "D", ui_); });
  on("mnuEG2ColSort", [this] { TwoColumnSort(); });
  on("mnuEGFacGroupSort", [this, checkLast] { EGFacGroupSort(session_, *grids_, ui_, checkLast); });
  on("mnuEGSecGroupSort", [this, checkLast] { EGSecGroupSort(session_, *grids_, ui_, checkLast); });
  on("mnuEGsortIPAdif", [this] { SortDescByIpaDiff(session_, grids_->spfacil1, *this); });
  on("mnuEGGrpAdd", [this] { EGGroupAdd(session_, FindFocusedGrid(*grids_), ui_, &grids_->spcorr); });
  on("mnuEGGrpMultiply", [this] { EGGroupMultiply(session_, FindFocusedGrid(*grids_), ui_, &grids_->spcorr); });
  on("mnuEGCreateGroup", [this] { EGCreateGroup(session_, *grids_, FindFocusedGrid(*grids_), ui_); });
  on("mnuEGRenumber", [this] { EGRenumber(session_, *grids_, *this, ui_); });
  on("mnuEGCloseOpen", [this] { EGCloseOpen(session_, *grids_, FindFocusedGrid(*grids_), *this, ui_); });
}

Frm2ColSort* Form1::TwoColSortDialog() {
  if (!frm2ColSort_) frm2ColSort_ = new Frm2ColSort(ui_, this);
  return frm2ColSort_;
}

void Form1::TwoColumnSort() {
  const FocusedGrid grid = FindFocusedGrid(*grids_);
  if (!BeginTwoColumnSort(session_, grid, ui_)) return;
  Frm2ColSort* dialog = TwoColSortDialog();
  dialog->Fill(SortKeyItems(*grid.sheet, kPrimarySortItem), SortKeyItems(*grid.sheet, kSecondarySortItem));
  dialog->exec();
  SortTwoColumns(session_, grid, dialog->Result());
}

}  // namespace tavri
