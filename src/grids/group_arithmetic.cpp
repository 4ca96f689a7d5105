#include "grids/group_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/facility_grid.h"
#include "grids/grid_sorts.h"
#include "grids/sector_grid.h"
#include "session/session.h"
#include "grids/fac_columns.h"
#include "grids/sec_columns.h"

namespace tavri {

namespace {

struct ArithmeticKind {
  bool multiply;
  const char* noGrid;
  const char* groupGrid;
  const char* prompt;
  const char* notNumber;
  const char* noSelection;
};

constexpr ArithmeticKind kAdd{false,
                              "click on a grid before requesting group add",
                              "Group add is not available to facility and sector groups",
                              kGroupAddPrompt,
                              " The addend must be a number",
                              "You must first select target area for group add"};
constexpr ArithmeticKind kMultiply{true,
                                   "click on a grid before requesting group multiply",
                                   "Group multiply is not available to facility and sector groups",
                                   kGroupMultiplyPrompt,
                                   " The multiplier must be a number",
                                   "You must first select target area for group multiply"};

std::string Whole(int n) { return std::to_string(n); }

std::string Aborted(int r, int c) { return ".  Operation Aborted row-" + Whole(r) + " col-" + Whole(c); }

std::string DataIn(const Sheet& g, int r, int c) {
  return "Row " + Whole(r) + ", column " + Whole(c) + " error.  The  data in " + ColumnHeading(g, c);
}

// The refusal of a cell that takes no number at all: locked, or neither a number nor a check box.
std::optional<std::string> CellRefusal(const Sheet& g, int irow, int icol, std::optional<float> X) {
  if (g.IsLocked(icol, irow)) {
    return "Column " + Whole(icol) + " (" + ColumnHeading(g, icol) +
           ") is locked.  You may not change the data in this column." + "  Operation Aborted row-" + Whole(irow) +
           " col-" + Whole(icol);
  }
  const CellKind kind = g.Format(icol, irow).kind;
  if ((kind == CellKind::Number || kind == CellKind::CheckBox) && X) return std::nullopt;
  return DataIn(g, irow, icol) + " is not numeric" + Aborted(irow, icol);
}

// A new value outside the bounds of format f, in the command's own frame: the value and the range.
std::string OutOfRangeText(const Sheet& g, int irow, int icol, float X, const CellFormat& f) {
  const double x = X;
  std::string shown = GeneralNumber(X);
  // Seven digits can round a value just past a limit onto it: then as many more as name it outside.
  if (std::isfinite(x) && f.Admits(ParseNumber(shown).value_or(x)))
    shown = RefusedNumberText(x, 0, [&f](double v) { return !f.Admits(v); });
  const std::string heading = ColumnHeading(g, icol);
  return DataIn(g, irow, icol) + " would be " + shown + ".  The range for " + heading + " is " + GeneralNumber(f.min) +
         " to " + GeneralNumber(f.max) + (f.whole ? ", whole numbers" : "") + Aborted(irow, icol);
}

// A refusal of the column rule in the command's frame: a value out of the column's bounds with the
// value and the range, any other refusal (a key, PCE 0, the areas) in the rule's words.
std::string RuleRefusalText(const Session& s, RecordGrid grid, const Sheet& g, const EditRefusal& no, double value) {
  const std::optional<CellFormat> f = no.columnWords ? ColumnCellFormat(s, grid, no.c) : std::nullopt;
  if (f) return OutOfRangeText(g, no.r, no.c, static_cast<float>(value), *f);
  return "Row " + Whole(no.r) + ", column " + Whole(no.c) + " error.  " + no.words + Aborted(no.r, no.c);
}

// An empty number cell has no value to add to or multiply, and 0 would be a value the person never
// gave: the command stops there, as at a text, after the cell's lock.
std::string EmptyRefusal(const Sheet& g, int r, int c) {
  if (g.IsLocked(c, r)) return *CellRefusal(g, r, c, 0.0f);
  return DataIn(g, r, c) + " is empty" + Aborted(r, c);
}

// Rows and columns of a block, whole rows and whole columns spread over the grid.
struct Span {
  int first;
  int last;
};
Span Rows(const Block& b, const Sheet& g) {
  if (b.r1 == -1) return {1, g.RowCount()};
  return {std::min(b.r1, b.r2), std::max(b.r1, b.r2)};
}
Span Cols(const Block& b, const Sheet& g) {
  if (b.c1 == -1) return {1, g.ColCount()};
  return {std::min(b.c1, b.c2), std::max(b.c1, b.c2)};
}

struct PlannedCell {
  int c;
  int r;
  double value;
};

int64_t CellId(int c, int r) { return (int64_t{c} << 32) | static_cast<uint32_t>(r); }

// The census tract in ten-thousandths times the operand, rounded as fixed point with four decimals.
std::optional<double> CensusProduct(double value, float operand) {
  const double product = RoundHalfEven(RoundHalfEven(value * 10000.0) * static_cast<double>(operand)) / 10000.0;
  const ColumnFormat& tract = SecColumnAt(kSecTractCol).format;
  if (!(product >= tract.min && product <= tract.max)) return std::nullopt;
  return product;
}

void RunArithmetic(Session& s, const FocusedGrid& grid, Ui& ui, Sheet* spcorr, const ArithmeticKind& kind) {
  if (!grid) {
    ui.MsgBox(kind.noGrid);
    return;
  }
  if (grid.IsGroupGrid()) {
    ui.MsgBox(kind.groupGrid);
    return;
  }
  const std::optional<std::string> answer = ui.InputBox(kind.prompt);
  if (!answer || answer->empty()) return;
  // Decimal forms only, and within single precision, as the cells hold them.
  const NumResult<float> typed = IsNumber(*answer) ? ParseFloat32(*answer) : NumResult<float>{0, NumError::NotNumber};
  if (!typed.ok()) {
    ui.MsgBox(kind.notNumber);
    return;
  }
  const float operand = typed.value;
  Sheet& g = *grid.sheet;
  const std::vector<Block> blocks = g.Selections();
  if (blocks.empty()) {
    ui.MsgBox(kind.noSelection);
    return;
  }

  // Every new value is worked out and tested before any is written, so a refused cell leaves the
  // grid as it was. A cell in two blocks is worked on twice, from its new value.
  const bool sectors = grid.Is("spsector1");
  std::vector<PlannedCell> planned;
  // Only blocks that may overlap need to find a cell's new value again.
  std::unordered_map<int64_t, double> plannedAt;
  auto earlierValue = [&](int c, int r) -> std::optional<double> {
    const auto it = plannedAt.find(CellId(c, r));
    if (it == plannedAt.end()) return std::nullopt;
    return it->second;
  };
  auto plan = [&](int c, int r, double value) {
    planned.push_back({c, r, value});
    if (blocks.size() > 1) plannedAt[CellId(c, r)] = value;
  };
  const bool facilities = grid.Is("spfacil1");
  const std::optional<RecordGrid> rules = RuleGridOf(grid.name);
  std::vector<int> draws;
  for (const Block& b : blocks) {
    const Span rows = Rows(b, g);
    const Span cols = Cols(b, g);
    for (int r = rows.first; r <= rows.last; ++r) {
      for (int c = cols.first; c <= cols.last; ++c) {
        g.SetCurrentCell(c, r);
        if (sectors && c == kSecCurPopCol) {
          ui.MsgBox("You may not change current pop ");
          continue;
        }
        const std::optional<double> earlier = earlierValue(c, r);
        const bool hasValue = earlier || !g.IsEmpty(c, r);
        const CellKind cellKind = g.Format(c, r).kind;
        if (!hasValue && (cellKind == CellKind::Number || cellKind == CellKind::Currency)) {
          ui.MsgBox(EmptyRefusal(g, r, c));
          return;
        }
        if (kind.multiply && sectors && c == kSecTractCol) {
          const std::optional<double> product = CensusProduct(earlier ? *earlier : g.Number(c, r).value_or(0), operand);
          if (!product) {
            ui.MsgBox("The requested group multiply puts col " + Whole(c) + " row " + Whole(r) +
                      "out of range - group multiply aborted");
            return;
          }
          plan(c, r, *product);
          continue;
        }
        std::optional<float> value;
        const CellValue v = g.Value(c, r);
        if (earlier || v.type == ValueType::Number || v.type == ValueType::Empty ||
            (v.type == ValueType::Text && IsNumber(v.text))) {
          const double now = earlier ? *earlier : g.Number(c, r).value_or(0);
          const auto cell = static_cast<float>(now);
          value = kind.multiply ? cell * operand : cell + operand;
        }
        // A grid with column rules leaves the bounds to its rule: each value by its column in the
        // order of the cells, the row's facts with the whole block below.
        if (std::optional<std::string> refusal = rules ? CellRefusal(g, r, c, value) : RangeRefusal(g, r, c, value)) {
          ui.MsgBox(*refusal);
          return;
        }
        if (rules) {
          const CellEdit edit = NumberEdit(c, r, *value);
          if (const ColumnEntry e = CheckColumnEntry(s, *rules, c, edit.text); !e.ok()) {
            ui.MsgBox(RuleRefusalText(s, *rules, g, {c, r, edit.text, e.refusal, e.columnWords, 1, 1}, *value));
            return;
          }
        }
        if (facilities && c == kFacDrawCol && g.Number(c, r) != static_cast<double>(*value)) draws.push_back(r);
        plan(c, r, static_cast<double>(*value));
      }
    }
  }
  if (!rules) {
    for (const PlannedCell& cell : planned) g.SetNumber(cell.c, cell.r, cell.value);
    s.run.GridChanged = true;
    return;
  }
  std::vector<CellEdit> edits;
  edits.reserve(planned.size());
  for (const PlannedCell& cell : planned) edits.push_back(NumberEdit(cell.c, cell.r, cell.value));
  // The column's rule and the row's facts, for every new value before any is written.
  if (const std::optional<EditRefusal> no = ApplyColumnEdit(s, *rules, g, edits)) {
    g.SetCurrentCell(no->c, no->r);
    const auto refused = std::find_if(planned.rbegin(), planned.rend(),
                                      [&](const PlannedCell& cell) { return cell.c == no->c && cell.r == no->r; });
    ui.MsgBox(RuleRefusalText(s, *rules, g, *no, refused != planned.rend() ? refused->value : 0));
    return;
  }
  if (facilities && !draws.empty()) OfferSurveyRescale(s, spcorr, ui, NewDrawsOfRows(g, draws));
}

}  // namespace

std::optional<std::string> RangeRefusal(const Sheet& g, int irow, int icol, std::optional<float> X) {
  if (std::optional<std::string> no = CellRefusal(g, irow, icol, X)) return no;
  const CellFormat f = g.Format(icol, irow);
  if (f.kind == CellKind::Number && (!std::isfinite(static_cast<double>(*X)) || !f.Admits(*X)))
    return OutOfRangeText(g, irow, icol, *X, f);
  return std::nullopt;
}

void EGGroupAdd(Session& s, const FocusedGrid& grid, Ui& ui, Sheet* spcorr) {
  RunArithmetic(s, grid, ui, spcorr, kAdd);
}

void EGGroupMultiply(Session& s, const FocusedGrid& grid, Ui& ui, Sheet* spcorr) {
  RunArithmetic(s, grid, ui, spcorr, kMultiply);
}

}  // namespace tavri
