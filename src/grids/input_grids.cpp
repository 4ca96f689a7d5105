/*
 * Supplies what the input grids have in common: a guard that holds grid events off, the shared
 * font, and the number formats for required, whole and coordinate cells. SetGridCellTypes applies
 * the coordinate formats to three grids and reads CoordDecimals as it runs, so it has to be called
 * again after that setting changes.
 */
#include "grids/input_grids.h"

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "grids/main_grids.h"
#include "grids/sector_grid.h"
#include "session/session.h"
#include "grids/barrier_grid.h"

namespace tavri {

// The old value is saved before the flag is cleared. The guard keeps a reference, so the RunFlags
// must outlive it.
GridEventsOff::GridEventsOff(RunFlags& run) : run_(run), was_(run.GridEventsOn) { run_.GridEventsOn = false; }

// With two guards nested over a flag that was true, the inner one puts back false and the outer
// one true.
GridEventsOff::~GridEventsOff() { run_.GridEventsOn = was_; }

FontSpec InputGridFont() { return FontSpec{.name = "MS Sans Serif", .size = 8.25f, .bold = true}; }

CellFormat RequiredNumber(CellFormat format) {
  // Text formats and check boxes come back unchanged.
  if (format.IsNumeric() && format.kind != CellKind::CheckBox) format.required = true;
  return format;
}

CellFormat WholeNumberFormat(double min, double max) {
  CellFormat format = RequiredNumber(CellFormat::Number(0, false, min, max));
  format.whole = true;
  return format;
}

CellFormat LongitudeFormat(int decimals) { return RequiredNumber(CellFormat::Number(decimals, false, -360, 360)); }

CellFormat LatitudeFormat(int decimals) { return RequiredNumber(CellFormat::Number(decimals, false, -90, 90)); }

void SetGridCellTypes(const Session& s, Sheet& spfacil1, Sheet& spsector1, Sheet& spbarr) {
  const int decimals = s.run.CoordDecimals;
  auto pair = [decimals](Sheet& g, int longitude) {
    // Both columns of the pair must exist: a longitude in column 31 needs 32 columns, otherwise
    // the grid is left as it is.
    if (g.ColCount() < longitude + 1) return;
    g.SetFormat(Block::Cols(longitude, longitude), LongitudeFormat(decimals));
    g.SetFormat(Block::Cols(longitude + 1, longitude + 1), LatitudeFormat(decimals));
  };
  pair(spsector1, kSecLongitudeCol);
  pair(spfacil1, kFacLongitudeCol);
  // Barrier end points and side point in 2 to 7, the ten crosspoints in 11 to 30, each a
  // longitude followed by its latitude.
  for (int c = kBarX1Col; c <= kBarSideXCol; c += 2) pair(spbarr, c);
  for (int k = 1; k <= 10; ++k) pair(spbarr, BarCrossXCol(k));
}

void SetGridCellTypes(const Session& s, MainGrids& grids) {
  SetGridCellTypes(s, grids.spfacil1, grids.spsector1, grids.spbarr);
}

}  // namespace tavri
