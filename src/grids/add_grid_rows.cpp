/*
 * Adds rows to a main-window grid and makes fresh facility or sector arrays ahead of an import. A
 * grid's control name becomes a RowGrid value, and small switches on that value give its count,
 * maximum, refusal message, stale flags and new-row contents. AddGridRows uses them in a fixed
 * order: refusals first, then the count, the flags and the sheet's rows, so a refused call leaves
 * model and grid as they were. The two Redim functions share TakeMaximum and replace arrays and
 * header values once the allocation has succeeded.
 */
#include "grids/add_grid_rows.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/barrier_grid.h"
#include "grids/facility_grid.h"
#include "grids/forecast_grid.h"
#include "grids/sector_grid.h"
#include "model/model.h"
#include "model/row_arrays.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// Report has neither a count nor a maximum, Survey keeps its count in the shown survey's record,
// and Other stands for a name outside the table, which AddGridRows refuses.
enum class RowGrid {
  Facilities,
  Sectors,
  Barriers,
  CurveOverrides,
  ImageOverrides,
  RadiusOverrides,
  SisterPairs,
  Forecasts,
  Survey,
  Report,
  Other
};

// The comparison is exact, case included: "spbarr" gives Barriers, while "spBarr" falls through to
// Other.
RowGrid RowGridOf(std::string_view name) {
  constexpr std::pair<std::string_view, RowGrid> kGrids[] = {
      {"spfacil1", RowGrid::Facilities},     {"spsector1", RowGrid::Sectors},
      {"spbarr", RowGrid::Barriers},         {"spCurOvr", RowGrid::CurveOverrides},
      {"spImgOvr", RowGrid::ImageOverrides}, {"spRadOvr", RowGrid::RadiusOverrides},
      {"spSister", RowGrid::SisterPairs},    {"spForecast", RowGrid::Forecasts},
      {"spcorr", RowGrid::Survey},           {"spReport", RowGrid::Report},
  };
  for (const auto& [n, g] : kGrids)
    if (n == name) return g;
  return RowGrid::Other;
}

constexpr Rgb kNewTacticsBack{230, 230, 230};
constexpr Rgb kNewTacticsText{150, 150, 150};

// The survey the survey tab shows, or nothing while none is chosen.
SurveyRec* ShownSurvey(Session& s) {
  // Surveys are numbered from 1; a number of 0 or below, or past the end, is treated as none
  // chosen.
  const int16_t k = s.survey.CurrentSurvey;
  if (k < 1 || static_cast<size_t>(k) > s.model.Surveys.size()) return nullptr;
  return &s.model.Surveys[static_cast<size_t>(k)];
}

// The header count a grid's rows follow, or nothing for a grid without one.
int16_t* CountOf(Session& s, RowGrid g) {
  // The pointers lead into the live model, so AddGridRows raises a count in place. It also
  // dereferences the result for its limit check, so a new grid kind with a maximum needs a case
  // here as well as in MaximumOf.
  ModelHeader& h = s.model.Header;
  switch (g) {
    case RowGrid::Facilities: return &h.FacilityCount;
    case RowGrid::Sectors: return &h.SectorCount;
    case RowGrid::Barriers: return &h.BarrierCount;
    case RowGrid::CurveOverrides: return &h.CurveOverrideCount;
    case RowGrid::ImageOverrides: return &h.ImageOverrideCount;
    case RowGrid::RadiusOverrides: return &h.RadiusOverrideCount;
    case RowGrid::SisterPairs: return &h.SisterPairCount;
    case RowGrid::Forecasts: return &s.model.ForecastCount;
    default: return nullptr;
  }
}

// The 0 for Report is not a limit: AddGridRows skips the check for that grid, and without the skip
// each added row would be refused.
int MaximumOf(const Session& s, RowGrid g) {
  const ModelHeader& h = s.model.Header;
  switch (g) {
    case RowGrid::Facilities: return h.MaxFacilities;
    case RowGrid::Sectors: return h.MaxSectors;
    case RowGrid::Barriers: return h.MaxBarriers;
    case RowGrid::CurveOverrides: return h.MaxCurveOverrides;
    case RowGrid::ImageOverrides: return h.MaxImageOverrides;
    case RowGrid::RadiusOverrides: return h.MaxRadiusOverrides;
    case RowGrid::SisterPairs: return h.MaxSisterPairs;
    case RowGrid::Forecasts: return static_cast<int>(kMaxForecasts);
    case RowGrid::Survey: return kMaxSurveyRows;
    default: return 0;
  }
}

