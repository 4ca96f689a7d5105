// How the grid stores read a cell into a record field, and the checks they share.
//
// A number cell keeps the number the program or a person wrote, so a field read back from an
// untouched cell is the field the loader wrote, never its rounded display. Values a field cannot
// hold are held to its range instead of wrapping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/arrays.h"
#include "base/codec.h"

namespace tavri {

class Sheet;
struct Session;
class GridTabs;

namespace grid_cells {

// The cell's number; `empty` for an empty cell or a text that is no number.
double Number(const Sheet& g, int c, int r, double empty = 0);
float Float(const Sheet& g, int c, int r, double empty = 0);
// Taken to the nearest whole number, a half going to the even neighbour.
int16_t Whole16(const Sheet& g, int c, int r, double empty = 0);
int32_t Whole32(const Sheet& g, int c, int r, double empty = 0);
int16_t Whole16Of(double value);
int32_t Whole32Of(double value);
// Hundredths of the cell's number, the map key of a shown key.
int32_t MapKey(const Sheet& g, int c, int r);
// The text the cell shows.
std::string Text(const Sheet& g, int c, int r);
// The store would write 0: the shown text reads as a number equal to 0, or it is empty or no
// number at all (which the number readers take as 0).
bool CountsAsZero(const Sheet& g, int c, int r);

template <size_t N>
void ToField(const Sheet& g, int c, int r, FixedText<N>& field) {
  field.set(Text(g, c, r));
}

// A fixed-width text as a cell shows it: NULs of a field never set become blanks.
template <size_t N>
std::string CellTextOf(const FixedText<N>& field) {
  std::string s = field.str();
  for (char& ch : s) {
    if (ch == '\0') ch = ' ';
  }
  return s;
}

// A sorted view's order names each of the records 1 to n once.
bool IsRowOrder(const Vec1<int16_t>& order, size_t n);

// The record each of rows 1 to n was loaded from, read from the hidden index column before a
// renumbering: [r] is 0 for a row whose index is no whole number from 1 to `records`, a row the
// program or a person added.
std::vector<size_t> ReadRowSources(const Sheet& g, int indexCol, size_t n, size_t records);

// The rows a record grid's store takes: the rows the arrays hold, or every row when the grid has
// more than the model's count, rows an import wrote whose store was refused: they join the model
// only with a store that the whole grid passes.
int StoredGridRows(int gridRows, int16_t count, size_t arrayRows);
// Those n rows join the model, once the grid has passed: the facility (sector) count, and the
// maximum where they need it, shown through tabs; the distances, pulls and market are stale then.
void TakeNewGridRows(Session& s, int n, bool facilities, GridTabs& tabs);

// The grid has n rows and its index column names the records 1 to n, each once.
bool IndexColumnTrusted(const Sheet& g, int indexCol, int n);

// Rows 1 to n of the index column numbered 1 to n: each row names the record of its position, as
// once the records stand in the rows' order.
void NumberIndexColumn(Sheet& g, int indexCol, size_t n);

// The rows back in the records' order (row i shows record i). While the index column names every
// record that is a sort by it, which keeps each row with its record however the records are
// ordered; otherwise the rows no longer match the records one for one, so they go into key order
// and are numbered anew.
void ReturnToEntryOrder(Sheet& g, int keyCol, int indexCol, size_t n);

}  // namespace grid_cells
}  // namespace tavri
