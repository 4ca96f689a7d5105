/*
 * Puts calculated model values into the rows where the facility and sector grids currently show
 * their records. A GridRows map turns the sort order into a row for each record; the column
 * writers fetch each value by record number and set it in the mapped row. The map is built afresh
 * from the session on each call, so a call made after a re-sort follows the new order.
 */
#include "grids/grid_write_back.h"

#include "base/codec.h"
#include "base/file_values.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "grids/fac_calc_cols.h"
#include "grids/facility_grid.h"
#include "grids/grid_cells.h"
#include "grids/input_grids.h"
#include "session/session.h"

namespace tavri {

namespace {

// The header count is capped by the stored records, so a count larger than the array cannot lead
// to an index past its end; a negative count gives 0.
int FacilityRecords(const Session& s) {
  return std::max(0, std::min<int>(s.model.Header.FacilityCount, static_cast<int>(s.model.Facilities.size())));
}

int SectorRecords(const Session& s) {
  return std::max(0, std::min<int>(s.model.Header.SectorCount, static_cast<int>(s.model.Sectors.size())));
}

// The value function gets the record number, not the row. Records whose row lies beyond the grid
// are skipped without calling it.
void WriteRows(Session& s, Sheet& g, int col, const GridRows& rows, const std::function<double(int)>& value) {
  GridEventsOff off(s.run);
  const int lastRow = g.RowCount();
  for (int i = 1; i <= rows.Records(); ++i) {
    const int r = rows(i);
    if (r >= 1 && r <= lastRow) g.SetNumber(col, r, value(i));
  }
}

}  // namespace

GridRows::GridRows(const Vec1<int16_t>& order, bool sorted, int records)
    : rows_(static_cast<size_t>(std::max(records, 0)) + 1, 0) {
  const size_t n = rows_.size() - 1;
  // The check must come before the loop, because order entries are used as indexes into rows_.
  const bool useOrder = sorted && grid_cells::IsRowOrder(order, n);
  for (size_t i = 1; i <= n; ++i) {
    if (useOrder) {
      // Inverts the order: entries 3, 1, 2 put record 3 in row 1, record 1 in row 2 and record 2
      // in row 3.
      rows_[static_cast<size_t>(order[i])] = static_cast<int>(i);
    } else {
      rows_[i] = static_cast<int>(i);
    }
  }
}

GridRows FacilityRows(const Session& s) {
  return GridRows(s.model.FacilityOrder, s.run.FacColumnSorted, FacilityRecords(s));
}

GridRows SectorRows(const Session& s) { return GridRows(s.model.SectorOrder, s.run.SecColumnSorted, SectorRecords(s)); }

void WriteFacilityColumn(Session& s, Sheet& spfacil1, int col, const std::function<double(int)>& value) {
  WriteRows(s, spfacil1, col, FacilityRows(s), value);
}

void WriteSectorColumn(Session& s, Sheet& spsector1, int col, const std::function<double(int)>& value) {
  WriteRows(s, spsector1, col, SectorRows(s), value);
}

void WriteSectorCells(Session& s, Sheet& spsector1, int col, const std::vector<int16_t>& sectors,
                      const std::function<double(int)>& value) {
  const GridRows rows = SectorRows(s);
  GridEventsOff off(s.run);
  for (int16_t sec : sectors) {
    // Must precede the lookup, since rows(sec) does no bounds check.
    if (sec < 1 || sec > rows.Records()) continue;
    const int r = rows(sec);
    if (r <= spsector1.RowCount()) spsector1.SetNumber(col, r, value(sec));
  }
}

void WriteSectorFloats(Session& s, Sheet& spsector1) {
  const Model& m = s.model;
  WriteSectorColumn(s, spsector1, kSecFloatCol, [&](int i) { return m.Sectors[static_cast<size_t>(i)].FloatPct; });
}

void WriteFacilityImages(Session& s, Sheet& spfacil1) {
  const Model& m = s.model;
  WriteFacilityColumn(s, spfacil1, kFacImageCol, [&](int i) { return m.Facilities[static_cast<size_t>(i)].Image; });
}

void WriteIpaColumns(Session& s, Sheet& spfacil1) {
  const Model& m = s.model;
  const int n = FacilityRecords(s);
  std::vector<int> image(static_cast<size_t>(n) + 1), ipa(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const FacilityRec& r = m.Facilities[static_cast<size_t>(i)];
    image[static_cast<size_t>(i)] = r.ImageRank;
    const auto v = ParseWhole16(FieldText(r.IpaRankText));
    // Rank text that does not parse counts as 0, so with image rank 4 the difference column shows
    // -4.
    ipa[static_cast<size_t>(i)] = v.ok() ? v.value : 0;
  }
  const GridRows rows = FacilityRows(s);
  auto at = [](const std::vector<int>& v, int i) { return static_cast<double>(v[static_cast<size_t>(i)]); };
  WriteRows(s, spfacil1, kFacRankCol, rows, [&](int i) { return at(image, i); });
  WriteRows(s, spfacil1, kFacIpaCol, rows, [&](int i) { return at(ipa, i); });
  // IPA rank 7 with image rank 4 gives 3.
  WriteRows(s, spfacil1, kFacIpaDiffCol, rows, [&](int i) { return at(ipa, i) - at(image, i); });
}

void RefillFacCalcCols(Session& s, Sheet& spfacil1) {
  GridEventsOff off(s.run);
  FillFacCalcCols(s, spfacil1, s.run.FacColumnSorted ? "Srt" : "Reg");
}

}  // namespace tavri
