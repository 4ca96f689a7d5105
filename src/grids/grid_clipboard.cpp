/*
 * Copies a grid's selection as text and pastes clipboard text into the focused grid. A grid with
 * column rules has the text turned into cell edits that ApplyColumnEdit takes or refuses together;
 * other cases go to the sheet's own PasteText. After a successful paste KeepCellTexts goes over
 * the pasted block, except in spReport, and its notes are shown in one message.
 */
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

// The first field lands on the active cell and the rest are offset from it: with column 3, row 5
// active, the third field of the second line goes to column 5, row 6. A short line yields edits
// for its own fields only, so the cells beyond it are not touched.
std::vector<CellEdit> PastedEdits(const Sheet& g, const std::vector<std::vector<std::string_view>>& lines) {
  std::vector<CellEdit> edits;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = 0; j < lines[i].size(); ++j)
      edits.push_back({g.ActiveCol() + static_cast<int>(j), g.ActiveRow() + static_cast<int>(i),
                       std::string(lines[i][j]), std::nullopt});
  }
  return edits;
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
  if (!kind || lines.empty() || activeCol < 1 || activeRow < 1) {
    // A grid without column rules takes the sheet's own paste.
    const std::optional<Block> pasted = g.PasteText(clipboard);
    s.run.GridChanged = true;
    if (!pasted) return;
    KeptTexts notes;
    if (!grid.Is("spReport")) KeepCellTexts(g, grid.name, pasted->c1, pasted->r1, pasted->c2, pasted->r2, notes);
    if (!notes.empty()) ui.MsgBox(notes.Message());
    return;
  }
  if (const std::string refusal = BlockReachRefusal(g, lines); !refusal.empty()) {
    ui.MsgBox(refusal);
    return;
  }
  // The open cell editor is dropped only once the block is known to fit, so the refusal above does
  // not cancel an entry.
  if (g.IsEditing()) g.CancelEdit();
  // The draws before, so that only a changed one asks about its survey, as a typed one does.
  std::vector<std::string> draws;
  if (facilities) {
    for (int r = activeRow; r < activeRow + static_cast<int>(lines.size()) && r <= g.RowCount(); ++r)
      draws.push_back(g.DisplayText(kFacDrawCol, r));
  }
  // The old draws must have been read by now, since this call overwrites them. A refusal ends the
  // paste before the kept texts or the surveys are dealt with.
  if (const std::optional<EditRefusal> no = ApplyColumnEdit(s, *kind, g, PastedEdits(g, lines))) {
    ui.MsgBox(RefusedCellsText(no->refused, no->cells, no->entry, no->c, no->r, no->words));
    return;
  }
  size_t widest = 0;
  // Lines may differ in length, so the block spans the widest: three fields pasted at column 4
  // reach column 4 + 3 - 1 = 6.
  for (const auto& fields : lines) widest = std::max(widest, fields.size());
  const Block pasted = Block::Range(activeCol, activeRow, activeCol + static_cast<int>(std::max<size_t>(widest, 1)) - 1,
                                    activeRow + static_cast<int>(lines.size()) - 1);
  KeptTexts notes;
  KeepCellTexts(g, grid.name, pasted.c1, pasted.r1, pasted.c2, pasted.r2, notes);
  if (!notes.empty()) ui.MsgBox(notes.Message());
  if (facilities && pasted.c1 <= kFacDrawCol && kFacDrawCol <= pasted.c2) {
    std::vector<int> rows;
    for (int r = pasted.r1; r <= pasted.r2; ++r) {
      // k is the row's place in draws: in a paste at row 5, row 7 is compared with draws[2]. Rows
      // whose shown draw stayed the same are left out.
      const size_t k = static_cast<size_t>(r - activeRow);
      if (k < draws.size() && draws[k] != g.DisplayText(kFacDrawCol, r)) rows.push_back(r);
    }
    OfferSurveyRescale(s, spcorr, ui, NewDrawsOfRows(g, rows));
  }
}

}  // namespace tavri
