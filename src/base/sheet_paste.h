// A person's paste into a window's grid: all or nothing, and a refusal said once.
//
// The grid's own words for a refused cell are the ones its typing says (a window passes them);
// where a grid has none, and for a block reaching past the grid, these say the cell, the entry
// and the limit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet.h"

namespace tavri {

class Ui;

// The grid's words for the first cell a paste cannot take (PasteOutcome::Refused or TooLong): the
// column, the row and the entry.
using PasteCellWords = std::function<std::string(int c, int r, std::string_view entry)>;

// The generic words of a refused paste: "Nothing was pasted: the block has 2 rows from row 3, and
// the grid ends at row 3.", "Nothing was pasted: the text for row 3, column 1 has 160 characters,
// and the cell holds at most 154.", "Nothing was pasted: \"abc\" in row 2, column 2 cannot be
// taken."; empty for a paste that was not refused.
std::string PasteRefusalText(const Sheet& g, const PasteOutcome& out);

// The refusal of a block of fields (lines of cells) pasted at the grid's active cell that reaches
// past its last row or column, in PasteRefusalText's words; empty when the block fits.
std::string BlockReachRefusal(const Sheet& g, const std::vector<std::vector<std::string_view>>& lines);

// The words of a block refused for the cells it cannot take: "Nothing was pasted: 1 of 2 cells
// cannot be taken.  The first, \"400\" in row 1, column 2: <the cell's words>".
std::string RefusedCellsText(int refused, int cells, std::string_view entry, int c, int r, std::string_view words);

// The clipboard text pasted at the grid's active cell (Sheet::PasteEntries); a refusal is said in
// `cellWords` where it is a cell's and they are given, else in PasteRefusalText, and the grid keeps
// the focus.
PasteOutcome PasteIntoGrid(Sheet& g, Ui& ui, std::string_view clipboard, const PasteCellWords& cellWords = {});

}  // namespace tavri
