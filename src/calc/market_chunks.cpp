#include "calc/market_chunks.h"

namespace tavri::market_chunks {

namespace {

__attribute__((always_inline)) inline void AddColumnOf(const float* __restrict sales, size_t n,
                                                       float* __restrict sums) {
  for (size_t k = 0; k < n; ++k) sums[k] += sales[k];
}

}  // namespace

void SumFacilityVolumes(const CalcState& c, WorkerPool& pool, size_t workers, size_t facilities, size_t sectors,
                        float* volume) {
  const size_t salesStride = c.SalesMatrix.rows();
  RunFacilityChunks(pool, workers, facilities, [&](size_t from, size_t n) {
    // Summed apart and stored once, so that neighbouring chunks never write one cache line together.
    std::vector<float> sums(n, 0.0f);
    for (size_t s = 0; s < sectors; ++s) {
      OnPath<AddColumnOf>(pool.Path(), c.SalesMatrix.raw() + s * salesStride + from, n, sums.data());
    }
    std::copy(sums.begin(), sums.end(), volume + from);
  });
}

void SumFacilityVolumes(CalcState& c, WorkerPool& pool, size_t workers, size_t facilities, size_t sectors) {
  SumFacilityVolumes(c, pool, workers, facilities, sectors, c.FacilityVolume.raw());
}

}  // namespace tavri::market_chunks
