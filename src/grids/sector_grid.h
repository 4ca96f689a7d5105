// The sector grid spsector1 on tab 2: its columns, one-time set-up, loading in entry or sorted
// order, new rows, the return to key order, the dated population headings, and the store that
// checks the whole grid and writes it back into the sector arrays in map-key order.
//
// Design note: as in the facility grid, the hidden index column carries each row's sector index
// through sorts; the store reads it before renumbering, so what no column shows (the base PCE and
// float of Tactics, the extra values beyond the model's count, the display flags) stays with its
// sector. The census tract is one fixed-point number of state, county and tract, formed and split
// as a count of ten-thousandths so that all eleven digits survive.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "grids/sec_columns.h"

namespace tavri {

struct Session;
class Sheet;
class Ui;
class GridTabs;

// Formulas, headings, kinds, limits, hidden columns and the heading lock, from the settings and
// vocabulary in force and the system file's extra columns. Runs once, before any model is open.
void SetUpSecGrid(const Session& s, Sheet& spsector1);
// The area column's heading by the model's distance unit: "sq. km." for kilometres, else "Sq. mi.".
// The header display and the distance-unit field run it when the unit may have changed.
// The sector area's heading by the distance unit, and the dated populations' (columns 4 to 7).
std::string SecAreaHeading(int16_t distanceUnit);
std::array<std::string, 4> SecPopHeadings(const Session& s);
void SetSecAreaHeading(Sheet& spsector1, int16_t distanceUnit);

// The sector arrays into the grid: "Reg" shows sector i in row i, any other order the sectors of
// SectorOrder, which must name each sector once (else entry order is shown); "Srt" also shades
// the key cells of a group sort's top rows. The extra columns follow the model (SetExtraSecCols).
// Changes neither the model nor a flag.
void LoadSecGrid(const Session& s, Sheet& spsector1, std::string_view order);
// The extra columns as the model holds them: all ten headed by the model's trimmed names, those of
// its count shown, the others hidden and their cells emptied, so that no value of another model
// stays in the grid. LoadSecGrid runs it; the rows' values are LoadSecGrid's.
void SetExtraSecCols(const Session& s, Sheet& spsector1);
// Defaults into a row the caller has inserted or appended; the formula columns compute their own.
void InitSecRow(const Session& s, Sheet& spsector1, int row);
// Rows back to ascending keys, white key cells, column 33 renumbered 1 to n, sorted flag cleared.
void ResetSecSort(Session& s, Sheet& spsector1);
// The dated headings of the population columns (base, current, second and third); a column only
// ever widens to its heading.
void SetPopHeaders(const Session& s, Sheet& spsector1);

// Sorts the rows by key, checks keys, coordinates and census tracts of the whole grid and, when
// all pass, writes row r into sector r, validating each lifestyle code; then brings the sorted
// view back when no row was added or re-keyed. Rows beyond the sector count (an import's, see
// StoredGridRows) raise the count, and the maximum where needed, only when the grid passes. A
// failure changes no array and sets AbortFlag; false then.
bool StoreSecGrid(Session& s, Sheet& spsector1, GridTabs& tabs, Ui& ui);

// State x 10^11 + county x 10^8 + the tract's ten-thousandths: the tract number in ten-thousandths.
int64_t CensusTractCount(int16_t state, int16_t county, float tract);
struct CensusTractParts {
  int16_t state = 0;
  int16_t county = 0;
  float tract = 0;
};
// A count from 0 to 999999999.99 in ten-thousandths, rounded to hundredths, split as the text
// "000000000.00" reads: two digits of state, three of county, four and two decimals of tract.
CensusTractParts SplitCensusTract(int64_t count);

}  // namespace tavri
