#include "calc/distance_matrix.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/ui.h"
#include "base/worker_pool.h"
#include "calc/barrier_miles.h"
#include "calc/barrier_route.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "calc/sister_pairs.h"
#include "model/model.h"

namespace tavri {

namespace {

// At least this many routes per block, so that handing a block out costs little against it;
// straight lines cost a hundredth of a walked route, so their blocks are larger.
constexpr size_t kRoutesPerBlock = 65536;
constexpr size_t kStraightRoutesPerBlock = size_t{1} << 22;
constexpr size_t kFacilitiesPerBlock = 64;
// Sector chunks per worker in a block: enough to even out routes of unequal cost and a worker
// the system holds back for a while.
constexpr size_t kChunksPerWorker = 16;

// Positions in working units, one array per coordinate so the straight-line loop runs over them.
struct Positions {
  std::vector<double> x, y;
};

// The straight route: what RouteMeter::Measure gives with no barrier and no bar to pay.
void StraightColumn(const double* fx, const double* fy, double sx, double sy, size_t n, float* out) {
  for (size_t k = 0; k < n; ++k) {
    double dx = sx - fx[k];
    double dy = sy - fy[k];
    out[k] = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  }
}

}  // namespace

Notices CalcDistances(Model& m, CalcState& c, Progress& progress, WorkerPool& pool) {
  Notices notices;
  const size_t facilities = FacilitiesInUse(m);
  const size_t sectors = SectorsInUse(m);
  if (facilities < 1 || sectors < 1) {
    notices.push_back(Notice(kDistancesRefusal));
    return notices;
  }
  if (c.DistanceMatrix.rows() < facilities || c.DistanceMatrix.cols() < sectors) throw RuntimeError(kErrSubscript);

  c.DataBounds = GetModelBounds(m);
  if (SisterPairsInUse(m) > 0) {
    Notices bars = BuildSisBarriers(m, c);
    notices.insert(notices.end(), bars.begin(), bars.end());
  }
  progress.SetStatus(kCalculatingDistance);
  const WorkFrame frame = WorkFrameOf(m.Header, c.DataBounds);
  if (BarriersInUse(m) > 0) c.BarrierMiles = ConvertBarriers(m, frame, notices);

  const size_t barrierCount = std::min(BarriersInUse(m), c.BarrierMiles.size());
  const RouteMeter meter(m, c.DataBounds, std::span<const BarrierMilesRec>(c.BarrierMiles.raw(), barrierCount),
                         notices);

  // Each position is converted once; the routes then read the converted values.
  Positions fac, sec;
  fac.x.resize(facilities);
  fac.y.resize(facilities);
  std::vector<uint8_t> straight(facilities);
  for (size_t f = 1; f <= facilities; ++f) {
    RouteMeter::Position p = meter.Convert(m.Facilities[f].X, m.Facilities[f].Y, notices);
    fac.x[f - 1] = p.x;
    fac.y[f - 1] = p.y;
    straight[f - 1] = meter.Straight(static_cast<int>(f));
  }
  sec.x.resize(sectors);
  sec.y.resize(sectors);
  for (size_t s = 1; s <= sectors; ++s) {
    RouteMeter::Position p = meter.Convert(m.Sectors[s].X, m.Sectors[s].Y, notices);
    sec.x[s - 1] = p.x;
    sec.y[s - 1] = p.y;
  }

  float* const matrix = c.DistanceMatrix.raw();
  const size_t stride = c.DistanceMatrix.rows();
  const bool anyWalk = !std::all_of(straight.begin(), straight.end(), [](uint8_t v) { return v != 0; });
  const size_t routesPerBlock = anyWalk ? kRoutesPerBlock : kStraightRoutesPerBlock;
  const size_t blockSize = std::min(facilities, std::max(kFacilitiesPerBlock, routesPerBlock / sectors));
  const size_t chunks = std::min(sectors, static_cast<size_t>(pool.Workers()) * kChunksPerWorker);
  const size_t chunkSize = (sectors + chunks - 1) / chunks;

  // One scratch per chunk, kept over the blocks: a chunk runs on one thread at a time.
  std::vector<RouteMeter::Scratch> scratches(chunks);
  RouteMeter::Block block;
  for (size_t first = 0; first < facilities; first += blockSize) {
    const size_t count = std::min(blockSize, facilities - first);
    const bool allStraight =
        std::all_of(straight.begin() + first, straight.begin() + first + count, [](uint8_t v) { return v != 0; });
    // The block's crosspoint tables, filled by every worker before its routes are measured.
    const size_t crosspoints = allStraight ? 0 : meter.SizeBlock(count, block);
    if (crosspoints > 0) {
      const size_t parts = std::min(crosspoints, static_cast<size_t>(pool.Workers()) * 4);
      const size_t part = (crosspoints + parts - 1) / parts;
      pool.Run(parts, [&](size_t k) {
        meter.FillBlock(fac.x.data() + first, fac.y.data() + first, k * part, std::min(crosspoints, (k + 1) * part),
                        block);
      });
      pool.Run(parts, [&](size_t k) {
        meter.FillRests(fac.x.data() + first, fac.y.data() + first, k * part, std::min(crosspoints, (k + 1) * part),
                        block);
      });
    }
    const RouteMeter::Block* tables = crosspoints > 0 ? &block : nullptr;
    pool.Run(chunks, [&](size_t chunk) {
      RouteMeter::Scratch& scratch = scratches[chunk];
      const size_t end = std::min(sectors, (chunk + 1) * chunkSize);
      for (size_t s = chunk * chunkSize; s < end; ++s) {
        float* out = matrix + s * stride + first;
        if (allStraight) {
          StraightColumn(fac.x.data() + first, fac.y.data() + first, sec.x[s], sec.y[s], count, out);
          continue;
        }
        meter.MeasureBlock(fac.x.data() + first, fac.y.data() + first, static_cast<int>(first + 1), count,
                           RouteMeter::Position{sec.x[s], sec.y[s]}, out, scratch, tables);
      }
    });
    progress.SetStatus(std::string(kCalculatingDistance) + "\n" + std::to_string(first + count) + " : " +
                       std::to_string(facilities));
    progress.Yield();
  }

  progress.SetStatus("");
  progress.Yield();
  c.DistancesCalculated = true;
  c.PullCalculated = false;
  c.MarketCalculated = false;
  return notices;
}

}  // namespace tavri
