/*
 * Prepares the three override grids and fills them from the model. All three share one layout, so
 * a single set-up helper and a single load helper serve them, and the tab number and record kind
 * pick out what differs. Set-up has to come first, since loading writes cells and widths but no
 * headings or formats.
 */
#include "grids/override_grid.h"

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/grid_load.h"
#include "grids/input_grids.h"
#include "session/session.h"

namespace tavri {

namespace {

// Column 3 keeps the grid's default of 2 decimals; only its range differs between the grids.
void SetUpOvrGrid(const Session& s, Sheet& g, int tab, RecordGrid grid) {
  g.SetColCount(kOvrCols);
  g.SetSheetFont(InputGridFont());
  for (int c = 1; c <= kOvrCols; ++c) g.SetText(c, 0, OvrHeading(s, tab, c));
  WriteColumnFormats(grid, g, 0);
  // The fit measures the headings, so it has to follow their writing.
  for (int c = 1; c <= kOvrCols; ++c) g.FitColWidth(c, 1);
}

void LoadOne(const Vec1<OverrideRec>& records, int16_t count, Sheet& g) {
  const int rows = grid_load::RowsFor(count);
  // Done for a count of 0 too, so that rows from an earlier load go away before the early return.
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

std::string OvrHeading(const Session& s, int tab, int c) {
  if (c == kOvrFacilityCol) return "facility id";
  if (c == kOvrSectorCol) return "sector id";
  if (c != kOvrValueCol) return {};
  if (tab == kTabCurveOverrides) return CurveOverrideHeading(s);
  if (tab == kTabImageOverrides) return ImageOverrideHeading(s);
  // A tab that is neither the curve nor the image tab ends here.
  return "radius override";
}

void SetUpOvrGrids(const Session& s, Sheet& spImgOvr, Sheet& spCurOvr, Sheet& spRadOvr) {
  SetUpOvrGrid(s, spImgOvr, kTabImageOverrides, RecordGrid::ImageOverride);
  SetUpOvrGrid(s, spCurOvr, kTabCurveOverrides, RecordGrid::CurveOverride);
  SetUpOvrGrid(s, spRadOvr, kTabRadiusOverrides, RecordGrid::RadiusOverride);
}

// The curve sheet comes first here but second in SetUpOvrGrids. All are plain Sheet references, so
// the compiler accepts a swapped pair.
void LoadOverGrid(const Model& m, Sheet& spCurOvr, Sheet& spImgOvr, Sheet& spRadOvr, Ui& ui) {
  grid_load::Trapped(ui, " Load override grids ", " Error in Sub LoadOverGrid ", [&] {
    const ModelHeader& h = m.Header;
    LoadOne(m.CurveOverrides, h.CurveOverrideCount, spCurOvr);
    LoadOne(m.ImageOverrides, h.ImageOverrideCount, spImgOvr);
    LoadOne(m.RadiusOverrides, h.RadiusOverrideCount, spRadOvr);
  });
}

}  // namespace tavri
