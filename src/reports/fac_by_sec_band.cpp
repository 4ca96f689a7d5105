#include "reports/fac_by_sec_band.h"

#include <utility>

namespace tavri {

SectorFiguresBand::SectorFiguresBand(Figures figures, int firstRow, std::vector<int> cols, std::vector<float> spend,
                                     std::vector<float> shares, std::vector<FigureRange> ranges)
    : FigureBand(firstRow, static_cast<int>(spend.size()), std::move(cols)),
      figures_(figures),
      facilities_(figures == Figures::SalesAndShares ? Cols().size() / 2 : Cols().size()),
      spend_(std::move(spend)),
      shares_(std::move(shares)),
      ranges_(std::move(ranges)) {}

size_t SectorFiguresBand::Bytes() const {
  return spend_.capacity() * sizeof(float) + shares_.capacity() * sizeof(float) +
         ranges_.capacity() * sizeof(FigureRange) + Cols().capacity() * sizeof(int);
}

SectorFiguresBand::Builder::Builder(Figures figures, int firstRow, std::vector<float> spend,
                                    const std::vector<int>& cols)
    : figures_(figures), firstRow_(firstRow), facilities_(cols.size()), spend_(std::move(spend)) {
  for (int c : cols) {
    cols_.push_back(c);
    if (figures_ == Figures::SalesAndShares) cols_.push_back(c + 1);
  }
  shares_.resize(cols.size() * spend_.size());
  ranges_.resize(cols_.size());
}

std::shared_ptr<const FigureBand> SectorFiguresBand::Builder::Make() {
  return std::make_shared<SectorFiguresBand>(figures_, firstRow_, std::move(cols_), std::move(spend_),
                                             std::move(shares_), std::move(ranges_));
}

}  // namespace tavri
