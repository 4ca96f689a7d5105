// The Edit Grid menu's clipboard, font, highlight and row commands. The same actions serve the
// menu bar and the grids' pop-up menu; each acts on the grid that has the focus and none commits
// the last edit first.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

#include "base/ui.h"
#include "grids/add_grid_rows.h"
#include "grids/focused_grid.h"
#include "grids/grid_clipboard.h"
#include "grids/grid_font.h"
#include "grids/hilite.h"
#include "grids/main_grids.h"
#include "grids/row_commands.h"
#include "imports/dbf_import.h"
#include "mainwindow/forms/form1.h"
#include "session/session.h"
#include "ui/menu_action.h"

namespace tavri {

void Form1::ConnectEditGridCommands() {
  auto on = [this](const char* name, auto command) { ConnectMenuItem(*this, name, command); };
  on("mnuEGCopy", [this] {
    const FocusedGrid grid = FindFocusedGrid(*grids_);
    if (grid) QGuiApplication::clipboard()->setText(QString::fromStdString(EGCopy(*grid.sheet)));
  });
  on("mnuEGPaste", [this] {
    const FocusedGrid grid = FindFocusedGrid(*grids_);
    if (grid && ImportHoldsGrid(grid)) {
      ui_.MsgBox(kGridHeldByImport);
      return;
    }
    if (grid) EGPaste(session_, grid, QGuiApplication::clipboard()->text().toStdString(), ui_, &grids_->spcorr);
  });
  on("mnuEGChangeFont", [this] { EGChangeFont(FindFocusedGrid(*grids_), ui_); });
  on("mnuEGHiLiteFacility", [this] { EGHiLite(session_, FindFocusedGrid(*grids_), ui_); });
  on("mnuEGInsertRow", [this] { EGInsertRow(session_, *grids_, tabdata_->currentIndex(), ui_); });
  on("mnuEGAppendRow", [this] { EGAppendRow(session_, *grids_, tabdata_->currentIndex(), ui_); });
  on("mnuEGaddx", [this] { EGAddXRows(session_, *grids_, tabdata_->currentIndex(), ui_); });
  on("mnuEGDeleteRow", [this] { EGDeleteRow(session_, *grids_, ui_); });
  on("mnuEGDelx", [this] { EGDelHighlightedRows(session_, *grids_, ui_); });
}

void Form1::checkForSis(int16_t Row, bool& err) {
  tavri::checkForSis(session_, grids_->spfacil1, grids_->spSister, Row, err, ui_);
}

void Form1::RedimFacil(bool& rdErr) { tavri::RedimFacil(session_, rdErr, ui_); }

void Form1::RedimSector(bool& rdErr) { tavri::RedimSector(session_, rdErr, ui_); }

}  // namespace tavri
