// The sector cells of the facility-by-sector tables as a figure band: the shares of the chosen
// open facilities in the chosen sectors, copied as the table's pass reads them, and the sales or
// shares the cells show worked out from them when a cell is read.
//
// Design note: the copy is the table's own, so the table shows the calculation it was written
// from, whatever calculates afterwards, until it is written again; and a cell shows the very
// float arithmetic the table would have written into it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "base/figure_band.h"

namespace tavri {

class SectorFiguresBand final : public FigureBand {
 public:
  // Which figures a facility's sector cells show: its share, its sales, or both side by side.
  enum class Figures { Shares, Sales, SalesAndShares };

  // A share below half a hundredth shows as 0.
  static float ShownShare(float share) { return share < 0.005f ? 0.0f : share; }
  static float Sales(float spend, float share) { return spend * share / 100.0f; }

  class Builder;

  double Figure(size_t k, size_t i) const override {
    const size_t per = figures_ == Figures::SalesAndShares ? 2 : 1;
    const float share = shares_[i * facilities_ + k / per];
    const bool sales = figures_ == Figures::Sales || (per == 2 && k % 2 == 0);
    return sales ? Sales(spend_[i], share) : ShownShare(share);
  }
  FigureRange Range(size_t k) const override { return ranges_[k]; }
  size_t Bytes() const override;

  SectorFiguresBand(Figures figures, int firstRow, std::vector<int> cols, std::vector<float> spend,
                    std::unique_ptr<float[]> shares, std::vector<FigureRange> ranges);

 private:
  Figures figures_;
  size_t facilities_;
  std::vector<float> spend_;
  // Open facility o's share in sector i at [i * facilities + o], as the shares lie.
  std::unique_ptr<float[]> shares_;
  size_t shareCount_;
  std::vector<FigureRange> ranges_;
};

// Gathers a band as the table's pass visits each open facility's sector cells.
class SectorFiguresBand::Builder {
 public:
  // `spend` is each chosen sector's population times its spending (the sales' factor); `cols`
  // the sheet column of each open facility, ascending (with SalesAndShares, its sales column:
  // the share stands right of it).
  Builder(Figures figures, int firstRow, std::vector<float> spend, const std::vector<int>& cols);
  // Open facility o (from 0, in the order of `cols`) has `share` in sector i.
  void Put(size_t o, size_t i, float share) { shares_[i * facilities_ + o] = share; }
  // Where the figures of each band column lie, gathered branch-free: the least and the greatest,
  // and a sum that is NaN once a figure is NaN or infinite (each figure times zero). Sectors
  // weighed on several threads each weigh into their own, merged afterwards.
  struct Weights {
    std::vector<float> lo;
    std::vector<float> hi;
    std::vector<float> probe;
  };
  Weights NewWeights() const;
  // Sector i's shares are all in: its figures are weighed while they are at hand.
  void Weigh(size_t i, Weights& into) const;
  void Merge(const Weights& from);
  void EndRow(size_t i) { Weigh(i, weights_); }
  std::shared_ptr<const FigureBand> Make();

 private:
  Figures figures_;
  int firstRow_;
  size_t facilities_;
  std::vector<float> spend_;
  std::vector<int> cols_;
  // Every share is put before the band is made: the room is not cleared first.
  std::unique_ptr<float[]> shares_;
  std::vector<FigureRange> ranges_;
  Weights weights_;
};

}  // namespace tavri
