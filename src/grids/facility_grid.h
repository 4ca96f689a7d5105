// The facility grid spfacil1 on tab 1: its columns, one-time set-up, loading in entry or sorted
// order, new rows, colours, the return to key order, and the store that checks the whole grid and
// writes it back into the facility arrays in map-key order.
//
// Design note: row i shows facility i ("Reg") or FacilityOrder(i) ("Srt"); the hidden index column
// carries each row's facility index through every sort of the rows, and the store reads it before
// renumbering, so what no column shows (base draw, reserved bytes, the calculated volume) stays
// with its facility when rows move, are inserted or deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grids/fac_columns.h"

namespace tavri {

struct Session;
struct Model;
class Sheet;
class Ui;
class GridTabs;

// Headings, kinds, limits, the column 4 formula, hidden and locked columns and start colours,
// from the settings, vocabulary and ratings scale in force. Columns 55 onward keep what the
// lifestyle scheme gave them. Runs once, before any model is open.
void SetUpFacGrid(const Session& s, Sheet& spfacil1);
// The image column as the mode has it, whatever mode the grid showed before: open in Tactics; in
// Balance locked but for the rows of facilities without observed volume, whose image a person
// sets, as a load of the grid leaves them.
void LockImageColumn(const Session& s, Sheet& spfacil1);
// Columns 4, 6 and 8 by the area unit (1 square feet, else square metres).
// The headings that follow a setting, as the set-up and the settings write them: the area unit's
// (columns 4, 6 and 8) and rating i's (0 to 4, columns 27 to 31) by the ratings kind.
std::string FacAreaHeading(int16_t areaUnit, int c);
std::string FacRatingHeading(int16_t ratingsKind, int i);
void SetFacAreaHeadings(Sheet& spfacil1, int16_t areaUnit);
// Columns 27 to 31 by the ratings kind, and which of 30 and 31 are hidden.
void SetFacRatingHeadings(Sheet& spfacil1, int16_t ratingsKind);

// The facility arrays into the grid: "Reg" shows facility i in row i, any other order the
// facilities of FacilityOrder, which must name each facility once (else entry order is shown).
// Repairs the model on the way: a draw % below 1 or no number becomes 1, a store class of 0
// becomes 1, an interior condition above the ratings scale becomes the scale, a lifestyle weight
// of 0 becomes 100. Then widths and colours.
void LoadFacGrid(Session& s, Sheet& spfacil1, std::string_view order);
// The facility just added, the last of the count, into a new last row: what LoadFacGrid(s,
// spfacil1, "Reg") gives a grid loaded from the other facilities, without writing their rows
// again. The calculated columns empty, as a reload leaves them. A grid that does not show the
// other facilities in entry order, one a row, is loaded whole.
void LoadNewFacRow(Session& s, Sheet& spfacil1);
// Defaults into a row the caller has inserted or appended.
void InitFacRow(const Session& s, Sheet& spfacil1, int row);
// White cells, the computed-column bands, the group-sort key cells, grey closed rows, yellow names
// of highlighted facilities, in that order.
void ColorFacGrid(const Session& s, Sheet& spfacil1);
// Rows back to ascending keys, column 52 renumbered 1 to n, the sorted flag cleared, recoloured.
void ResetFacSort(Session& s, Sheet& spfacil1);

// Sorts the rows by key, checks the whole grid and, when every row passes, writes row r into
// facility r; then sister-pair membership and suspended sister barriers, the sorted view brought
// back when no row was added, removed or re-keyed, and the one lifestyle-weight range message.
// Rows beyond the facility count (an import's, see StoredGridRows) raise the count, and the
// maximum where needed, only when the grid passes. A rejected grid changes no array and sets
// AbortFlag and StoreRefused; false then.
bool StoreFacGrid(Session& s, Sheet& spfacil1, Sheet& spSister, GridTabs& tabs, Ui& ui);

// Empties the facility's records (numbers 0, texts blanks), its size and cross street.
void ClearFacRec(Model& m, int fac);

}  // namespace tavri
