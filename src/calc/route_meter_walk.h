// What RouteMeter keeps for its routes (barriers, sister bars, crosspoints, the pieces' boxes and
// their bounds) and its walk, which reads those and a block's tables. Internal to calc/.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/barrier_route.h"
#include "calc/route_bounds.h"
#include "calc/route_walk.h"

namespace tavri {

struct RouteMeter::Data {
  VectorPath path = VectorPath::Baseline;
  WorkFrame frame;
  std::vector<BarrierMilesRec> recs;
  route::BarrierSet set;
  std::vector<route::SisterBar> bars;
  // The bars facility f pays for, in pair order: bars[order[first[f]] .. order[first[f + 1] - 1]].
  std::vector<uint32_t> first;
  std::vector<uint32_t> order;
  std::vector<int32_t> keys;
  // Every barrier's crosspoints in one list: barrier i's are [crossFirst[i], crossFirst[i + 1]).
  std::vector<uint32_t> crossFirst;
  uint64_t plainBars = 0;            // the barriers below 64 without crosspoints, as bits
  std::vector<uint32_t> crossOwner;  // the barrier of each crosspoint
  std::vector<double> crossX, crossY;
  // Distance between every two crosspoints [a * count + b]; empty when there are too many.
  std::vector<double> crossPair;
  // Each barrier in kPieces pieces along its length, and round piece q (= i * kPieces + p) a box
  // that the crossings of the piece computed on routes nearly always fall in (boxed[q] 0 when
  // its box is not finite); the bounds of each barrier c over that box ([q * n + c]). Empty
  // when there are too many barriers.
  std::vector<double> boxX0, boxX1, boxY0, boxY1;
  std::vector<uint8_t> boxed;
  std::vector<double>
      pieceScale;  // route::kPieces over the squared length: a point's piece is near its projection times this
  // The same for the vector loops: per barrier its end 1, its end-to-end difference and
  // pieceScale ([i * 5 + ..]); per box its bounds x0, x1, y0, y1 ([q * 4 + ..]), NaN when not boxed.
  std::vector<double> pieceLines, pieceBoxes;
  route::BoxBounds boxBounds;
};

namespace route {

// Above these sizes the tables cost more memory than they save time.
constexpr size_t kMaxCrossPairs = size_t{512} * 512;
constexpr size_t kMaxBoxedBarriers = 128;
constexpr size_t kPieces = 4;
constexpr size_t kMaxBlockBytes = size_t{4} << 20;

// The multiplier the rest of a route carries after crossing barrier b towards the facility.
inline float SideWeight(const BarrierMilesRec& b, Pt fac) {
  if (!(b.Weight1 > route::kWeightedBarrier)) return 1;
  double vFac = route::SideValue(b.X1, b.Y1, b.X2, b.Y2, fac.x, fac.y);
  double vSide = route::SideValue(b.X1, b.Y1, b.X2, b.Y2, b.SideX, b.SideY);
  return (vFac > 0 && vSide > 0) || (vFac < 0 && vSide < 0) ? b.Weight1 : b.Weight2;
}

}  // namespace route

// Takes the block's rest of a route as soon as the route stands on a crosspoint whose rest
// crossed none of the barriers this route has crossed.
struct RouteMeter::TakeRest {
  const Block* block;
  size_t k;
  uint64_t crossed = 0;
  long taken = -1;  // the rest taken, as its place in the block's tables

  void Crossed(size_t i) {
    if (i < 64) crossed |= uint64_t{1} << i;
  }
  void Leg(double) {}
  bool Moved(route::WalkState& st, long atCross) {
    if (atCross < 0 || block == nullptr || block->rests.empty()) return false;
    const size_t at = k * block->crosspoints + static_cast<size_t>(atCross);
    const route::Rest& rest = block->rests[at];
    if (rest.count > route::kRestLegs || (rest.crossed & crossed) != 0) return false;
    const double* more = block->restMore.data() + at * route::kRestMore;
    for (int32_t j = 0; j < rest.count; ++j) {
      st.r = static_cast<float>(st.r + (j < route::kRestSummed ? rest.legs[j] : more[j - route::kRestSummed]));
    }
    taken = static_cast<long>(at);
    return true;
  }
};

// The walk of Walk, step for step, for the routes of a block. Where it stands decides what it can
// reuse: at the sector the first scan's marks and the sector's crosspoint distances; at a
// crosspoint the block's marks and distances; anywhere else it computes them. The sink hears of
// each crossing and weighted leg, and may end the walk when it has moved.
struct RouteMeter::Walker {
  static bool InBox(const Data& d, size_t q, route::Pt p) {
    // All five tests at once: a guess that misses is rare, a branch per test costs more.
    return (d.boxed[q] != 0) & (p.x >= d.boxX0[q]) & (p.x <= d.boxX1[q]) & (p.y >= d.boxY0[q]) & (p.y <= d.boxY1[q]);
  }
  // The box of a piece of barrier i that holds p, -1 for none.
  static long PieceBox(const Data& d, size_t i, route::Pt p) {
    if (d.boxed.empty()) return -1;
    const BarrierMilesRec& b = d.recs[i];
    const double ex = double{b.X2} - b.X1, ey = double{b.Y2} - b.Y1;
    const double at = std::clamp(((p.x - b.X1) * ex + (p.y - b.Y1) * ey) * d.pieceScale[i], 0.0, route::kPieces - 1.0);
    const size_t first = i * route::kPieces;
    const size_t guess = first + (std::isfinite(at) ? static_cast<size_t>(at) : 0);
    if (InBox(d, guess, p)) return static_cast<long>(guess);
    for (size_t q = first; q < first + route::kPieces; ++q) {
      if (q != guess && InBox(d, q, p)) return static_cast<long>(q);
    }
    return -1;
  }

