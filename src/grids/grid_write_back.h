// How a calculation command shows its results in the facility and sector grids: each record's
// value goes into the row that shows it, with GridEventsOn cleared so that the writes are no edit
// (no change event, GridChanged and the staleness flags as they were).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/arrays.h"
#include "grids/sec_columns.h"

namespace tavri {

struct Session;
class Sheet;

// The grid row of each record 1..n: the record's own index, or, while the grid is sorted, the row
// whose order entry names it. An order that does not name each record once is not trusted (the
// loaders then show entry order too).
class GridRows {
 public:
  GridRows(const Vec1<int16_t>& order, bool sorted, int records);
  int Records() const { return static_cast<int>(rows_.size()) - 1; }
  int operator()(int record) const { return rows_[static_cast<size_t>(record)]; }

 private:
  std::vector<int> rows_;  // [0] unused
};

GridRows FacilityRows(const Session& s);
GridRows SectorRows(const Session& s);

// value(record) into column col of the record's row, for every record 1..n the grid has a row for.
void WriteFacilityColumn(Session& s, Sheet& spfacil1, int col, const std::function<double(int)>& value);
void WriteSectorColumn(Session& s, Sheet& spsector1, int col, const std::function<double(int)>& value);
// The same for the listed sectors only.
void WriteSectorCells(Session& s, Sheet& spsector1, int col, const std::vector<int16_t>& sectors,
                      const std::function<double(int)>& value);

// The write-backs the calculation commands share.
void WriteSectorFloats(Session& s, Sheet& spsector1);   // column 10, float %
void WriteFacilityImages(Session& s, Sheet& spfacil1);  // column 10, image
// Columns 11 (image rank), 12 (IPA rank) and 53 (IPA rank minus image rank).
void WriteIpaColumns(Session& s, Sheet& spfacil1);
// FillFacCalcCols in the grid's order ("Srt" while sorted), events off.
void RefillFacCalcCols(Session& s, Sheet& spfacil1);

}  // namespace tavri
