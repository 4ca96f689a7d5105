// How the market pass and the re-share split their work over the pool: sectors in a few chunks a
// worker, and the walks that sum the facilities' volumes in chunks of whole cache lines of
// floats, so that two chunks never share one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "model/model.h"

namespace tavri::market_chunks {

inline constexpr size_t kChunksPerWorker = 4;
inline constexpr size_t kFacilityAlign = 16;

// 1 for an open facility, 0 for a closed one, 0-based.
inline std::vector<float> OpenWeights(const Model& m, size_t facilities) {
  std::vector<float> open(facilities);
  for (size_t k = 0; k < facilities; ++k) open[k] = m.ClosedFlag[k + 1] ? 0.0f : 1.0f;
  return open;
}

// columns(s0, s1) for sectors [s0, s1) (0-based), the sectors split over the pool.
template <class Columns>
void RunSectorChunks(WorkerPool& pool, size_t workers, size_t sectors, const Columns& columns) {
  const size_t sectorChunks = std::min(sectors, workers * kChunksPerWorker);
  const size_t sectorChunk = (sectors + sectorChunks - 1) / sectorChunks;
  pool.Run(sectorChunks, [&](size_t chunk) {
    const size_t s0 = chunk * sectorChunk;
    columns(s0, std::min(sectors, s0 + sectorChunk));
  });
}

// The facilities in chunks of whole cache lines: chunk(from, n) for facilities [from, from + n).
template <class Chunk>
void RunFacilityChunks(WorkerPool& pool, size_t workers, size_t facilities, const Chunk& chunk) {
  size_t chunkSize = (facilities + workers - 1) / workers;
  chunkSize = (chunkSize + kFacilityAlign - 1) / kFacilityAlign * kFacilityAlign;
  const size_t chunks = (facilities + chunkSize - 1) / chunkSize;
  pool.Run(chunks, [&](size_t k) {
    const size_t from = k * chunkSize;
    chunk(from, std::min(facilities, from + chunkSize) - from);
  });
}

// What a sector gives its facilities: a share of the sector (pull x shareFactor) when share is
// set, sales (pull x salesFactor) when sells is set; zeros otherwise.
struct SectorParts {
  double shareFactor = 0, salesFactor = 0;
  bool share = false, sells = false;
};

// Shares, sales and every facility's volume in one walk: the facilities split over the pool, each
// chunk walking the sectors in index order and adding each sale to its facility's volume as it is
// stored: the sum of the stored sales in sector order, without reading them back.
// open: 1 for an open facility, 0 for a closed one (whose shares and sales are 0), 0-based; parts
// per sector, 0-based; volume 0-based.
void SharesSalesAndVolumes(CalcState& c, WorkerPool& pool, size_t workers, const float* open,
                           const std::vector<SectorParts>& parts, size_t facilities, float* volume);

}  // namespace tavri::market_chunks
