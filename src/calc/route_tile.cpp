// RouteMeter::MeasureTile: the routes of a block of facilities to a tile of sectors, their first
// scans made together and the routes that go on from a first crossing grouped where they can be,
// the rest walked one by one.
#include "calc/barrier_route.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "calc/route_bounds.h"
#include "calc/route_crossings.h"
#include "calc/route_ends.h"
#include "calc/route_meter_walk.h"

namespace tavri {

using namespace route;

// The steps of MeasureTile, each inlined into it so that its loops keep their registers.
struct RouteMeter::Tile {
  // The box of the tile's sectors; a sector that is not finite leaves every barrier to the exact
  // marks (boxed false).
  struct Box {
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    bool boxed = true;
  };

  __attribute__((always_inline)) static Box BoxOf(const double* secX, const double* secY, size_t sectors) {
    Box box;
    for (size_t j = 0; j < sectors; ++j) {
      if (!std::isfinite(secX[j]) || !std::isfinite(secY[j])) {
        box.boxed = false;
        continue;
      }
      box.x0 = std::min(box.x0, secX[j]);
      box.x1 = std::max(box.x1, secX[j]);
      box.y0 = std::min(box.y0, secY[j]);
      box.y1 = std::max(box.y1, secY[j]);
    }
    return box;
  }

  // What every facility of the tile reads of each barrier: its differences from the sectors, the
  // bounds of the tile's box, and fresh stamps for the crosspoint distances measured once a tile.
  __attribute__((always_inline)) static void MeasureBarriers(const Data& d, const Box& box, const double* secX,
                                                             const double* secY, size_t sectors, Scratch& scratch) {
    const BarrierSet& set = d.set;
    const size_t n = set.n;
    scratch.dax.resize(n * kTile);
    scratch.day.resize(n * kTile);
    scratch.tn.resize(n * kTile);
    scratch.bounds.Resize(n);
    scratch.tileMarks.resize(n);
    scratch.candidates.resize(n);
    for (size_t i = 0; i < n; ++i) {
      float* dax = scratch.dax.data() + i * kTile;
      float* day = scratch.day.data() + i * kTile;
      float* tn = scratch.tn.data() + i * kTile;
      for (size_t j = 0; j < sectors; ++j) {
        dax[j] = Diff(set.ax[i], secX[j]);
        day[j] = Diff(set.ay[i], secY[j]);
        tn[j] = day[j] * set.dbx[i] - dax[j] * set.dby[i];
      }
    }
    if (box.boxed) {
      BoundBox(n, set.ax.data(), set.ay.data(), set.dbx.data(), set.dby.data(), set.odd.data(), box.x0, box.x1, box.y0,
               box.y1, scratch.bounds, 0);
    }
    if (scratch.secStamp.size() < n * kTile || scratch.barStamp.size() < n) {
      scratch.secStamp.assign(n * kTile, 0);
      scratch.barStamp.assign(n, 0);
      scratch.call = 0;
    }
    scratch.secCross.resize(d.crossX.size() * kTile);
    if (++scratch.call == 0) {
      std::fill(scratch.secStamp.begin(), scratch.secStamp.end(), 0u);
      std::fill(scratch.barStamp.begin(), scratch.barStamp.end(), 0u);
      scratch.call = 1;
    }
  }

  // Room for one value per sector of the tile in every per-sector table and lane, the first-scan
  // bits, and the tile's lengths.
  __attribute__((always_inline)) static void SizeTables(Scratch& scratch, size_t words, size_t count) {
    for (auto* v :
         {&scratch.dqx, &scratch.dqy, &scratch.straight, &scratch.penalty, &scratch.atX, &scratch.atY, &scratch.len}) {
      v->resize(kTile);
    }
    scratch.bestD2.resize(kTile);
    for (auto* v : {&scratch.bestI, &scratch.ended}) v->resize(kTile);
    // The lanes of GoOn, and the pick of each sector's crosspoint.
    for (auto* v : {&scratch.laneC, &scratch.laneR, &scratch.laneLen, &scratch.laneDqx, &scratch.laneDqy,
                    &scratch.laneAtX, &scratch.laneAtY}) {
      v->resize(kTile);
    }
    for (auto* v : {&scratch.laneEnded, &scratch.lanePick, &scratch.laneI}) v->resize(kTile);
    for (auto* v : {&scratch.laneD2, &scratch.laneLeg, &scratch.laneLeg2, &scratch.lanePx, &scratch.lanePy}) {
      v->resize(kTile);
    }
    for (auto* v : {&scratch.laneSector, &scratch.lanePiece}) v->resize(kTile);
    scratch.laneMask.resize(kTile);
    scratch.lanePickMask.resize(kTile);
    if (scratch.ones.size() < kTile) scratch.ones.assign(kTile, 1.0f);
    scratch.firstBits.resize(words);
    scratch.out.resize(kTile * count);
  }

