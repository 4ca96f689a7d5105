// What a row of an input grid's column table says about one column: where it stands, its heading,
// how its cells hold their values, whether the program fills it, and the model field it shows.
// Each grid keeps its table beside its code (grids/fac_columns.h, grids/sec_columns.h); the loader,
// the store, the cell checks and the imports read the table instead of numbering columns again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>

#include "base/sheet.h"
#include "grids/grid_cells.h"
#include "model/field_facts.h"

namespace tavri {

// A column's cell kind and limits, as the grid's set-up gives them; `rule` names the columns
// whose format follows a setting instead.
struct ColumnFormat {
  enum class Rule : uint8_t { Own, Longitude, Latitude, Rating, SheetDefault };
  CellKind kind = CellKind::Number;
  int decimals = 0;
  bool separator = false;
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();
  int maxLength = kSheetTextLimit;
  Rule rule = Rule::Own;
  bool whole = false;  // a count or a code: 1.5 is refused, not rounded

  static constexpr ColumnFormat Number(int decimals, bool separator, double min, double max) {
    ColumnFormat f;
    f.decimals = decimals;
    f.separator = separator;
    f.min = min;
    f.max = max;
    return f;
  }
  // A column over a record field: its bounds are the field's (WithFacts).
  static constexpr ColumnFormat Number(int decimals, bool separator) {
    ColumnFormat f;
    f.decimals = decimals;
    f.separator = separator;
    return f;
  }
  static constexpr ColumnFormat Whole(double min, double max) {
    ColumnFormat f = Number(0, false, min, max);
    f.whole = true;
    return f;
  }
  static constexpr ColumnFormat Text(int maxLength) {
    ColumnFormat f;
    f.kind = CellKind::Text;
    f.maxLength = maxLength;
    return f;
  }
  static constexpr ColumnFormat Currency(int decimals, bool separator, double min, double max) {
    ColumnFormat f = Number(decimals, separator, min, max);
    f.kind = CellKind::Currency;
    return f;
  }
  static constexpr ColumnFormat Currency(int decimals, bool separator) {
    ColumnFormat f = Number(decimals, separator);
    f.kind = CellKind::Currency;
    return f;
  }
  static constexpr ColumnFormat CheckBox() {
    ColumnFormat f;
    f.kind = CellKind::CheckBox;
    return f;
  }
  static constexpr ColumnFormat Following(Rule rule, int decimals = 0) {
    ColumnFormat f;
    f.rule = rule;
    f.decimals = decimals;
    return f;
  }
  constexpr bool HasBounds() const {
    return min != -std::numeric_limits<double>::max() || max != std::numeric_limits<double>::max();
  }
  // The format over field f: the field's bounds and whole-number fact, where the column's numbers
  // are its own (a coordinate or a rating follows a setting, a text or a check box has none).
  constexpr ColumnFormat WithFacts(const FieldFacts& f) const {
    ColumnFormat out = *this;
    if (rule != Rule::Own || (kind != CellKind::Number && kind != CellKind::Currency)) return out;
    out.min = f.bounds.min;
    out.max = f.bounds.max;
    out.whole = f.whole;
    return out;
  }
  // The format of a column of the Own rule.
  CellFormat Cell() const {
    switch (kind) {
      case CellKind::Text: return CellFormat::Text(maxLength);
      case CellKind::Currency: return CellFormat::Currency(decimals, separator, min, max);
      case CellKind::CheckBox: return CellFormat::CheckBox();
      default: {
        CellFormat f = CellFormat::Number(decimals, separator, min, max);
        f.whole = whole;
        return f;
      }
    }
  }
};

// The model field behind a column, over the records of one grid row (for the facility grid its
// FacilityRec and FacilityText): read takes the cell into the field, write shows the field in the
// cell. A number field holds the cell's number times `scale`.
template <class... Recs>
struct ColumnField {
  void (*read)(const Sheet& g, int c, int r, int scale, Recs&... recs) = nullptr;
  void (*write)(Sheet& g, int c, int r, int scale, const Recs&... recs) = nullptr;
};

namespace grid_columns_detail {

template <class M>
struct Member;
template <class C, class T>
struct Member<T C::*> {
  using Class = C;
};

inline void FromCell(const Sheet& g, int c, int r, int, float& v) { v = grid_cells::Float(g, c, r); }
inline void FromCell(const Sheet& g, int c, int r, int scale, int16_t& v) {
  v = scale == 1 ? grid_cells::Whole16(g, c, r)
                 : grid_cells::Whole16Of(static_cast<double>(grid_cells::Float(g, c, r) * static_cast<float>(scale)));
}
inline void FromCell(const Sheet& g, int c, int r, int, int32_t& v) { v = grid_cells::Whole32(g, c, r); }
template <size_t N>
void FromCell(const Sheet& g, int c, int r, int, FixedText<N>& v) {
  grid_cells::ToField(g, c, r, v);
}

template <class T>
void ToCell(Sheet& g, int c, int r, int scale, T v) {
  g.SetNumber(c, r, static_cast<double>(v) / scale);
}
template <size_t N>
void ToCell(Sheet& g, int c, int r, int, const FixedText<N>& v) {
  g.SetText(c, r, grid_cells::CellTextOf(v));
}

}  // namespace grid_columns_detail

// The field M of whichever of the row's records holds it.
template <auto M, class... Recs>
constexpr ColumnField<Recs...> FieldOf() {
  using Class = typename grid_columns_detail::Member<decltype(M)>::Class;
  return {[](const Sheet& g, int c, int r, int scale, Recs&... recs) {
            grid_columns_detail::FromCell(g, c, r, scale, std::get<Class&>(std::tie(recs...)).*M);
          },
          [](Sheet& g, int c, int r, int scale, const Recs&... recs) {
            grid_columns_detail::ToCell(g, c, r, scale, std::get<const Class&>(std::tie(recs...)).*M);
          }};
}

// The first column of every grid; the record grids keep their key there.
inline constexpr int kFirstCol = 1;

// How the set-up and every load shade a column.
enum class ColumnBand : uint8_t { None, Computed, Light };

// One row of a record grid's column table, written with its fields named:
// `{.col = kFacDrawCol, .format = F::Number(0, false), .facts = &kFacilityFacts.DrawPct,
//   .field = Field<&R::DrawPct>}`.
template <class... Recs>
struct GridColumn {
  int col = 0;
  std::string_view heading = {};  // empty where a setting or the model chooses it
  ColumnFormat format = {};       // over a field, its bounds are the field's (WithFieldFacts)
  // The facts of the model field the column shows; none where the column is no field's (a result
  // of the calculation, the sort index, the texts the set-up formats).
  const FieldFacts* facts = nullptr;
  // Empty where the grid's own code reads and writes the column (keys, repairs, split fields).
  ColumnField<Recs...> field = {};
  int scale = 1;
  // Filled by a formula or the calculation: a change of its cell is no edit of the model.
  bool computed = false;
  bool locked = false;  // from the set-up on
  ColumnBand band = ColumnBand::None;

