// Room for the texts that run on into the empty cells beside them.
#pragma once

namespace tavri {

class Sheet;

// The left-aligned texts of rows r1 to r2 run on to the right up to the next filled cell or the
// sheet's edge; where that room is short, the column just before it widens so that no label or
// line shows cut. Trailing blanks (a fixed-length field's padding) do not count; numbers, centred
// and right-aligned cells are left to the column fitting.
void FitRunOnTexts(Sheet& sheet, int r1, int r2);

}  // namespace tavri