  // The barriers a route of the facility may cross first, as a list and as bits: those whose bounds
  // meet the fan from the facility to the tile's box, or all of them when that cannot be told.
  __attribute__((always_inline)) static size_t FirstCandidates(const Data& d, const Box& box, Pt facW, size_t words,
                                                               Scratch& scratch) {
    const size_t n = d.set.n;
    uint64_t* const firstBits = scratch.firstBits.data();
    uint32_t* const candidates = scratch.candidates.data();
    size_t found = 0;
    std::fill(firstBits, firstBits + words, uint64_t{0});
    if (n == 0) return 0;
    const Span qx = SpanOfDiff(facW.x, box.x0, box.x1), qy = SpanOfDiff(facW.y, box.y0, box.y1);
    if (box.boxed && Finite(qx) && Finite(qy)) {
      uint32_t* const tileMarks = scratch.tileMarks.data();
      TileCandidates(d.path, n, d.set.dbx.data(), d.set.dby.data(), scratch.bounds, 0, qx, qy,
                     FanOf(box.x0, box.x1, box.y0, box.y1, facW.x, facW.y), tileMarks);
      MarkBits(d.path, n, tileMarks, firstBits);
      for (size_t w = 0; w < words; ++w) {
        for (uint64_t bits = firstBits[w]; bits != 0; bits &= bits - 1) {
          candidates[found++] = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
        }
      }
    } else {
      for (size_t i = 0; i < n; ++i) {
        candidates[found++] = static_cast<uint32_t>(i);
        firstBits[i / 64] |= uint64_t{1} << (i % 64);
      }
    }
    return found;
  }

  // Each sector's first crossing among the candidates: its barrier (bestI, -1 for none) and point.
  __attribute__((always_inline)) static void FindFirstCrossings(const Data& d, Pt facW, const double* secX,
                                                                const double* secY, size_t sectors, size_t found,
                                                                Scratch& scratch) {
    float* const dqx = scratch.dqx.data();
    float* const dqy = scratch.dqy.data();
    double* const bestD2 = scratch.bestD2.data();
    int32_t* const bestI = scratch.bestI.data();
    const uint32_t* const candidates = scratch.candidates.data();
    for (size_t j = 0; j < sectors; ++j) {
      dqx[j] = Diff(facW.x, secX[j]);
      dqy[j] = Diff(facW.y, secY[j]);
    }
    std::fill(bestD2, bestD2 + sectors, route::kSearchBound);
    std::fill(bestI, bestI + sectors, -1);
    for (size_t c = 0; c < found; ++c) {
      const size_t i = candidates[c];
      FirstCrossings(d.path, sectors, static_cast<int32_t>(i), d.set.dbx[i], d.set.dby[i],
                     scratch.dax.data() + i * kTile, scratch.day.data() + i * kTile, scratch.tn.data() + i * kTile, dqx,
                     dqy, secX, secY, bestD2, bestI, scratch.atX.data(), scratch.atY.data());
    }
  }

  // What the bars facility f pays for add to each sector's route.
  __attribute__((always_inline)) static void AddBarPenalties(const Data& d, size_t f, Pt facW, const double* secX,
                                                             const double* secY, size_t sectors, Scratch& scratch) {
    const float* const dqx = scratch.dqx.data();
    const float* const dqy = scratch.dqy.data();
    float* const penalty = scratch.penalty.data();
    for (size_t j = 0; j < sectors; ++j) {
      const Pt secW{secX[j], secY[j]};
      for (uint32_t b = d.first[f]; b < d.first[f + 1]; ++b) {
        penalty[j] = AddPenalty(penalty[j], d.bars[d.order[b]], secW, facW, dqx[j], dqy[j], d.keys[f]);
      }
    }
  }

