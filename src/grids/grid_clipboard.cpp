#include "grids/grid_clipboard.h"

#include <optional>
#include <string>
#include <vector>

#include "base/clipboard_fields.h"
#include "base/sheet.h"
#include "base/sheet_paste.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "grids/kept_cell_texts.h"
#include "grids/sec_columns.h"
#include "session/session.h"

namespace tavri {

namespace {

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// A facility row whose pasted sales or total area would leave the sales area above the total area.
std::optional<std::string> AreasPasteRefusal(const Sheet& g, const std::vector<std::vector<std::string_view>>& lines) {
  const int c0 = g.ActiveCol();
  const int r0 = g.ActiveRow();
  for (size_t i = 0; i < lines.size(); ++i) {
    const int r = r0 + static_cast<int>(i);
    auto pasted = [&](int c) { return c >= c0 && c - c0 < static_cast<int>(lines[i].size()); };
    if (!pasted(kFacSalesAreaCol) && !pasted(kFacTotalAreaCol)) continue;
    auto area = [&](int c) { return pasted(c) ? CellNumberOf(lines[i][static_cast<size_t>(c - c0)]) : g.Number(c, r); };
    const std::optional<double> sales = area(kFacSalesAreaCol);
    const std::optional<double> total = area(kFacTotalAreaCol);
    if (!sales || !total) continue;
    if (std::optional<std::string> no = AreasRefusal(g.DisplayText(kFacKeyCol, r), *sales, *total))
      return "Nothing was pasted: " + *no;
  }
  return std::nullopt;
}

// The first cell of the text the grid cannot take, and how many there are; or the block's reach
// past the grid's last row or column.
std::optional<std::string> PasteRefusal(const Session& s, RecordGrid kind, const Sheet& g,
                                        const std::vector<std::vector<std::string_view>>& lines) {
  const int c0 = g.ActiveCol();
  const int r0 = g.ActiveRow();
  const int rows = static_cast<int>(lines.size());
  // A block reaching past the grid is refused in the words of every grid's paste.
  PasteOutcome reach;
  if (r0 + rows - 1 > g.RowCount()) {
    reach.kind = PasteOutcome::Kind::PastLastRow;
    reach.rows = rows;
    return PasteRefusalText(g, reach);
  }
  size_t widest = 0;
  for (const auto& fields : lines) widest = std::max(widest, fields.size());
  const int cols = static_cast<int>(widest);
  if (c0 + cols - 1 > g.ColCount()) {
    reach.kind = PasteOutcome::Kind::PastLastCol;
    reach.cols = cols;
    return PasteRefusalText(g, reach);
  }
  int cells = 0;
  int refused = 0;
  std::string first;
  for (int i = 0; i < rows; ++i) {
    const int r = r0 + i;
    const std::vector<std::string_view>& fields = lines[static_cast<size_t>(i)];
    for (int j = 0; j < static_cast<int>(fields.size()); ++j) {
      const int c = c0 + j;
      // What the program fills or locks keeps its value, as it does against typing.
      if (g.IsLocked(c, r) || g.HasFormula(c, r)) continue;
      ++cells;
      const std::string_view field = fields[static_cast<size_t>(j)];
      const ColumnEntry e = CheckColumnEntry(s, kind, c, field);
      if (e.ok()) continue;
      if (++refused > 1) continue;
      const std::string what = field.empty() ? "an empty cell" : "\"" + std::string(field) + "\"";
      first = what + " in row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + e.refusal;
    }
  }
  if (refused == 0) return kind == RecordGrid::Facility ? AreasPasteRefusal(g, lines) : std::nullopt;
  return "Nothing was pasted: " + std::to_string(refused) + " of " + Count(cells, "cell", "cells") +
         " cannot be taken.  The first, " + first;
}

// The pasted cells as the rule writes them: a lifestyle code as its scheme writes it, an empty
// weight emptied (the sheet's paste leaves a number cell alone when no number comes).
void SettlePastedCells(const Session& s, RecordGrid kind, Sheet& g,
                       const std::vector<std::vector<std::string_view>>& lines, int c0, int r0) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const int r = r0 + static_cast<int>(i);
    for (size_t j = 0; j < lines[i].size(); ++j) {
      const int c = c0 + static_cast<int>(j);
      if (g.IsLocked(c, r) || g.HasFormula(c, r)) continue;
      const ColumnEntry e = CheckColumnEntry(s, kind, c, lines[i][j]);
      if (kind == RecordGrid::Sector && c == kSecLifestyleCol) {
        g.SetText(c, r, e.text);
      } else if (lines[i][j].empty() && g.Format(c, r).IsNumeric()) {
        g.ClearCell(c, r);
      }
    }
  }
}

}  // namespace

std::string EGCopy(const Sheet& grid) {
  const std::optional<Block> block = grid.SelectedBlock();
  return grid.CopyText(block ? *block : Block::Cell(grid.ActiveCol(), grid.ActiveRow()));
}

void EGPaste(Session& s, const FocusedGrid& grid, std::string_view clipboard, Ui& ui, Sheet* spcorr) {
  if (!grid) return;
  Sheet& g = *grid.sheet;
  const bool facilities = grid.Is("spfacil1");
  const std::optional<RecordGrid> kind = RuleGridOf(grid.name);
  const std::vector<std::vector<std::string_view>> lines = ClipboardFields(clipboard);
  const int activeCol = g.ActiveCol();
  const int activeRow = g.ActiveRow();
  if (kind && !lines.empty() && activeCol >= 1 && activeRow >= 1) {
    if (const std::optional<std::string> refusal = PasteRefusal(s, *kind, g, lines)) {
      ui.MsgBox(*refusal);
      return;
    }
  }
  // The draws before, so that only a changed one asks about its survey, as a typed one does.
  std::vector<std::string> draws;
  if (facilities) {
    for (int r = activeRow; r < activeRow + static_cast<int>(lines.size()) && r <= g.RowCount(); ++r)
      draws.push_back(g.DisplayText(kFacDrawCol, r));
  }
  const std::optional<Block> pasted = g.PasteText(clipboard);
  s.run.GridChanged = true;
  if (!pasted) return;
  KeptTexts notes;
  if (!grid.Is("spReport")) KeepCellTexts(g, grid.name, pasted->c1, pasted->r1, pasted->c2, pasted->r2, notes);
  if (!notes.empty()) ui.MsgBox(notes.Message());

  if (!kind) return;
  SettlePastedCells(s, *kind, g, lines, activeCol, activeRow);
  for (int c = pasted->c1; c <= pasted->c2; ++c) {
    // The whole size column, as the pull reads it; the current population of the pasted rows.
    ColumnWritten(s, *kind, g, c, facilities ? 1 : pasted->r1, facilities ? g.RowCount() : pasted->r2);
  }
  if (facilities && pasted->c1 <= kFacDrawCol && kFacDrawCol <= pasted->c2) {
    std::vector<int> rows;
    for (int r = pasted->r1; r <= pasted->r2; ++r) {
      const size_t k = static_cast<size_t>(r - activeRow);
      if (k < draws.size() && draws[k] != g.DisplayText(kFacDrawCol, r)) rows.push_back(r);
    }
    OfferSurveyRescale(s, spcorr, ui, NewDrawsOfRows(g, rows));
  }
}

}  // namespace tavri
