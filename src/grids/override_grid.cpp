#include "grids/override_grid.h"

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/grid_load.h"
#include "grids/input_grids.h"
#include "session/session.h"

namespace tavri {

namespace {

// Column 3 keeps the grid's default of 2 decimals; only its range differs between the grids.
void SetUpOvrGrid(Sheet& g, const std::string& valueHeading, double min, double max) {
  g.SetColCount(kOvrCols);
  g.SetSheetFont(InputGridFont());
  g.SetText(kOvrFacilityCol, 0, "facility id");
  g.SetText(kOvrSectorCol, 0, "sector id");
  g.SetText(kOvrValueCol, 0, valueHeading);
  g.SetFormat(Block::Cols(kOvrFacilityCol, kOvrSectorCol), CellFormat::Text());
  g.SetFormat(Block::Cols(kOvrValueCol, kOvrValueCol), RequiredNumber(CellFormat::Number(2, false, min, max)));
  for (int c = 1; c <= kOvrCols; ++c) g.FitColWidth(c, 1);
}

void LoadOne(const Vec1<OverrideRec>& records, int16_t count, Sheet& g) {
  const int rows = grid_load::RowsFor(count);
  g.SetRowCount(rows);
  if (rows < 1) return;
  for (int r = 1; r <= rows; ++r) {
    const OverrideRec& o = records[static_cast<size_t>(r)];
    grid_load::RequireCell(g, kOvrCols, r);
    g.SetText(kOvrFacilityCol, r, MapKeyText(o.FacilityKey));
    g.SetText(kOvrSectorCol, r, MapKeyText(o.SectorKey));
    g.SetNumber(kOvrValueCol, r, o.Value);
  }
  for (int c = 1; c <= kOvrCols; ++c) g.FitColWidth(c, 1);
}

}  // namespace

std::string CurveOverrideHeading(const Session& s) { return s.run.Vocabulary.CurveWord + " Override"; }
std::string ImageOverrideHeading(const Session& s) { return s.run.Vocabulary.ImageWord + " Override"; }

void SetUpOvrGrids(const Session& s, Sheet& spImgOvr, Sheet& spCurOvr, Sheet& spRadOvr) {
  SetUpOvrGrid(spImgOvr, ImageOverrideHeading(s), 0, 1000);
  SetUpOvrGrid(spCurOvr, CurveOverrideHeading(s), 1, 99.99);
  SetUpOvrGrid(spRadOvr, "radius override", 0.1, 99.99);
}

void LoadOverGrid(const Model& m, Sheet& spCurOvr, Sheet& spImgOvr, Sheet& spRadOvr, Ui& ui) {
  grid_load::Trapped(ui, " Load override grids ", " Error in Sub LoadOverGrid ", [&] {
    const ModelHeader& h = m.Header;
    LoadOne(m.CurveOverrides, h.CurveOverrideCount, spCurOvr);
    LoadOne(m.ImageOverrides, h.ImageOverrideCount, spImgOvr);
    LoadOne(m.RadiusOverrides, h.RadiusOverrideCount, spRadOvr);
  });
}

}  // namespace tavri
