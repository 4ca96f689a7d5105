/*
 * Turns grid cells into numbers that fit the model's fields, and keeps grid rows matched to model
 * records through the index column. The number readers build on Number, which supplies the value
 * for an empty cell, and then round or clamp. ReadRowSources feeds IndexColumnTrusted, which looks
 * for gaps and repeats, and ReturnToEntryOrder picks its sort by that check.
 */
#include "grids/grid_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/grouped_number.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "grids/input_grids.h"
#include "model/redim_model.h"
#include "session/session.h"

namespace tavri::grid_cells {

namespace {

// The limits are tested before the cast because converting an out-of-range double to an integer is
// undefined in C++. For int16_t, 2.5 gives 2, 3.5 gives 4 and 40000 gives 32767; NaN gives 0.
template <typename Int>
Int WholeOf(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = RoundHalfEven(value);
  if (rounded <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(rounded);
}

}  // namespace

double Number(const Sheet& g, int c, int r, double empty) {
  const std::optional<double> v = g.Number(c, r);
  return v ? *v : empty;
}

float Float(const Sheet& g, int c, int r, double empty) {
  const double v = Number(g, c, r, empty);
  // A finite number too large for a float becomes the largest float of its sign; infinities and
  // NaN go on to the cast.
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
    return v < 0 ? std::numeric_limits<float>::lowest() : std::numeric_limits<float>::max();
  }
  return static_cast<float>(v);
}

int16_t Whole16Of(double value) { return WholeOf<int16_t>(value); }
int32_t Whole32Of(double value) { return WholeOf<int32_t>(value); }

int16_t Whole16(const Sheet& g, int c, int r, double empty) { return Whole16Of(Number(g, c, r, empty)); }
int32_t Whole32(const Sheet& g, int c, int r, double empty) { return Whole32Of(Number(g, c, r, empty)); }

// The rounding matters: 1.15 * 100.0 comes out just below 115 in binary, and a plain cast would
// cut it to 114.
int32_t MapKey(const Sheet& g, int c, int r) { return Whole32Of(Number(g, c, r) * 100.0); }

std::string Text(const Sheet& g, int c, int r) { return g.DisplayText(c, r); }

bool CountsAsZero(const Sheet& g, int c, int r) {
  const std::optional<double> v = ParseGroupedNumber(g.DisplayText(c, r));
  return !v || *v == 0;
}

// If n values all lie within 1 to n and none repeats, every record is named: for n = 3, the order
// 2 3 1 passes and 2 2 1 fails.
bool IsRowOrder(const Vec1<int16_t>& order, size_t n) {
  if (order.size() < n) return false;
  std::vector<bool> seen(n + 1, false);
  for (size_t i = 1; i <= n; ++i) {
    const int16_t f = order[i];
    if (f < 1 || static_cast<size_t>(f) > n || seen[static_cast<size_t>(f)]) return false;
    seen[static_cast<size_t>(f)] = true;
  }
  return true;
}

std::vector<size_t> ReadRowSources(const Sheet& g, int indexCol, size_t n, size_t records) {
  std::vector<size_t> sources(n + 1, 0);
  for (size_t r = 1; r <= n; ++r) {
    const std::optional<double> v = g.Number(indexCol, static_cast<int>(r));
    // NaN fails the range test, and 2.5 fails the comparison with its floor. Repeated indexes are
    // kept here; callers that need each record once must check for them.
    if (v && *v >= 1 && *v <= static_cast<double>(records) && *v == std::floor(*v))
      sources[r] = static_cast<size_t>(*v);
  }
  return sources;
}

// With a count of 10, a grid of 12 rows gives 12 whatever the arrays hold, while 10 rows over
// arrays of 9 give 9. A negative row count becomes 0 before the cast, which would otherwise wrap
// it.
int StoredGridRows(int gridRows, int16_t count, size_t arrayRows) {
  if (gridRows > count) return gridRows;
  return static_cast<int>(std::min(arrayRows, static_cast<size_t>(std::max(gridRows, 0))));
}

void TakeNewGridRows(Session& s, int n, bool facilities, GridTabs& tabs) {
  ModelHeader& h = s.model.Header;
  int16_t& count = facilities ? h.FacilityCount : h.SectorCount;
  if (n <= count) return;
  // The arrays are resized before the count is raised, so that the count does not name records
  // they have no room for.
  if (n > (facilities ? h.MaxFacilities : h.MaxSectors)) {
    if (facilities)
      ResizeFacilityArrays(s, static_cast<int16_t>(n));
    else
      ResizeSectorArrays(s, static_cast<int16_t>(n));
    tabs.ShowMaximum(facilities, static_cast<int16_t>(n));
  }
  count = static_cast<int16_t>(n);
  s.calc.DistancesCalculated = s.calc.PullCalculated = s.calc.MarketCalculated = false;
}

bool IndexColumnTrusted(const Sheet& g, int indexCol, int n) {
  if (n < 0 || g.RowCount() != n) return false;
  const std::vector<size_t> sources = ReadRowSources(g, indexCol, static_cast<size_t>(n), static_cast<size_t>(n));
  std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
  for (int r = 1; r <= n; ++r) {
    const size_t i = sources[static_cast<size_t>(r)];
    if (i == 0 || seen[i]) return false;
    seen[i] = true;
  }
  return true;
}

void NumberIndexColumn(Sheet& g, int indexCol, size_t n) {
  for (size_t i = 1; i <= n; ++i) g.SetNumber(indexCol, static_cast<int>(i), static_cast<double>(i));
}

void ReturnToEntryOrder(Sheet& g, int keyCol, int indexCol, size_t n) {
  const int rows = g.RowCount();
  if (IndexColumnTrusted(g, indexCol, static_cast<int>(n))) {
    if (rows >= 2) g.SortRows(1, rows, SortKey{indexCol, true});
    return;
  }
  // Numbering must follow the sort, since a later sort would move the numbers along with their
  // rows.
  if (rows >= 2) g.SortRows(1, rows, SortKey{keyCol, true});
  NumberIndexColumn(g, indexCol, n);
}

}  // namespace tavri::grid_cells
