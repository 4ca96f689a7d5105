// The sector cells of the facility-by-sector tables as a figure band: the shares of the chosen
// open facilities in the chosen sectors, read from the calculation's block of shares, and the
// sales or shares the cells show worked out from them when a cell is read.
//
// Design note: the band holds the block the calculation lent it (Matrix1::Lend), not a copy:
// the next calculation writes a block of its own, so the table shows the calculation it was
// written from, whatever calculates afterwards, until it is written again; and a cell shows the
// very float arithmetic the table would have written into it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "base/arrays.h"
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
    const float share = shares_[sectorAt_[i] + facilityAt_[k / per]];
    const bool sales = figures_ == Figures::Sales || (per == 2 && k % 2 == 0);
    return sales ? Sales(spend_[i], share) : ShownShare(share);
  }
  FigureRange Range(size_t k) const override { return ranges_[k]; }
  size_t Bytes() const override;

  struct Reading {
    std::vector<float> spend;
    std::shared_ptr<const float[]> shares;
    std::vector<size_t> sectorAt;
    std::vector<size_t> facilityAt;
  };
  SectorFiguresBand(Figures figures, int firstRow, std::vector<int> cols, Reading reading,
                    std::vector<FigureRange> ranges);

 private:
  Figures figures_;
  std::vector<float> spend_;
  // Open facility o's share in sector i at [sectorAt[i] + facilityAt[o]] of the lent block.
  std::shared_ptr<const float[]> shares_;
  std::vector<size_t> sectorAt_;
  std::vector<size_t> facilityAt_;
  std::vector<FigureRange> ranges_;
};

// Gathers a band as the table's pass visits each open facility's sector cells.
class SectorFiguresBand::Builder {
 public:
  // `spend` is each chosen sector's population times its spending (the sales' factor); `cols`
  // the sheet column of each open facility, ascending (with SalesAndShares, its sales column:
  // the share stands right of it); `sectors` the model index of each chosen sector and
  // `facilities` that of each open facility, in the order of `cols`.
  Builder(Figures figures, int firstRow, std::vector<float> spend, const std::vector<int>& cols,
          const Matrix1<float>& shares, const std::vector<size_t>& sectors, const std::vector<size_t>& facilities);
  // Open facility o's (from 0, in the order of `cols`) share in sector i.
  float Share(size_t o, size_t i) const { return reading_.shares[reading_.sectorAt[i] + reading_.facilityAt[o]]; }
  // Band column k's figures weighed whole by the table's pass: the least and the greatest, and a
  // sum that is NaN once a figure is NaN or infinite (each figure times zero). A column whose
  // sum is NaN is weighed again a figure at a time when the band is made.
  void SetWeights(size_t k, float lo, float hi, float probe) {
    weights_.lo[k] = lo;
    weights_.hi[k] = hi;
    weights_.probe[k] = probe;
  }
  std::shared_ptr<const FigureBand> Make();

 private:
  Figures figures_;
  int firstRow_;
  std::vector<int> cols_;
  Reading reading_;
  std::vector<FigureRange> ranges_;
  struct {
    std::vector<float> lo;
    std::vector<float> hi;
    std::vector<float> probe;
  } weights_;
};

}  // namespace tavri
