/*
 * Keeps the range of a column's figures and finds a sheet column's place within a band. A stored
 * band takes its figures column by column and works out each column's range once, in its
 * constructor, so later range reads are lookups.
 */
#include "base/figure_band.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace tavri {

void FigureRange::Widen(double v) {
  if (std::isnan(v)) {
    nan = true;
  } else if (std::isinf(v)) {
    (v > 0 ? posInf : negInf) = true;
  } else if (!finite) {
    // The first finite value sets both ends, so the initial zeros never count as figures.
    lo = hi = v;
    finite = true;
  } else {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
}

void FigureRange::Add(const FigureRange& other) {
  // Without a finite figure, lo and hi are only placeholders and must not be merged.
  if (other.finite) {
    Add(other.lo);
    Add(other.hi);
  }
  nan = nan || other.nan;
  posInf = posInf || other.posInf;
  negInf = negInf || other.negInf;
}

FigureBand::FigureBand(int firstRow, int rowCount, std::vector<int> cols)
    : firstRow_(firstRow), rowCount_(std::max(rowCount, 0)), cols_(std::move(cols)) {
  assert(std::is_sorted(cols_.begin(), cols_.end()) && "band columns ascend");
  // Sized by the last column, hence the ascending order: columns 2 and 5 give six slots, with 0 at
  // slot 2, 1 at slot 5 and -1 elsewhere.
  index_.assign(cols_.empty() ? 0 : static_cast<size_t>(cols_.back()) + 1, -1);
  for (size_t k = 0; k < cols_.size(); ++k) index_[static_cast<size_t>(cols_[k])] = static_cast<int32_t>(k);
}

StoredFigureBand::StoredFigureBand(int firstRow, int rowCount, std::vector<int> cols, std::vector<double> values)
    : FigureBand(firstRow, rowCount, std::move(cols)), values_(std::move(values)) {
  assert(values_.size() == Cols().size() * static_cast<size_t>(RowCount()) && "a figure for every cell");
  ranges_.resize(Cols().size());
  for (size_t k = 0; k < ranges_.size(); ++k) {
    for (size_t i = 0; i < static_cast<size_t>(RowCount()); ++i) ranges_[k].Add(Figure(k, i));
  }
}

size_t StoredFigureBand::Bytes() const {
  return values_.capacity() * sizeof(double) + ranges_.capacity() * sizeof(FigureRange);
}

}  // namespace tavri
