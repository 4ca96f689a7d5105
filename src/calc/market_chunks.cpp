/*
 * Turns the stored pulls into shares, sales and facility volumes in one pass. Each chunk owns a
 * band of facilities and walks the sectors in index order, so a volume is added up in the same
 * order however the bands are split. The pull and sales tables must already have their size when
 * the pass starts.
 */
#include "calc/market_chunks.h"

#include "calc/pull_kernel.h"

namespace tavri::market_chunks {

namespace {

__attribute__((always_inline)) inline void PartColumnOf(const float* __restrict pull, const float* __restrict open,
                                                        double factor, size_t n, float* __restrict out) {
  for (size_t k = 0; k < n; ++k) {
    const float v = pull::PartOf(pull[k], factor);
    // Choosing 0 instead of multiplying by the weight gives a closed facility a plain zero even
    // where the product is infinite or no number.
    out[k] = open[k] != 0.0f ? v : 0.0f;
  }
}

__attribute__((always_inline)) inline void PartColumnAddOf(const float* __restrict pull, const float* __restrict open,
                                                           double factor, size_t n, float* __restrict out,
                                                           float* __restrict sums) {
  for (size_t k = 0; k < n; ++k) {
    const float v = pull::PartOf(pull[k], factor);
    const float stored = open[k] != 0.0f ? v : 0.0f;
    // The sum takes the float that goes into the table, not a wider product, so the volume matches
    // the stored sales.
    out[k] = stored;
    sums[k] += stored;
  }
}

}  // namespace

void SharesSalesAndVolumes(CalcState& c, WorkerPool& pool, size_t workers, const float* open,
                           const std::vector<SectorParts>& parts, size_t facilities, float* volume) {
  const size_t pullStride = c.PullMatrix.rows(), shareStride = c.ShareMatrix.rows(), salesStride = c.SalesMatrix.rows();
  const size_t sectors = parts.size();
  // Every share of the pass is written: a table that holds the last ones keeps them.
  c.ShareMatrix.TakeForOverwrite(facilities, sectors);
  RunFacilityChunks(pool, workers, facilities, [&](size_t from, size_t n) {
    std::vector<float> sums(n, 0.0f);
    for (size_t s = 0; s < sectors; ++s) {
      const SectorParts& part = parts[s];
      // Each sector is one contiguous column, so a chunk touches only rows from to from + n of it.
      const float* pull = c.PullMatrix.raw() + s * pullStride + from;
      float* share = c.ShareMatrix.raw() + s * shareStride + from;
      float* sales = c.SalesMatrix.raw() + s * salesStride + from;
      if (part.share) {
        OnPath<PartColumnOf>(pool.Path(), pull, open + from, part.shareFactor, n, share);
      } else {
        // A kept table still holds the last pass's shares, so a sector without any must be
        // cleared.
        std::fill(share, share + n, 0.0f);
      }
      // A sector without sales adds zeros, which leave every sum as it is.
      if (part.sells) {
        OnPath<PartColumnAddOf>(pool.Path(), pull, open + from, part.salesFactor, n, sales, sums.data());
      } else {
        std::fill(sales, sales + n, 0.0f);
      }
    }
    // Replaces the old volumes; chunks cover separate ranges, so no lock is needed.
    std::copy(sums.begin(), sums.end(), volume + from);
  });
}

}  // namespace tavri::market_chunks
