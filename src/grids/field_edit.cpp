// The writer of record fields for the doors that change the model without the grid in between:
// the same rule as a cell's, then the field set as the grid's store sets it from a cell.
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "base/number_format.h"
#include "base/sheet.h"
#include "calc/calc_state.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "grids/sec_columns.h"
#include "grids/sister_grid.h"
#include "session/session.h"

namespace tavri {

namespace {

bool RecordGridOf(RecordGrid grid) { return grid == RecordGrid::Facility || grid == RecordGrid::Sector; }

size_t RecordsOf(const Session& s, RecordGrid grid) {
  const Model& m = s.model;
  return grid == RecordGrid::Facility ? m.Facilities.size() : m.Sectors.size();
}

// Whether column c of the grid is a model field this writer can set: one with a field in its table
// that the program does not work out itself.
bool WritableField(RecordGrid grid, int c) {
  if (grid == RecordGrid::Facility) {
    if (c < 1 || c > kFacFixedCols) return false;
    const FacColumn& col = kFacColumns[static_cast<size_t>(c - 1)];
    return col.field.read != nullptr && !col.computed;
  }
  if (c < 1 || c > kSecCols) return false;
  const SecColumn& col = SecColumnAt(c);
  return col.field.read != nullptr && !col.computed;
}

// The areas of each facility the block gives, the last edit of each standing: a lookup a record,
// so that a block of every facility (an import) is checked in one pass.
struct EditedAreas {
  std::optional<double> sales, total;
};
std::unordered_map<size_t, EditedAreas> AreasOfEdits(const std::vector<FieldEdit>& edits) {
  std::unordered_map<size_t, EditedAreas> out;
  for (const FieldEdit& e : edits) {
    if (e.c == kFacSalesAreaCol) out[e.index].sales = e.value;
    if (e.c == kFacTotalAreaCol) out[e.index].total = e.value;
  }
  return out;
}

// The field set from a one-cell sheet by the column's own reader, so a dialog's value is rounded
// and scaled exactly as the same value typed into the grid and stored.
void SetField(Session& s, RecordGrid grid, const FieldEdit& e) {
  constexpr int kRow = 1;
  Sheet cell(e.c, kRow);
  cell.SetNumber(e.c, kRow, e.value);
  Model& m = s.model;
  if (grid == RecordGrid::Facility) {
    const FacColumn& col = kFacColumns[static_cast<size_t>(e.c - 1)];
    FacilityText scratch;
    FacilityText& text = e.index <= m.FacilityTexts.size() ? m.FacilityTexts[e.index] : scratch;
    col.field.read(cell, e.c, kRow, col.scale, m.Facilities[e.index], text);
    return;
  }
  const SecColumn& col = SecColumnAt(e.c);
  SectorDemo scratch;
  SectorDemo& demo = e.index <= m.SectorDemos.size() ? m.SectorDemos[e.index] : scratch;
  col.field.read(cell, e.c, kRow, col.scale, m.Sectors[e.index], demo);
}

}  // namespace

std::optional<FieldRefusal> CheckFieldEdits(const Session& s, RecordGrid grid, const std::vector<FieldEdit>& edits) {
  std::optional<std::unordered_map<size_t, EditedAreas>> areas;
  for (const FieldEdit& e : edits) {
    auto refuse = [&](std::string words) {
      return FieldRefusal{e, RefusedValueText(s, grid, e.c, e.value, CheckAt::Model), std::move(words)};
    };
    if (!RecordGridOf(grid) || e.index < 1 || e.index > RecordsOf(s, grid) || !WritableField(grid, e.c)) {
      return refuse(ColumnHeadingOf(s, grid, e.c) + " is worked out by the program and cannot be changed");
    }
    // A text field has no number to take: its door reads the text through the grid.
    const std::optional<CellFormat> f = ColumnCellFormat(s, grid, e.c);
    if (!f || !f->IsNumeric()) return refuse(ColumnHeadingOf(s, grid, e.c) + " takes a text, not a number");
    if (std::optional<std::string> no = ColumnValueRefusal(s, grid, e.c, e.value, CheckAt::Model)) return refuse(*no);
    if (grid == RecordGrid::Facility && (e.c == kFacSalesAreaCol || e.c == kFacTotalAreaCol)) {
      if (!areas) areas = AreasOfEdits(edits);
      const FacilityRec& f = s.model.Facilities[e.index];
      const EditedAreas& edited = (*areas)[e.index];
      const double sales = edited.sales.value_or(std::abs(static_cast<double>(f.SalesArea)));
      const double total = edited.total.value_or(std::abs(static_cast<double>(f.TotalArea)));
      if (std::optional<std::string> no = AreasRefusal(MapKeyText(f.MapKey), sales, total)) return refuse(*no);
    }
  }
  return std::nullopt;
}

std::optional<FieldRefusal> ApplyFieldEdit(Session& s, RecordGrid grid, const std::vector<FieldEdit>& edits) {
  if (std::optional<FieldRefusal> no = CheckFieldEdits(s, grid, edits)) return no;
  for (const FieldEdit& e : edits) SetField(s, grid, e);
  for (const FieldEdit& e : edits) RecordFieldChanged(s, grid, e.c, e.index);
  return std::nullopt;
}

std::optional<std::string> WriteSectorRadii(Session& s, const std::vector<std::pair<int16_t, float>>& radii) {
  std::vector<FieldEdit> edits;
  for (const auto& [sector, radius] : radii) {
    if (sector >= 1) edits.push_back({static_cast<size_t>(sector), kSecRadiusCol, radius});
  }
  if (std::optional<FieldRefusal> no = ApplyFieldEdit(s, RecordGrid::Sector, edits)) return no->words;
  return std::nullopt;
}

std::optional<SisterPairRefusal> WriteSisterPairs(Session& s, const std::vector<SisterPair>& pairs, PairsWrite mode) {
  constexpr double kShown = 100;  // the keys as the grid shows them
  for (size_t i = 0; i < pairs.size(); ++i) {
    const SisterPair& p = pairs[i];
    const std::pair<int, double> fields[] = {{kSisPairCol, p.PairKey / kShown},
                                             {kSisFacility1Col, p.Facility1Key / kShown},
                                             {kSisFacility2Col, p.Facility2Key / kShown},
                                             {kSisStrength1Col, p.Strength1},
                                             {kSisStrength2Col, p.Strength2}};
    for (const auto& [c, value] : fields) {
      const bool strength = c == kSisStrength1Col || c == kSisStrength2Col;
      if (const std::optional<std::string> no = ColumnValueRefusal(s, RecordGrid::Sister, c, value, CheckAt::Model)) {
        const std::string shown = RefusedValueText(s, RecordGrid::Sister, c, value, CheckAt::Model);
        return SisterPairRefusal{i + 1, strength, TypedRefusal(shown, *no)};
      }
      // A key must name a facility, in the words that name the key as the grid shows it.
      if (c == kSisFacility1Col || c == kSisFacility2Col) {
        const int32_t key = c == kSisFacility1Col ? p.Facility1Key : p.Facility2Key;
        const ColumnEntry entry = CheckColumnEntry(s, RecordGrid::Sister, c, MapKeyText(key), CheckAt::Model);
        if (!entry.ok()) return SisterPairRefusal{i + 1, false, entry.refusal};
      }
    }
  }
  if (mode == PairsWrite::Check) return std::nullopt;
  Model& m = s.model;
  if (m.SisterPairs.size() < pairs.size()) m.SisterPairs.resize(pairs.size());
  if (m.SisterBarriers.size() < pairs.size()) m.SisterBarriers.resize(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) m.SisterPairs[i + 1] = pairs[i];
  m.Header.SisterPairCount = static_cast<int16_t>(pairs.size());
  // What the sister store clears when it takes the rows: the bars move with the pairs.
  MarkDistancesStale(s.calc);
  return std::nullopt;
}

}  // namespace tavri
