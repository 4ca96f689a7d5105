/*
 * Sets up the one-column model history grid and copies the model's history lines into it. Set-up
 * fixes the size, font and text limit; loading then writes line k of the model to row k, so it
 * needs the rows that set-up made.
 */
#include "grids/history_grid.h"

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/grid_cells.h"
#include "grids/grid_load.h"
#include "model/model.h"

namespace tavri {

namespace {

// Serves as both the character limit of the cells and the width of the column, so the two stay
// equal.
constexpr int kHistoryWidthChars = static_cast<int>(kHistoryWidth);

}  // namespace

std::string HistoryHeading() { return "Model History" + std::string(59, ' ') + "*"; }

void SetUpHistoryGrid(Sheet& spHistory) {
  spHistory.SetColCount(kHistoryCols);
  spHistory.SetRowCount(kHistoryRows);
  // Regular where the other input grids are bold.
  spHistory.SetSheetFont(FontSpec{.name = "MS Sans Serif", .size = 8.25f, .bold = false});
  spHistory.SetText(kHistoryTextCol, 0, HistoryHeading());
  spHistory.SetFormat(Block::Cols(kHistoryTextCol, kHistoryTextCol), CellFormat::Text(kHistoryWidthChars));
  spHistory.SetColWidth(kHistoryTextCol, kHistoryWidthChars);
  spHistory.SetColHidden(0, true);
}

void LoadHistoryGrid(const Model& m, Sheet& spHistory, Ui& ui) {
  grid_load::Trapped(ui, " Load history grid ", " Error in Sub LoadHistoryGrid ", [&] {
    for (int k = 1; k <= kHistoryRows; ++k) {
      // Checked before each write, so that a grid with too few rows is caught at the row
      // concerned.
      grid_load::RequireCell(spHistory, 1, k);
      spHistory.SetText(kHistoryTextCol, k, grid_cells::CellTextOf(m.ModelHistory[static_cast<size_t>(k)]));
    }
    // Reached only after all the lines have been written.
    spHistory.SetColWidth(kHistoryTextCol, kHistoryWidthChars);
  });
}

}  // namespace tavri