  template <class Sink>
  __attribute__((always_inline)) static inline void Run(const Data& d, const Block* block, const uint64_t* firstBits,
                                                        size_t k, size_t slot, route::Pt secW, route::Pt facW,
                                                        Scratch& scratch, route::FilteredScan& rest,
                                                        route::WalkState& state, bool atSector, long atCross,
                                                        Sink& sink, long firstFound = -1,
                                                        route::Crossing firstAt = {}) {
    const route::BarrierSet& set = d.set;
    const size_t words = (set.n + 63) / 64;
    const size_t cps = d.crossX.size();
    const double* crossX = d.crossX.data();
    const double* crossY = d.crossY.data();
    const uint32_t* crossed = scratch.crossed.data();
    const uint32_t route = scratch.route;
    long atBar = -1;  // the barrier whose crossing the walk stands on
    // The state is kept here, in registers, and handed back as the walk ends.
    route::WalkState st = state;
    for (;;) {
      const float dqx = route::Diff(facW.x, st.p.x);
      const float dqy = route::Diff(facW.y, st.p.y);
      route::Crossing at;
      long found;
      long piece;
      if (atSector && firstFound >= 0) {
        // The first scan, made for the whole tile.
        found = firstFound;
        at = firstAt;
        firstFound = -1;
      } else if (atSector) {
        found = route::ScanCandidates(set, firstBits, crossed, route, st.p, dqx, dqy, at);
      } else if (atCross >= 0 && block != nullptr) {
        const uint64_t* bits = block->crossBits.data() + (k * cps + static_cast<size_t>(atCross)) * words;
        found = route::ScanBits(set, bits, 1, crossed, route, st.p, dqx, dqy, at);
      } else if (atBar >= 0 && block != nullptr && !block->barBits.empty() &&
                 (piece = PieceBox(d, static_cast<size_t>(atBar), st.p)) >= 0) {
        const uint64_t* bits =
            block->barBits.data() + (k * set.n * route::kPieces + static_cast<size_t>(piece)) * words;
        found = route::ScanCandidates(set, bits, crossed, route, st.p, dqx, dqy, at);
      } else {
        route::NoRecorder none;
        found = rest.Scan(set, st.p, dqx, dqy, at, none);
      }
      if (found < 0) {
        state = st;
        return;
      }
      const auto i = static_cast<size_t>(found);
      rest.Cross(i);
      sink.Crossed(i);
      const BarrierMilesRec& b = set.recs[i];
      route::Pt target{at.x, at.y};
      long targetCross = -1;
      double leg = 0;
      bool legFound = false;
      const int16_t n = CrosspointsInUse(b.CrossCount);
      if (n > 0) {
        const size_t base = d.crossFirst[i];
        // Sector slot's distances lie kTile apart, so the sectors of a tile that cross the same
        // barrier read neighbouring values.
        double* secCross = atSector ? scratch.secCross.data() + slot : nullptr;
        if (atSector && scratch.secStamp[slot * set.n + i] != scratch.call) {
          scratch.secStamp[slot * set.n + i] = scratch.call;
          for (int16_t j = 0; j < n; ++j) {
            secCross[(base + j) * kTile] = route::Dist(secW.x, secW.y, crossX[base + j], crossY[base + j]);
          }
        }
        double d1[kMaxCrosspoints];
        double sum[kMaxCrosspoints];
        for (int16_t j = 0; j < n; ++j) {
          const size_t cp = base + static_cast<size_t>(j);
          if (atSector) {
            d1[j] = secCross[cp * kTile];
          } else if (atCross >= 0 && !d.crossPair.empty()) {
            d1[j] = d.crossPair[static_cast<size_t>(atCross) * cps + cp];
          } else {
            d1[j] = route::Dist(st.p.x, st.p.y, crossX[cp], crossY[cp]);
          }
          sum[j] = d1[j] + (block != nullptr ? block->crossDist[k * cps + cp]
                                             : route::Dist(crossX[cp], crossY[cp], facW.x, facW.y));
        }
        double bestSum = route::kCrosspointStart;
        for (int16_t j = 0; j < n; ++j) {
          if (sum[j] < bestSum) {
            bestSum = sum[j];
            target = route::Pt{crossX[base + j], crossY[base + j]};
            leg = d1[j];
            legFound = true;
            targetCross = static_cast<long>(base) + j;
          }
        }
      }
      if (!legFound) leg = route::Dist(st.p.x, st.p.y, at.x, at.y);
      const float w = block != nullptr ? block->side[k * set.n + i] : route::SideWeight(b, facW);
      double weighted = leg * st.c;
      st.r = static_cast<float>(st.r + weighted);
      sink.Leg(weighted);
      if (leg > route::kMinimalLeg) {
        st.p = target;
        st.c = w;
        atSector = false;
        atCross = targetCross;
        atBar = targetCross < 0 ? static_cast<long>(i) : -1;
        if (sink.Moved(st, atCross)) {
          state = st;
          return;
        }
      }
    }
  }
};

}  // namespace tavri
