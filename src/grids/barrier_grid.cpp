/*
 * Sets up the barrier grid, fills it from the model and gives new rows their starting values.
 * SetUpBarGrid has to run first, since it creates the columns that LoadBarGrid and InitBarRow
 * write to. Loading is not read-only: a barrier whose weight data is only partly given is reported
 * and has that data zeroed in the model, so that record and row agree.
 */
#include "grids/barrier_grid.h"

#include <array>
#include <cmath>
#include <string_view>

#include "base/file_helpers.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/grid_cells.h"
#include "grids/grid_load.h"
#include "grids/input_grids.h"
#include "session/session.h"

namespace tavri {

namespace {

// Entry 0 is an empty placeholder, so a column number indexes its heading directly.
constexpr std::array<std::string_view, kBarCols + 1> kBarHeadings{
    "",         "map key",   "longitude",  "latitude",  "2nd long", "2nd lat",    "side long", "side lat",
    "wt 1",     "wt 2",      "# crosspts", "Xpt1 long", "Xpt1 lat", "Xpt2 long",  "Xpt2 lat",  "Xpt3 long",
    "Xpt3 lat", "Xpt4 long", "Xpt4 lat",   "Xpt5 long", "Xpt5 lat", "Xpt6 long",  "Xpt6 lat",  "Xpt7 long",
    "Xpt7 lat", "Xpt8 long", "Xpt8 lat",   "Xpt9 long", "Xpt9 lat", "Xpt10 long", "Xpt10 lat", "comment",
};

// A weight counts for the "some data" test above this and for the "all data" test from it on; a
// side coordinate counts from its own threshold on.
constexpr float kWeightThreshold = 0.0001f;
constexpr float kSideThreshold = 0.000001f;

// The absolute value lets negative coordinates count: -87.6 is present, 0 is not. Weights are
// compared without it, so a negative weight counts as missing.
bool SidePresent(float v) { return std::fabs(v) >= kSideThreshold; }

}  // namespace

std::string_view BarHeading(int c) { return c >= 1 && c <= kBarCols ? kBarHeadings[static_cast<size_t>(c)] : ""; }

void SetUpBarGrid(const Session& s, Sheet& spbarr) {
  spbarr.SetColCount(kBarCols);
  spbarr.SetSheetFont(InputGridFont());
  for (int c = 1; c <= kBarCols; ++c) spbarr.SetText(c, 0, kBarHeadings[static_cast<size_t>(c)]);

  // The end points and the side point in 2 to 7, the crosspoints in 11 to 30: each a longitude
  // followed by its latitude. SetGridCellTypes changes their decimals later.
  WriteColumnFormats(RecordGrid::Barrier, spbarr, s.run.CoordDecimals);
}

// A barrier with all four values at 0 is an ordinary one and passes. Weight1 = 0.5 with the rest
// at 0 makes "some" true and "all" false, so it is incomplete.
bool HasIncompleteWeights(const BarrierRec& b) {
  const bool some =
      b.Weight1 > kWeightThreshold || b.Weight2 > kWeightThreshold || SidePresent(b.SideX) || SidePresent(b.SideY);
  const bool all =
      b.Weight1 >= kWeightThreshold && b.Weight2 >= kWeightThreshold && SidePresent(b.SideX) && SidePresent(b.SideY);
  return some && !all;
}

// The text announces the zeroing but does not do it; the caller must, as LoadBarGrid does.
std::string IncompleteWeightMessage(int32_t barrierKey) {
  return "Barrier " + FmtMapKey(barrierKey) + " has some but not all of the necessary data for a weighted barrier." +
         "  You must have side long, side lat, wt1 and wt2." + "  The weight information will be set to zero.";
}

void LoadBarGrid(Model& m, Sheet& spbarr, Ui& ui) {
  grid_load::Trapped(ui, " Load barrier grid ", " Error in Sub LoadBarGrid ", [&] {
    const int rows = grid_load::RowsFor(m.Header.BarrierCount);
    spbarr.SetRowCount(rows);
    if (rows < 1) return;
    // One box a barrier, as long as there are few of them.
    RowBoxes incomplete(ui);
    for (int r = 1; r <= rows; ++r) {
      BarrierRec& b = m.Barriers[static_cast<size_t>(r)];
      // The zeroing comes before the values are gathered for the row, so the grid shows the zeros.
      // It also makes the check pass from then on, so loading the same model again does not report
      // the barrier twice.
      if (HasIncompleteWeights(b)) {
        incomplete.Show(Notice(IncompleteWeightMessage(b.BarrierKey)));
        b.Weight1 = 0;
        b.Weight2 = 0;
        b.SideX = 0;
        b.SideY = 0;
      }
      grid_load::RequireCell(spbarr, kBarCols, r);
      spbarr.SetText(kBarKeyCol, r, MapKeyText(b.BarrierKey));
      // The order must match columns 2 to 9, as the loop subtracts kBarX1Col: column 2 takes
      // element 0 and column 9 element 7.
      const std::array<float, 8> points{b.X1, b.Y1, b.X2, b.Y2, b.SideX, b.SideY, b.Weight1, b.Weight2};
      for (int c = kBarX1Col; c <= kBarWeight2Col; ++c) {
        spbarr.SetNumber(c, r, points[static_cast<size_t>(c - kBarX1Col)]);
      }
      spbarr.SetNumber(kBarCrossCountCol, r, b.CrossCount);
      // All ten pairs are written whatever CrossCount says. Pair 1 goes to columns 11 and 12, pair
      // 10 to 29 and 30, just before the comment.
      for (int k = 1; k <= 10; ++k) {
        spbarr.SetNumber(BarCrossXCol(k), r, b.CrossX[static_cast<size_t>(k)]);
        spbarr.SetNumber(BarCrossXCol(k) + 1, r, b.CrossY[static_cast<size_t>(k)]);
      }
      spbarr.SetText(kBarCommentCol, r, grid_cells::CellTextOf(b.Description));
    }
    for (int c = 1; c <= kBarCols; ++c) spbarr.FitColWidth(c);
    incomplete.Finish();
  });
}

// A row outside the sheet, or a sheet without its full set of columns, is left alone without a
// message.
void InitBarRow(Sheet& spbarr, int row) {
  if (row < 1 || row > spbarr.RowCount() || spbarr.ColCount() < kBarCols) return;
  for (int c = 1; c <= kBarCommentCol - 1; ++c) spbarr.SetText(c, row, "0");
  spbarr.SetText(kBarCommentCol, row, " ");
}

}  // namespace tavri
