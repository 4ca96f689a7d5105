// The Extra Sector Columns dialog (frmXtraSecCol, File > "Set Extra Sector Columns"): what it
// shows on each activation, the check of a count and ten names, the three apply buttons and
// ApplyXtraSecCols on the sector grid. The dialog only gathers the boxes' texts and shows these
// results.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tavri {

struct Session;
struct MainGrids;
class Ui;

struct XtraSecColBoxes {
  std::string count;                  // txtXColCnt
  std::array<std::string, 10> names;  // txtColName(1) .. txtColName(10)
};

struct XtraSecColShown {
  XtraSecColBoxes boxes;
  bool applyEnabled = false;  // cmdSaveCurrentOnly and cmdSaveBoth
};

// The activation: boxes from the model (or the system file), or, for a model without extra
// columns while the system file has some, the question about using the system file's.
// shownCount: what the count box holds now (kept when that question is answered No).
XtraSecColShown XtraSecColActivate(const Session& s, Ui& ui, const std::string& shownCount);

// What the check refuses first, and which box holds it (0 the count, 1 to 10 a column's name), or
// nothing when the boxes are taken.
struct XtraSecColRefusal {
  int box = 0;
  std::string message;
};
std::optional<XtraSecColRefusal> XtraSecColRefused(const XtraSecColBoxes& boxes);

// CheckXtraSecCols: the accepted count (XcolCnt), or nothing when refused after its message.
// Warnings about names beyond the count do not refuse.
std::optional<int16_t> CheckXtraSecCols(Ui& ui, const XtraSecColBoxes& boxes);

// The buttons; each runs the check first and returns true when the dialog hides. A refused
// check, or a system file that cannot be written, leaves everything as it was.
bool XtraSecColApplyCurrent(Session& s, MainGrids& grids, Ui& ui, const XtraSecColBoxes& boxes);
bool XtraSecColApplyBoth(Session& s, MainGrids& grids, Ui& ui, const XtraSecColBoxes& boxes);
bool XtraSecColSaveSysOnly(Session& s, MainGrids& grids, Ui& ui, const XtraSecColBoxes& boxes);

// Columns 35 to 34 + the model's count take the names as headings (width the heading's length)
// and become visible; the other extra columns hide. Nothing the user entered is lost: the model's
// values are never changed, a column already shown (one of the first `shownBefore`) keeps its
// cells, and a column shown anew shows the values the model kept for it (0 for a column never
// used, and in a row not yet stored).
void ApplyXtraSecCols(Session& s, MainGrids& grids, const std::array<std::string, 10>& names, int16_t shownBefore);

}  // namespace tavri
