// The text cells of an input grid as the model keeps them: a letter Windows-1252 cannot hold is
// "?" in the cell too, so the grid shows what the model holds, and the notes say which.
#pragma once

#include <string>
#include <string_view>

#include "base/kept_texts.h"

namespace tavri {

class Sheet;

// The record a note names: "Facility 12.5" or "Sector 101" by the row's key in those two grids
// (row r where the key cell is empty), "Row r" in the others.
std::string CellRecordName(const Sheet& g, std::string_view grid, int r);

// Columns c1 to c2 of rows r1 to r2 of `grid` (by objectName): each text cell that holds a letter
// the model cannot keep takes its kept text, noted under its record and its column's heading.
void KeepCellTexts(Sheet& g, std::string_view grid, int c1, int r1, int c2, int r2, KeptTexts& notes);

}  // namespace tavri
