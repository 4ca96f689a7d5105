#include "calc/distance_matrix.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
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
#include "calc/route_ends.h"
#include "calc/sister_pairs.h"
#include "model/model.h"

namespace tavri {

namespace {

// At least this many routes per block, so that handing a block out costs little against it;
// straight lines cost a hundredth of a walked route, so their blocks are larger.
constexpr size_t kRoutesPerBlock = 65536;
constexpr size_t kStraightRoutesPerBlock = size_t{1} << 22;
// At least this many facilities per block: a tile's set-up is shared by the block's facilities.
constexpr size_t kFacilitiesPerBlock = 128;
// Chunks of tiles per worker in a block: enough to even out routes of unequal cost and a worker
// the system holds back for a while.
constexpr size_t kChunksPerWorker = 16;

// Positions in working units, one array per coordinate so the straight-line loop runs over them.
struct Positions {
  std::vector<double> x, y;
};

// Sectors in an order in which each tile (a run of at most RouteMeter::kTile) lies close
// together: the box of a run is split at the median of its longer side until a run fits a tile.
// Sectors whose position is not finite come last, in tiles of their own. The order changes only
// how fast the routes are measured, never their lengths.
struct Tiles {
  std::vector<uint32_t> order;  // sector indices from 0
  std::vector<size_t> start;    // tile t is order[start[t] .. start[t + 1])
  std::vector<double> x, y;     // positions in that order
};

void SplitTiles(const Positions& sec, uint32_t* first, uint32_t* last, std::vector<size_t>& start, uint32_t* base) {
  const auto n = static_cast<size_t>(last - first);
  if (n <= RouteMeter::kTile) {
    start.push_back(static_cast<size_t>(first - base));
    return;
  }
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (const uint32_t* i = first; i != last; ++i) {
    x0 = std::min(x0, sec.x[*i]);
    x1 = std::max(x1, sec.x[*i]);
    y0 = std::min(y0, sec.y[*i]);
    y1 = std::max(y1, sec.y[*i]);
  }
  const std::vector<double>& along = x1 - x0 >= y1 - y0 ? sec.x : sec.y;
  // Whole tiles on the left, so that every tile but the last is full.
  uint32_t* mid = first + (n / RouteMeter::kTile + 1) / 2 * RouteMeter::kTile;
  std::nth_element(first, mid, last,
                   [&](uint32_t a, uint32_t b) { return along[a] < along[b] || (along[a] == along[b] && a < b); });
  SplitTiles(sec, first, mid, start, base);
  SplitTiles(sec, mid, last, start, base);
}

// spatial false keeps the sectors in entry order, for matrices of straight lines only, where
// nothing is gained by ordering them.
Tiles MakeTiles(const Positions& sec, bool spatial) {
  Tiles tiles;
  const size_t n = sec.x.size();
  if (!spatial) {
    tiles.order.resize(n);
    for (size_t s = 0; s < n; ++s) tiles.order[s] = static_cast<uint32_t>(s);
    for (size_t k = 0; k < n; k += RouteMeter::kTile) tiles.start.push_back(k);
    tiles.start.push_back(n);
    tiles.x = sec.x;
    tiles.y = sec.y;
    return tiles;
  }
  std::vector<uint32_t> odd;
  for (size_t s = 0; s < n; ++s) {
    (std::isfinite(sec.x[s]) && std::isfinite(sec.y[s]) ? tiles.order : odd).push_back(static_cast<uint32_t>(s));
  }
  const size_t finite = tiles.order.size();
  if (finite > 0) SplitTiles(sec, tiles.order.data(), tiles.order.data() + finite, tiles.start, tiles.order.data());
  for (size_t k = 0; k < odd.size(); k += RouteMeter::kTile) tiles.start.push_back(finite + k);
  tiles.order.insert(tiles.order.end(), odd.begin(), odd.end());
  tiles.start.push_back(n);
  tiles.x.resize(n);
  tiles.y.resize(n);
  for (size_t k = 0; k < n; ++k) {
    tiles.x[k] = sec.x[tiles.order[k]];
    tiles.y[k] = sec.y[tiles.order[k]];
  }
  return tiles;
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
  const RouteMeter meter(m, c.DataBounds, std::span<const BarrierMilesRec>(c.BarrierMiles.raw(), barrierCount), notices,
                         pool.Path());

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

  const VectorPath path = pool.Path();
  float* const matrix = c.DistanceMatrix.raw();
  const size_t stride = c.DistanceMatrix.rows();
  const bool anyWalk = !std::all_of(straight.begin(), straight.end(), [](uint8_t v) { return v != 0; });
  const size_t routesPerBlock = anyWalk ? kRoutesPerBlock : kStraightRoutesPerBlock;
  const size_t blockSize = std::min(facilities, std::max(kFacilitiesPerBlock, routesPerBlock / sectors));
  const Tiles tiles = MakeTiles(sec, anyWalk);
  const size_t tileCount = tiles.start.size() - 1;
  const size_t chunks = std::min(tileCount, static_cast<size_t>(pool.Workers()) * kChunksPerWorker);
  const size_t chunkSize = (tileCount + chunks - 1) / chunks;

  // A scratch for each thread at work, kept over the blocks: no more are made than run at once.
  std::mutex scratchMutex;
  std::vector<std::unique_ptr<RouteMeter::Scratch>> scratches;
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
      std::unique_ptr<RouteMeter::Scratch> taken;
      {
        std::lock_guard<std::mutex> lock(scratchMutex);
        if (!scratches.empty()) {
          taken = std::move(scratches.back());
          scratches.pop_back();
        }
      }
      if (!taken) taken = std::make_unique<RouteMeter::Scratch>();
      RouteMeter::Scratch& scratch = *taken;
      float* rows[RouteMeter::kTile];
      const size_t end = std::min(tileCount, (chunk + 1) * chunkSize);
      for (size_t t = chunk * chunkSize; t < end; ++t) {
        const size_t from = tiles.start[t], size = tiles.start[t + 1] - from;
        for (size_t j = 0; j < size; ++j) rows[j] = matrix + size_t{tiles.order[from + j]} * stride + first;
        if (allStraight) {
          for (size_t j = 0; j < size; ++j) {
            route::StraightLengths(path, fac.x.data() + first, fac.y.data() + first, tiles.x[from + j],
                                   tiles.y[from + j], count, rows[j]);
          }
          continue;
        }
        meter.MeasureTile(fac.x.data() + first, fac.y.data() + first, static_cast<int>(first + 1), count,
                          tiles.x.data() + from, tiles.y.data() + from, size, rows, scratch, tables);
      }
      std::lock_guard<std::mutex> lock(scratchMutex);
      scratches.push_back(std::move(taken));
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