std::string LimitMessage(const Session& s, RowGrid g) {
  const std::string above = "That action would bring you above the current maximum number of ";
  // The noun goes in twice: "barriers" gives "... maximum number of barriers.  Increase the
  // maximum if you want more barriers".
  auto plain = [&](const std::string& what) {
    return above + what + "." + "  Increase the maximum if you want more " + what;
  };
  const VocabularyWords& w = s.run.Vocabulary;
  switch (g) {
    case RowGrid::Facilities: return plain("facilities");
    case RowGrid::Sectors: return plain("sectors");
    case RowGrid::Barriers: return plain("barriers");
    case RowGrid::CurveOverrides: return plain(w.CurveWordLower + " overrides");
    case RowGrid::ImageOverrides: return plain(w.ImageWordLower + " overrides");
    case RowGrid::RadiusOverrides: return plain("radius overrides");
    case RowGrid::SisterPairs: return plain("sister stores");
    case RowGrid::Forecasts: return above + "forecasts (20).";
    case RowGrid::Survey:
      return above + "survey sectors - " + std::to_string(kMaxSurveyRows) +
             " (MAXCOR).  Contact programming staff to raise limit.";
    default: return {};
  }
}

// Facility, sector, barrier and sister rows clear all three results, since distances depend on
// them. Override rows leave the distances standing and clear the pull and the market. Forecast,
// survey and report rows clear nothing.
void SetAddFlags(Session& s, RowGrid g) {
  CalcState& c = s.calc;
  auto allThree = [&] {
    c.DistancesCalculated = false;
    c.PullCalculated = false;
    c.MarketCalculated = false;
  };
  switch (g) {
    case RowGrid::Facilities:
      s.grid.FacRowsChanged = true;
      allThree();
      s.run.GridChanged = true;
      break;
    case RowGrid::Sectors:
      s.grid.SecRowsChanged = true;
      allThree();
      s.run.GridChanged = true;
      break;
    case RowGrid::Barriers:
    case RowGrid::SisterPairs: allThree(); break;
    case RowGrid::CurveOverrides:
    case RowGrid::ImageOverrides:
    case RowGrid::RadiusOverrides:
      c.PullCalculated = false;
      c.MarketCalculated = false;
      break;
    default: break;
  }
}

// Override, sister, survey and report rows get no starting values here and stay as the sheet
// creates them.
void InitRow(const Session& s, RowGrid g, Sheet& grid, int row) {
  switch (g) {
    case RowGrid::Facilities: InitFacRow(s, grid, row); break;
    case RowGrid::Sectors: InitSecRow(s, grid, row); break;
    case RowGrid::Barriers: InitBarRow(grid, row); break;
    case RowGrid::Forecasts: InitForecastRow(grid, row); break;
    default: break;
  }
}

// A new facility row in Tactics mode is a closed store: grey, with its image open for editing.
void GreyTacticsRow(Sheet& grid, int row) {
  StylePatch grey;
  grey.backColor = kNewTacticsBack;
  grey.foreColor = kNewTacticsText;
  grid.ApplyStyle(Block::Rows(row, row), grey);
  // The lock is lifted for this one cell; the rest of the row gets the grey style and keeps
  // whatever locking it has.
  grid.SetLocked(Block::Cell(kFacImageCol, row), false);
}

}  // namespace

void MarkGridRowsAdded(Session& s, std::string_view gridName) { SetAddFlags(s, RowGridOf(gridName)); }

std::string GridLimitMessage(const Session& s, std::string_view gridName) {
  return LimitMessage(s, RowGridOf(gridName));
}