  constexpr CellKind kind() const { return format.kind; }
  constexpr int decimals() const { return format.decimals; }
};

// Whether every column over a field leaves its bounds to the field: bounds of its own would be a
// second copy of a fact.
template <class Table>
constexpr bool BoundsOnlyFromFacts(const Table& table) {
  for (const auto& col : table) {
    if (col.facts && col.format.HasBounds()) return false;
  }
  return true;
}

// The table with every column over a field given the field's bounds; a table that fails
// BoundsOnlyFromFacts does not compile.
template <class Table>
constexpr Table WithFieldFacts(Table table) {
  if (!BoundsOnlyFromFacts(table)) throw "a column over a record field takes the field's bounds";
  for (auto& col : table) {
    if (col.facts) col.format = col.format.WithFacts(*col.facts);
  }
  return table;
}

// A column table holds one row a column, the row of column c at index c - 1.
template <class Table>
constexpr bool InColumnOrder(const Table& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].col != static_cast<int>(i) + 1) return false;
  }
  return true;
}

// Whether column c is one the program fills: a change of its cell is no edit of the model.
template <class Table>
constexpr bool IsComputedColumn(const Table& table, int c) {
  return c >= 1 && static_cast<size_t>(c) <= table.size() && table[static_cast<size_t>(c - 1)].computed;
}

}  // namespace tavri