  // A route whose first crossing is of a barrier with crosspoints ends as the block's rest from the
  // crosspoint it takes: those are measured barrier by barrier, all routes at once, and marked
  // ended; any that cannot be is left to the walk.
  __attribute__((always_inline)) static void EndOnCrosspointRests(const Data& d, const Block& block, size_t k,
                                                                  const double* secX, const double* secY,
                                                                  size_t sectors, size_t found, Scratch& scratch) {
    const size_t n = d.set.n;
    const size_t cps = d.crossX.size();
    const int32_t* const bestI = scratch.bestI.data();
    const uint32_t* const candidates = scratch.candidates.data();
    // Each sector's pick among the crosspoints of the barrier it crosses first. A barrier's
    // distances from the tile's sectors are measured once per tile, for every facility.
    double* const pickSum = scratch.laneD2.data();
    double* const pickLeg = scratch.laneLeg.data();
    int32_t* const pick = scratch.laneI.data();
    uint64_t* const pickMask = scratch.lanePickMask.data();
    std::fill(pickSum, pickSum + sectors, route::kCrosspointStart);
    std::fill(pick, pick + sectors, -1);
    // The barriers some route crosses first (the block keeps rests for at most 64 barriers).
    uint64_t hit = 0;
    IndexBits(d.path, sectors, bestI, &hit);
    bool any = false;
    for (size_t c = 0; c < found; ++c) {
      const size_t i = candidates[c];
      const size_t base = d.crossFirst[i];
      const auto cpCount = static_cast<int16_t>(d.crossFirst[i + 1] - base);
      if (cpCount == 0 || (hit & (uint64_t{1} << i)) == 0) continue;
      any = true;
      double* const fromSec = scratch.secCross.data() + base * kTile;
      if (scratch.barStamp[i] != scratch.call) {
        scratch.barStamp[i] = scratch.call;
        TileCrosspointDistances(d.path, sectors, static_cast<size_t>(cpCount), d.crossX.data() + base,
                                d.crossY.data() + base, secX, secY, kTile, fromSec);
        for (size_t j = 0; j < sectors; ++j) scratch.secStamp[j * n + i] = scratch.call;
      }
      // The rests from the barrier's crosspoints are fetched while the picks are made.
      const Rest* const rests = block.RestsOf(k).rest + base;
      for (int16_t m = 0; m < cpCount; ++m) __builtin_prefetch(rests + m);
      PickTileCrosspoints(d.path, sectors, static_cast<int32_t>(i), cpCount, static_cast<int32_t>(base), fromSec, kTile,
                          block.crossDist.data() + k * cps + base, bestI, pickSum, pickLeg, pick, pickMask);
    }
    if (any) {
      EndOnRests(d.path, sectors, pick, pickLeg, scratch.ones.data(), scratch.penalty.data(), pickMask,
                 block.RestsOf(k), scratch.len.data(), scratch.ended.data());
    }
  }