// Every refusal returns before the first change to a count, flag or row. Once the limit check is
// passed, result stays 0 to the end.
void AddGridRows(Session& s, int16_t& result, int16_t n, Sheet& grid, std::string_view gridName, bool insert, Ui& ui) {
  result = 0;
  const RowGrid g = RowGridOf(gridName);
  if (g == RowGrid::Other || n < 1) {
    result = 1;
    return;
  }
  // This follows the test for n below 1, so an insert called with n = 0 is still refused.
  if (insert) n = 1;

  int16_t* count = CountOf(s, g);
  SurveyRec* survey = nullptr;
  if (g == RowGrid::Survey) {
    survey = ShownSurvey(s);
    if (survey == nullptr) {
      result = 1;
      return;
    }
  }

  // The maximum; a damaged count already above it refuses too.
  if (g != RowGrid::Report) {
    // A survey is measured by the rows on the sheet, not by its record's RowCount. The other grids
    // reaching this line all have a count, so the dereference holds.
    const int present = g == RowGrid::Survey ? grid.RowCount() : *count;
    // The sum is made in int, where two int16_t values cannot overflow. With a maximum of 100 and
    // 98 rows present, n = 2 is accepted and n = 3 refused.
    if (present + int{n} > MaximumOf(s, g)) {
      ui.MsgBox(LimitMessage(s, g));
      result = 1;
      return;
    }
  }

  // The count and the flags.
  if (count != nullptr) {
    *count = static_cast<int16_t>(*count + n);
  } else if (survey != nullptr) {
    // This must run before the sheet grows: RowCount() is still the old number here, and
    // afterwards n would be counted twice.
    survey->RowCount = static_cast<int16_t>(grid.RowCount() + n);
  }
  SetAddFlags(s, g);

  // The rows.
  const int col = std::max(grid.CurrentCol(), 1);
  int first = 0;
  int last = 0;
  if (insert) {
    // The active row is held between 1 and one past the last row, so an empty grid gets its new
    // row at 1. With 5 rows, an active row of 9 becomes 6.
    const int at = std::clamp(grid.ActiveRow(), 1, grid.RowCount() + 1);
    grid.InsertRows(at);
    first = last = at;
    InitRow(s, g, grid, at);
    grid.SetCurrentCell(col, at);
  } else {
    // With 5 rows and n = 3 the new rows are 6 to 8. The sheet is extended before InitRow, because
    // row set-up such as InitBarRow does nothing for a row beyond the sheet's count.
    first = grid.RowCount() + 1;
    last = grid.RowCount() + n;
    grid.SetRowCount(last);
    for (int r = first; r <= last; ++r) InitRow(s, g, grid, r);
    // Other grids move to the first new row. Facilities move to the last one in Tactics mode and
    // otherwise leave the current cell where it was.
    if (g != RowGrid::Facilities) {
      grid.SetCurrentCell(col, first);
    } else if (IsTactics(s.run)) {
      grid.SetCurrentCell(col, last);
    }
  }

  // Tactics facilities.
  if (g == RowGrid::Facilities && IsTactics(s.run)) {
    // Both paths set first and last, so an inserted row is greyed just like appended ones.
    for (int r = first; r <= last; ++r) GreyTacticsRow(grid, r);
  }
}

namespace {

// The first steps of both re-creations: nothing to re-create without a maximum, the system
// file's default in its place when the model has none.
bool TakeMaximum(int16_t& modelMax, int16_t sysMax, int16_t& count, const std::string& failure, Ui& ui) {
  // A model with its own maximum keeps both its maximum and its count. Otherwise the system file's
  // value is taken and the count starts at 0: a model maximum of 0 and a system one of 500 give
  // 500 and 0.
  if (modelMax > 0) return true;
  if (sysMax <= 0) {
    ui.MsgBox(failure);
    return false;
  }
  modelMax = sysMax;
  count = 0;
  return true;
}

}  // namespace

// The two flags are cleared before the maximum is looked at, so they stay cleared even when rdErr
// comes back true.
void RedimFacil(Session& s, bool& rdErr, Ui& ui) {
  rdErr = false;
  s.grid.FacRowsChanged = false;
  s.run.FacColumnSorted = false;
  Model& m = s.model;
  ModelHeader& h = m.Header;
  // TakeMaximum works on these local copies, so the header keeps its old values if there is no
  // maximum or the allocation fails.
  int16_t max = h.MaxFacilities;
  int16_t count = h.FacilityCount;
  if (!TakeMaximum(max, s.sys.SysHeader.MaxFacilities, count,
                   std::string("Facilities cannot be input when the maximum is 0.  ") +
                       "Please change the maximum number of facilities on the header info.",
                   ui)) {
    rdErr = true;
    return;
  }

  // Everything is allocated before anything is replaced, so a failed allocation changes nothing.
  HeldFacilityArrays fresh = NewFacilityArrays(static_cast<size_t>(max), m.Lifestyle.LifestyleDims);
  TakeFacilityArrays(s, fresh);
  // The header follows the arrays, so it does not announce a new maximum before the arrays of that
  // size are in place.
  h.MaxFacilities = max;
  h.FacilityCount = count;
}

// Follows the same steps as RedimFacil, with the sector values; there is no column-sort flag to
// clear, and the lifestyle dimensions play no part in the size.
void RedimSector(Session& s, bool& rdErr, Ui& ui) {
  rdErr = false;
  s.grid.SecRowsChanged = false;
  Model& m = s.model;
  ModelHeader& h = m.Header;
  int16_t max = h.MaxSectors;
  int16_t count = h.SectorCount;
  if (!TakeMaximum(max, s.sys.SysHeader.MaxSectors, count,
                   std::string("Sectors cannot be input when the maximum is 0.  ") +
                       "Please change the maximum number of sectors on the header info.",
                   ui)) {
    rdErr = true;
    return;
  }

  // Allocation comes before replacement here too, so a failure leaves the old sectors and header
  // in place.
  HeldSectorArrays fresh = NewSectorArrays(static_cast<size_t>(max));
  TakeSectorArrays(s, fresh);
  h.MaxSectors = max;
  h.SectorCount = count;
}

}  // namespace tavri
