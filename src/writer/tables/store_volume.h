// The report writer's store volume by sector (B5, T6): one facility's trade area sector by sector
// with up to two demographic columns, its trade-area and district totals and its total sales.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavri {

class Ui;
struct WriterRun;

// The parameters of a B5 or T6 row ("B5 1234 3 0 *"): the two extra column numbers (0 none,
// 1-12 a column) and the sector group ("*" or a group number).
struct StVolRow {
  int16_t firstCol = 0;
  int16_t secondCol = 0;
  std::string sectorGroup = "*";
};

// Reads a row's parameters, showing a message for each fault (group first, then the first and the
// second column). Columns are stored only when both fields are present; a row without a third
// blank means every sector. The result is 0, or -1 after any fault.
int16_t ParseStVolBySecRow(Ui& ui, std::string_view row, StVolRow& out);

// The table of facility f (an index) over the row's sector group. A group the parser refuses
// writes nothing.
void WriteStVolBySec(WriterRun& run, int f, const StVolRow& row);

}  // namespace tavri