  // The routes no step above could end, walked one by one: from the first crossing found, taking a
  // rest of the block where the walk meets one, else to the facility.
  __attribute__((always_inline)) static void WalkRoutes(const Data& d, const Block* block, size_t k, uint64_t walks,
                                                        Pt facW, const double* secX, const double* secY, size_t count,
                                                        Scratch& scratch, float* out) {
    const uint64_t* const firstBits = scratch.firstBits.data();
    const float* const penalty = scratch.penalty.data();
    const int32_t* const bestI = scratch.bestI.data();
    const float* const atX = scratch.atX.data();
    const float* const atY = scratch.atY.data();
    for (; walks != 0; walks &= walks - 1) {
      const auto j = static_cast<size_t>(std::countr_zero(walks));
      const Pt secW{secX[j], secY[j]};
      WalkState st;
      st.p = secW;
      st.r = penalty[j];
      if (bestI[j] >= 0) {
        FilteredScan rest(d.path, scratch.crossed, scratch.route, scratch.marks);
        rest.Begin();
        TakeRest sink{block, k};
        Walker::Run(d, block, firstBits, k, j, secW, facW, scratch, rest, st, true, -1, sink, bestI[j],
                    Crossing{atX[j], atY[j]});
        if (sink.taken >= 0) {
          out[j * count + k] = static_cast<float>(block->rests[static_cast<size_t>(sink.taken)].last + st.r);
          continue;
        }
      }
      out[j * count + k] = static_cast<float>(Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c + st.r);
    }
  }
};

void RouteMeter::MeasureTile(const double* facX, const double* facY, int firstIndex, size_t count, const double* secX,
                             const double* secY, size_t sectors, float* const* rows, Scratch& scratch,
                             const Block* block) const {
  for (; sectors > kTile; sectors -= kTile, secX += kTile, secY += kTile, rows += kTile) {
    MeasureTile(facX, facY, firstIndex, count, secX, secY, kTile, rows, scratch, block);
  }
  const Data& d = *d_;
  const size_t n = d.set.n;
  const size_t words = (n + 63) / 64;
  if (block != nullptr && (!block->ready || block->count != count)) block = nullptr;
  if (scratch.crossed.size() < n) {
    scratch.crossed.assign(n, 0);
    scratch.route = 0;
    scratch.marks.assign((n + 7) / 8 * 8, 0);  // whole words, the tail never marked
  }
  const Tile::Box box = Tile::BoxOf(secX, secY, sectors);
  if (n > 0) Tile::MeasureBarriers(d, box, secX, secY, sectors, scratch);
  Tile::SizeTables(scratch, words, count);
  float* const straight = scratch.straight.data();
  // The tile's lengths gather here, a sector's together, and go to the rows at the end: the rows
  // lie far apart, and writing them one facility at a time would wait on each row in turn.
  float* const out = scratch.out.data();
  const bool restsKept = block != nullptr && !block->rests.empty();
  for (size_t k = 0; k < count; ++k) {
    const Pt facW{facX[k], facY[k]};
    // Every route first as the straight line it is when it pays no bar and meets no barrier (the
    // walk's result with multiplier 1 and nothing added); the others are measured again below.
    StraightLengths(d.path, secX, secY, facW.x, facW.y, sectors, straight);
    const auto f = static_cast<size_t>(firstIndex) + k;
    const bool pays = f >= 1 && f + 1 < d.first.size() && d.first[f] != d.first[f + 1];
    const size_t found = Tile::FirstCandidates(d, box, facW, words, scratch);
    if (found == 0 && !pays) {
      for (size_t j = 0; j < sectors; ++j) out[j * count + k] = straight[j];
      continue;
    }
    Tile::FindFirstCrossings(d, facW, secX, secY, sectors, found, scratch);
    std::fill(scratch.ended.data(), scratch.ended.data() + sectors, 0);
    std::fill(scratch.penalty.data(), scratch.penalty.data() + sectors, 0.0f);
    if (pays) Tile::AddBarPenalties(d, f, facW, secX, secY, sectors, scratch);
    if (restsKept && found > 0) Tile::EndOnCrosspointRests(d, *block, k, secX, secY, sectors, found, scratch);
    // A route whose first crossing is of a barrier without crosspoints goes on from there, with
    // the others like it, while it can; any other is walked below.
    if (restsKept && !block->barBits.empty() && words == 1 && found > 0) {
      GoOn(k, facW.x, facW.y, secX, secY, sectors, scratch, *block);
    }
    // The routes that ended above, or that pay no bar and meet no barrier, are known; the others
    // (few) are walked.
    uint64_t walks = 0;
    KnownLengths(d.path, sectors, scratch.ended.data(), scratch.len.data(), straight, scratch.bestI.data(), pays, count,
                 out + k, &walks);
    Tile::WalkRoutes(d, block, k, walks, facW, secX, secY, count, scratch, out);
  }
  for (size_t j = 0; j < sectors; ++j) std::memcpy(rows[j], out + j * count, count * sizeof(float));
}

}  // namespace tavri
