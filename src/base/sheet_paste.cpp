/*
 * Pastes clipboard text into a sheet and tells the user in words why a paste was refused. The
 * sheet itself checks and takes the entries; its outcome is then worded by the caller's function,
 * where that has something to say about the cell, or by the standard sentence for its kind. A
 * block can also be tested for size beforehand, which fills in an outcome by hand and so gives the
 * same sentence.
 */
#include "base/sheet_paste.h"

#include <algorithm>

#include "base/ui.h"

namespace tavri {

namespace {

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// Counts UTF-8 characters, not bytes, by passing over continuation bytes, whose top bits are 10:
// "é" has two bytes and counts as 1.
size_t Characters(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

std::string Cell(int c, int r) { return "row " + std::to_string(r) + ", column " + std::to_string(c); }

}  // namespace

std::string PasteRefusalText(const Sheet& g, const PasteOutcome& out) {
  const std::string nothing = "Nothing was pasted: ";
  switch (out.kind) {
    case PasteOutcome::Kind::Nothing:
    case PasteOutcome::Kind::Pasted: return {};
    case PasteOutcome::Kind::PastLastRow:
      return nothing + "the block has " + Count(out.rows, "row", "rows") + " from row " +
             std::to_string(g.ActiveRow()) + ", and the grid ends at row " + std::to_string(g.RowCount()) + ".";
    case PasteOutcome::Kind::PastLastCol:
      return nothing + "the block has " + Count(out.cols, "column", "columns") + " from column " +
             std::to_string(g.ActiveCol()) + ", and the grid ends at column " + std::to_string(g.ColCount()) + ".";
    case PasteOutcome::Kind::TooLong:
      return nothing + "the text for " + Cell(out.col, out.row) + " has " + std::to_string(Characters(out.entry)) +
             " characters, and the cell holds at most " + std::to_string(g.Format(out.col, out.row).maxLength) + ".";
    case PasteOutcome::Kind::Refused:
      return nothing + (out.entry.empty() ? "an empty cell" : "\"" + out.entry + "\"") + " in " +
             Cell(out.col, out.row) + " cannot be taken.";
  }
  return {};
}

std::string BlockReachRefusal(const Sheet& g, const std::vector<std::vector<std::string_view>>& lines) {
  PasteOutcome reach;
  size_t widest = 0;
  for (const auto& fields : lines) widest = std::max(widest, fields.size());
  // Three lines from row 9 end at row 9 + 3 - 1 = 11, too far for a grid of 10 rows. Rows are
  // tested first, so a block too large both ways is reported for its rows.
  if (g.ActiveRow() + static_cast<int>(lines.size()) - 1 > g.RowCount()) {
    reach.kind = PasteOutcome::Kind::PastLastRow;
    reach.rows = static_cast<int>(lines.size());
  } else if (g.ActiveCol() + static_cast<int>(widest) - 1 > g.ColCount()) {
    reach.kind = PasteOutcome::Kind::PastLastCol;
    reach.cols = static_cast<int>(widest);
  }
  return PasteRefusalText(g, reach);
}

std::string RefusedCellsText(int refused, int cells, std::string_view entry, int c, int r, std::string_view words) {
  const std::string what = entry.empty() ? "an empty cell" : "\"" + std::string(entry) + "\"";
  return "Nothing was pasted: " + std::to_string(refused) + " of " + Count(cells, "cell", "cells") +
         " cannot be taken.  The first, " + what + " in " + Cell(c, r) + ": " + std::string(words);
}

PasteOutcome PasteIntoGrid(Sheet& g, Ui& ui, std::string_view clipboard, const PasteCellWords& cellWords) {
  const PasteOutcome out = g.PasteEntries(clipboard);
  if (!out.Refused()) return out;
  const bool cell = out.kind == PasteOutcome::Kind::Refused || out.kind == PasteOutcome::Kind::TooLong;
  // Only these two kinds name a cell, so the caller's words are not asked for otherwise. No
  // function or an empty answer leads to the standard sentence.
  std::string words = cell && cellWords ? cellWords(out.col, out.row, out.entry) : std::string();
  if (words.empty()) words = PasteRefusalText(g, out);
  ui.MsgBox(words);
  g.GiveFocus();
  return out;
}

}  // namespace tavri
