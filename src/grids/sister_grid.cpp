/*
 * Prepares the sister-pair sheet and fills it from the model, one pair to a row. Set-up puts the
 * headings in row 0 and the column kinds on the sheet; loading then sizes the rows by the model's
 * pair count and writes keys as text and strengths as numbers. The model is only read.
 */
#include "grids/sister_grid.h"

#include <array>
#include <string_view>

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/grid_load.h"
#include "grids/input_grids.h"
#include "model/model.h"

namespace tavri {

namespace {

// Slot 0 is a filler, so a column number indexes its heading directly: column 2 gives "facility
// 1".
constexpr std::array<std::string_view, kSisCols + 1> kSisHeadings{"",           "sister id",  "facility 1",
                                                                  "facility 2", "strength 1", "strength 2"};

}  // namespace

std::string_view SisHeading(int c) { return c >= 1 && c <= kSisCols ? kSisHeadings[static_cast<size_t>(c)] : ""; }

void SetUpSisGrid(Sheet& spSister) {
  spSister.SetColCount(kSisCols);
  spSister.SetSheetFont(InputGridFont());
  for (int c = 1; c <= kSisCols; ++c) spSister.SetText(c, 0, kSisHeadings[static_cast<size_t>(c)]);
  WriteColumnFormats(RecordGrid::Sister, spSister, 0);
}

void LoadSisGrid(const Model& m, Sheet& spSister, Ui& ui) {
  grid_load::Trapped(ui, " Load sister grid ", " Error in Sub LoadSisGrid ", [&] {
    const int rows = grid_load::RowsFor(m.Header.SisterPairCount);
    spSister.SetRowCount(rows);
    if (rows < 1) return;
    for (int r = 1; r <= rows; ++r) {
      const SisterPair& p = m.SisterPairs[static_cast<size_t>(r)];
      grid_load::RequireCell(spSister, kSisCols, r);
      // Keys go in as their shortest text; the number cells show them with 2 decimals.
      spSister.SetText(kSisPairCol, r, MapKeyText(p.PairKey));
      spSister.SetText(kSisFacility1Col, r, MapKeyText(p.Facility1Key));
      spSister.SetText(kSisFacility2Col, r, MapKeyText(p.Facility2Key));
      spSister.SetNumber(kSisStrength1Col, r, p.Strength1);
      spSister.SetNumber(kSisStrength2Col, r, p.Strength2);
    }
    // Fitting waits until the last row is written, because a width follows the texts its column
    // holds.
    for (int c = 1; c <= kSisCols; ++c) spSister.FitColWidth(c, 1);
  });
}

}  // namespace tavri
