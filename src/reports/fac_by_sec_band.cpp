#include "reports/fac_by_sec_band.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <algorithm>
#include <utility>

namespace tavri {

SectorFiguresBand::SectorFiguresBand(Figures figures, int firstRow, std::vector<int> cols, std::vector<float> spend,
                                     std::unique_ptr<float[]> shares, std::vector<FigureRange> ranges)
    : FigureBand(firstRow, static_cast<int>(spend.size()), std::move(cols)),
      figures_(figures),
      facilities_(figures == Figures::SalesAndShares ? Cols().size() / 2 : Cols().size()),
      spend_(std::move(spend)),
      shares_(std::move(shares)),
      shareCount_(facilities_ * spend_.size()),
      ranges_(std::move(ranges)) {}

size_t SectorFiguresBand::Bytes() const {
  return spend_.capacity() * sizeof(float) + shareCount_ * sizeof(float) + ranges_.capacity() * sizeof(FigureRange) +
         Cols().capacity() * sizeof(int);
}

SectorFiguresBand::Builder::Builder(Figures figures, int firstRow, std::vector<float> spend,
                                    const std::vector<int>& cols)
    : figures_(figures), firstRow_(firstRow), facilities_(cols.size()), spend_(std::move(spend)) {
  for (int c : cols) {
    cols_.push_back(c);
    if (figures_ == Figures::SalesAndShares) cols_.push_back(c + 1);
  }
  shares_ = std::make_unique_for_overwrite<float[]>(cols.size() * spend_.size());
  ranges_.resize(cols_.size());
  weights_ = NewWeights();
}

SectorFiguresBand::Builder::Weights SectorFiguresBand::Builder::NewWeights() const {
  Weights w;
  w.lo.assign(cols_.size(), std::numeric_limits<float>::infinity());
  w.hi.assign(cols_.size(), -std::numeric_limits<float>::infinity());
  w.probe.assign(cols_.size(), 0.0f);
  return w;
}

void SectorFiguresBand::Builder::Weigh(size_t i, Weights& into) const {
  const size_t n = facilities_;
  const float* row = shares_.get() + i * n;
  const float sp = spend_[i];
  float* lo = into.lo.data();
  float* hi = into.hi.data();
  float* probe = into.probe.data();
  auto weigh = [&](size_t k, float v) {
    lo[k] = v < lo[k] ? v : lo[k];
    hi[k] = v > hi[k] ? v : hi[k];
    probe[k] += v * 0.0f;
  };
  switch (figures_) {
    case Figures::Shares:
      for (size_t o = 0; o < n; ++o) weigh(o, ShownShare(row[o]));
      break;
    case Figures::Sales:
      for (size_t o = 0; o < n; ++o) weigh(o, Sales(sp, row[o]));
      break;
    case Figures::SalesAndShares:
      for (size_t o = 0; o < n; ++o) {
        weigh(2 * o, Sales(sp, row[o]));
        weigh(2 * o + 1, ShownShare(row[o]));
      }
      break;
  }
}

void SectorFiguresBand::Builder::Merge(const Weights& from) {
  for (size_t k = 0; k < cols_.size(); ++k) {
    weights_.lo[k] = std::min(weights_.lo[k], from.lo[k]);
    weights_.hi[k] = std::max(weights_.hi[k], from.hi[k]);
    weights_.probe[k] += from.probe[k];
  }
}

std::shared_ptr<const FigureBand> SectorFiguresBand::Builder::Make() {
  const size_t per = figures_ == Figures::SalesAndShares ? 2 : 1;
  const size_t rows = spend_.size();
  for (size_t k = 0; k < ranges_.size() && rows > 0; ++k) {
    FigureRange& range = ranges_[k];
    range = FigureRange{};
    if (std::isnan(weights_.probe[k])) {
      // A NaN or an infinity among them: the column is weighed again a figure at a time.
      for (size_t i = 0; i < rows; ++i) {
        const float share = shares_[i * facilities_ + k / per];
        const bool sales = figures_ == Figures::Sales || (per == 2 && k % 2 == 0);
        range.Add(static_cast<double>(sales ? Sales(spend_[i], share) : ShownShare(share)));
      }
    } else {
      range.Add(static_cast<double>(weights_.lo[k]));
      range.Add(static_cast<double>(weights_.hi[k]));
    }
  }
  return std::make_shared<SectorFiguresBand>(figures_, firstRow_, std::move(cols_), std::move(spend_),
                                             std::move(shares_), std::move(ranges_));
}

}  // namespace tavri
