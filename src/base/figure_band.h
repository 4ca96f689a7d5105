// FigureBand: a block of a sheet's figures worked out when they are read.
//
// Design note: a report whose table holds millions of figures hands the sheet the results it
// reads them from instead of writing each into a cell: the sheet asks the band for a figure
// whenever a cell of it is read (drawn, copied, printed, written to a file, sorted), and for the
// range of each column's figures when it sizes the column. A band is immutable once made and
// holds what it reads as it was (its own copy, or a block lent to it: base/arrays.h), so a later
// calculation never shows through it; the sheet
// shares it (a copied sheet shows the same band) and turns it into ordinary cells before anything
// writes into it (sheet.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavri {

// Where a column's figures lie: the least and the greatest finite one, and the others met.
struct FigureRange {
  double lo = 0;
  double hi = 0;
  bool finite = false;
  bool nan = false;
  bool posInf = false;
  bool negInf = false;

  void Add(double v) {
    if (finite && v >= lo && v <= hi) return;  // the common case, in a table's innermost loop
    Widen(v);
  }
  void Add(const FigureRange& other);

 private:
  void Widen(double v);
};

class FigureBand {
 public:
  // Rows firstRow .. firstRow + rowCount - 1 of the given columns (ascending, from 1).
  FigureBand(int firstRow, int rowCount, std::vector<int> cols);
  virtual ~FigureBand() = default;
  FigureBand(const FigureBand&) = delete;
  FigureBand& operator=(const FigureBand&) = delete;

  int FirstRow() const { return firstRow_; }
  int LastRow() const { return firstRow_ + rowCount_ - 1; }
  int RowCount() const { return rowCount_; }
  const std::vector<int>& Cols() const { return cols_; }
  // The place of sheet column c among Cols(), or -1.
  int IndexOf(int c) const {
    return c >= 0 && static_cast<size_t>(c) < index_.size() ? index_[static_cast<size_t>(c)] : -1;
  }
  bool Covers(int c, int r) const { return r >= firstRow_ && r <= LastRow() && IndexOf(c) >= 0; }

  // The figure of the band's k-th column in its i-th row (both from 0), as the cell would hold it.
  virtual double Figure(size_t k, size_t i) const = 0;
  // Every figure of the k-th column lies in it.
  virtual FigureRange Range(size_t k) const = 0;
  // What the band holds, for the memory a shown report takes.
  virtual size_t Bytes() const = 0;

 private:
  int firstRow_;
  int rowCount_;
  std::vector<int> cols_;
  std::vector<int32_t> index_;
};

// A band of figures worked out beforehand and kept as they are: a total row or column.
class StoredFigureBand final : public FigureBand {
 public:
  // values[k * rowCount + i] is the figure of column k, row i.
  StoredFigureBand(int firstRow, int rowCount, std::vector<int> cols, std::vector<double> values);
  double Figure(size_t k, size_t i) const override { return values_[k * static_cast<size_t>(RowCount()) + i]; }
  FigureRange Range(size_t k) const override { return ranges_[k]; }
  size_t Bytes() const override;

 private:
  std::vector<double> values_;
  std::vector<FigureRange> ranges_;
};

}  // namespace tavri
