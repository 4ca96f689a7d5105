/*
 * A band of sector figures is prepared here on top of a lent block of shares, which is not copied.
 * The builder turns model indexes into offsets within the block, the caller reads shares through
 * it and hands in the weights of each column, and Make settles the ranges and moves everything
 * into the band. Make leaves the builder emptied, so it serves for one band.
 */
#include "reports/fac_by_sec_band.h"

#include "base/runtime_error.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <algorithm>
#include <utility>

namespace tavri {

// The base class is initialised first, so the row count is taken from reading.spend before that
// vector is moved away.
SectorFiguresBand::SectorFiguresBand(Figures figures, int firstRow, std::vector<int> cols, Reading reading,
                                     std::vector<FigureRange> ranges)
    : FigureBand(firstRow, static_cast<int>(reading.spend.size()), std::move(cols)),
      figures_(figures),
      spend_(std::move(reading.spend)),
      shares_(std::move(reading.shares)),
      sectorAt_(std::move(reading.sectorAt)),
      facilityAt_(std::move(reading.facilityAt)),
      ranges_(std::move(ranges)) {}

// The shares the band reads count as its own: while the table shows them, the calculation
// writes its next ones into a block of its own.
size_t SectorFiguresBand::Bytes() const {
  // Shares are counted by the cells the band reads, not by the size of the block: 10 facilities in
  // 500 sectors count as 5000 floats.
  return spend_.capacity() * sizeof(float) + facilityAt_.size() * spend_.size() * sizeof(float) +
         (sectorAt_.capacity() + facilityAt_.capacity()) * sizeof(size_t) + ranges_.capacity() * sizeof(FigureRange) +
         Cols().capacity() * sizeof(int);
}

SectorFiguresBand::Builder::Builder(Figures figures, int firstRow, std::vector<float> spend,
                                    const std::vector<int>& cols, const Matrix1<float>& shares,
                                    const std::vector<size_t>& sectors, const std::vector<size_t>& facilities)
    : figures_(figures), firstRow_(firstRow) {
  for (int c : cols) {
    cols_.push_back(c);
    // With both figures a facility takes two adjoining columns: sales columns 5 and 7 become 5, 6,
    // 7, 8.
    if (figures_ == Figures::SalesAndShares) cols_.push_back(c + 1);
  }
  reading_.spend = std::move(spend);
  reading_.shares = shares.Lend();
  const size_t stride = shares.rows();
  reading_.sectorAt.reserve(sectors.size());
  // Read unchecked from here on, as the table's pass reads them.
  for (size_t j : sectors) {
    if (j < 1 || j > shares.cols()) throw RuntimeError(kErrSubscript);
    // Sectors are numbered from 1 and lie a stride apart: with a stride of 300, sector 3 starts at
    // 600, and facility 7 stands 6 further on.
    reading_.sectorAt.push_back((j - 1) * stride);
  }
  reading_.facilityAt.reserve(facilities.size());
  for (size_t f : facilities) {
    if (f < 1 || f > stride) throw RuntimeError(kErrSubscript);
    reading_.facilityAt.push_back(f - 1);
  }
  ranges_.resize(cols_.size());
  // Finite figures replace these starting values. The probe starts at 0, so a column left without
  // SetWeights would pass the infinities on to its range in Make.
  weights_.lo.assign(cols_.size(), std::numeric_limits<float>::infinity());
  weights_.hi.assign(cols_.size(), -std::numeric_limits<float>::infinity());
  weights_.probe.assign(cols_.size(), 0.0f);
}

std::shared_ptr<const FigureBand> SectorFiguresBand::Builder::Make() {
  const size_t per = figures_ == Figures::SalesAndShares ? 2 : 1;
  const size_t rows = reading_.spend.size();
  for (size_t k = 0; k < ranges_.size() && rows > 0; ++k) {
    FigureRange& range = ranges_[k];
    range = FigureRange{};
    if (std::isnan(weights_.probe[k])) {
      // A NaN or an infinity among them: the column is weighed again a figure at a time.
      for (size_t i = 0; i < rows; ++i) {
        // In a paired band k / 2 is the facility and an even k its sales: column 4 is the sales of
        // facility 2, column 5 its share. The choice must match Figure, or the range would not
        // cover the cells shown.
        const float share = Share(k / per, i);
        const bool sales = figures_ == Figures::Sales || (per == 2 && k % 2 == 0);
        range.Add(static_cast<double>(sales ? Sales(reading_.spend[i], share) : ShownShare(share)));
      }
    } else {
      range.Add(static_cast<double>(weights_.lo[k]));
      range.Add(static_cast<double>(weights_.hi[k]));
    }
  }
  return std::make_shared<SectorFiguresBand>(figures_, firstRow_, std::move(cols_), std::move(reading_),
                                             std::move(ranges_));
}

}  // namespace tavri
