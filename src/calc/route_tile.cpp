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

void RouteMeter::MeasureTile(const double* facX, const double* facY, int firstIndex, size_t count,
                             const double* secX, const double* secY, size_t sectors, float* const* rows,
                             Scratch& scratch, const Block* block) const {
  for (; sectors > kTile; sectors -= kTile, secX += kTile, secY += kTile, rows += kTile) {
    MeasureTile(facX, facY, firstIndex, count, secX, secY, kTile, rows, scratch, block);
  }
  const BarrierSet& set = d_->set;
  const size_t n = set.n;
  const size_t words = (n + 63) / 64;
  const size_t cps = d_->crossX.size();
  if (block != nullptr && (!block->ready || block->count != count)) block = nullptr;
  if (scratch.crossed.size() < n) {
    scratch.crossed.assign(n, 0);
    scratch.route = 0;
    scratch.marks.assign((n + 7) / 8 * 8, 0);  // whole words, the tail never marked
  }
  // The tile's box; a sector that is not finite leaves every barrier to the exact marks.
  bool boxed = true;
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (size_t j = 0; j < sectors; ++j) {
    if (!std::isfinite(secX[j]) || !std::isfinite(secY[j])) {
      boxed = false;
      continue;
    }
    x0 = std::min(x0, secX[j]);
    x1 = std::max(x1, secX[j]);
    y0 = std::min(y0, secY[j]);
    y1 = std::max(y1, secY[j]);
  }
  if (n > 0) {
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
    if (boxed) {
      BoundBox(n, set.ax.data(), set.ay.data(), set.dbx.data(), set.dby.data(), set.odd.data(), x0, x1, y0, y1,
               scratch.bounds, 0);
    }
    if (scratch.secStamp.size() < n * kTile || scratch.barStamp.size() < n) {
      scratch.secStamp.assign(n * kTile, 0);
      scratch.barStamp.assign(n, 0);
      scratch.call = 0;
    }
    scratch.secCross.resize(cps * kTile);
    if (++scratch.call == 0) {
      std::fill(scratch.secStamp.begin(), scratch.secStamp.end(), 0u);
      std::fill(scratch.barStamp.begin(), scratch.barStamp.end(), 0u);
      scratch.call = 1;
    }
  }
  // Room for one value per sector of the tile.
  auto perSector = [](auto& v) {
    v.resize(kTile);
    return v.data();
  };
  float* const dqx = perSector(scratch.dqx);
  float* const dqy = perSector(scratch.dqy);
  float* const straight = perSector(scratch.straight);
  float* const penalty = perSector(scratch.penalty);
  double* const bestD2 = perSector(scratch.bestD2);
  int32_t* const bestI = perSector(scratch.bestI);
  float* const atX = perSector(scratch.atX);
  float* const atY = perSector(scratch.atY);
  int32_t* const ended = perSector(scratch.ended);
  float* const len = perSector(scratch.len);
  // The lanes of GoOn, and the pick of each sector's crosspoint.
  for (auto* v : {&scratch.laneC, &scratch.laneR, &scratch.laneLen, &scratch.laneDqx, &scratch.laneDqy, &scratch.laneAtX,
                  &scratch.laneAtY}) {
    v->resize(kTile);
  }
  for (auto* v : {&scratch.laneEnded, &scratch.lanePick, &scratch.laneI}) v->resize(kTile);
  for (auto* v : {&scratch.laneD2, &scratch.laneLeg, &scratch.laneLeg2, &scratch.lanePx, &scratch.lanePy}) v->resize(kTile);
  for (auto* v : {&scratch.laneSector, &scratch.lanePiece}) v->resize(kTile);
  scratch.laneMask.resize(kTile);
  scratch.lanePickMask.resize(kTile);
  if (scratch.ones.size() < kTile) scratch.ones.assign(kTile, 1.0f);
  const float* const ones = scratch.ones.data();
  scratch.firstBits.resize(words);
  uint64_t* const firstBits = scratch.firstBits.data();
  uint32_t* const tileMarks = scratch.tileMarks.data();
  uint32_t* const candidates = scratch.candidates.data();
  // The tile's lengths gather here, a sector's together, and go to the rows at the end: the rows
  // lie far apart, and writing them one facility at a time would wait on each row in turn.
  scratch.out.resize(kTile * count);
  float* const out = scratch.out.data();
  for (size_t k = 0; k < count; ++k) {
    const Pt facW{facX[k], facY[k]};
    // Every route first as the straight line it is when it pays no bar and meets no barrier (the
    // walk's result with multiplier 1 and nothing added); the others are measured again below.
    StraightLengths(d_->path, secX, secY, facW.x, facW.y, sectors, straight);
    const auto f = static_cast<size_t>(firstIndex) + k;
    const bool pays = f >= 1 && f + 1 < d_->first.size() && d_->first[f] != d_->first[f + 1];
    size_t found = 0;
    std::fill(firstBits, firstBits + words, uint64_t{0});
    if (n > 0) {
      const Span qx = SpanOfDiff(facW.x, x0, x1), qy = SpanOfDiff(facW.y, y0, y1);
      if (boxed && Finite(qx) && Finite(qy)) {
        TileCandidates(d_->path, n, set.dbx.data(), set.dby.data(), scratch.bounds, 0, qx, qy,
                       FanOf(x0, x1, y0, y1, facW.x, facW.y), tileMarks);
        MarkBits(d_->path, n, tileMarks, firstBits);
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
    }
    if (found == 0 && !pays) {
      for (size_t j = 0; j < sectors; ++j) out[j * count + k] = straight[j];
      continue;
    }
    for (size_t j = 0; j < sectors; ++j) {
      dqx[j] = Diff(facW.x, secX[j]);
      dqy[j] = Diff(facW.y, secY[j]);
    }
    std::fill(bestD2, bestD2 + sectors, route::kSearchBound);
    std::fill(bestI, bestI + sectors, -1);
    for (size_t c = 0; c < found; ++c) {
      const size_t i = candidates[c];
      FirstCrossings(d_->path, sectors, static_cast<int32_t>(i), set.dbx[i], set.dby[i], scratch.dax.data() + i * kTile,
                     scratch.day.data() + i * kTile, scratch.tn.data() + i * kTile, dqx, dqy, secX, secY, bestD2,
                     bestI, atX, atY);
    }
    // A route whose first crossing is of a barrier with crosspoints ends as the block's rest
    // from the crosspoint it takes: those are measured barrier by barrier, all routes at once;
    // any that cannot be is walked below.
    std::fill(ended, ended + sectors, 0);
    std::fill(penalty, penalty + sectors, 0.0f);
    if (pays) {
      for (size_t j = 0; j < sectors; ++j) {
        const Pt secW{secX[j], secY[j]};
        for (uint32_t b = d_->first[f]; b < d_->first[f + 1]; ++b) {
          penalty[j] = AddPenalty(penalty[j], d_->bars[d_->order[b]], secW, facW, dqx[j], dqy[j], d_->keys[f]);
        }
      }
    }
    if (block != nullptr && !block->rests.empty() && found > 0) {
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
      IndexBits(d_->path, sectors, bestI, &hit);
      bool any = false;
      for (size_t c = 0; c < found; ++c) {
        const size_t i = candidates[c];
        const size_t base = d_->crossFirst[i];
        const auto cpCount = static_cast<int16_t>(d_->crossFirst[i + 1] - base);
        if (cpCount == 0 || (hit & (uint64_t{1} << i)) == 0) continue;
        any = true;
        double* const fromSec = scratch.secCross.data() + base * kTile;
        if (scratch.barStamp[i] != scratch.call) {
          scratch.barStamp[i] = scratch.call;
          TileCrosspointDistances(d_->path, sectors, static_cast<size_t>(cpCount), d_->crossX.data() + base,
                                  d_->crossY.data() + base, secX, secY, kTile, fromSec);
          for (size_t j = 0; j < sectors; ++j) scratch.secStamp[j * n + i] = scratch.call;
        }
        // The rests from the barrier's crosspoints are fetched while the picks are made.
        const Rest* const rests = block->RestsOf(k).rest + base;
        for (int16_t m = 0; m < cpCount; ++m) __builtin_prefetch(rests + m);
        PickTileCrosspoints(d_->path, sectors, static_cast<int32_t>(i), cpCount, static_cast<int32_t>(base), fromSec, kTile,
                            block->crossDist.data() + k * cps + base, bestI, pickSum, pickLeg, pick, pickMask);
      }
      if (any) {
        EndOnRests(d_->path, sectors, pick, pickLeg, ones, penalty, pickMask, block->RestsOf(k), len, ended);
      }
    }
    // A route whose first crossing is of a barrier without crosspoints goes on from there, with
    // the others like it, while it can; any other is walked below.
    if (block != nullptr && !block->rests.empty() && !block->barBits.empty() && words == 1 && found > 0) {
      GoOn(k, facW.x, facW.y, secX, secY, sectors, scratch, *block);
    }
    // The routes that ended above, or that pay no bar and meet no barrier, are known; the others
    // (few) are walked.
    uint64_t walks = 0;
    KnownLengths(d_->path, sectors, ended, len, straight, bestI, pays, count, out + k, &walks);
    for (; walks != 0; walks &= walks - 1) {
      const auto j = static_cast<size_t>(std::countr_zero(walks));
      const Pt secW{secX[j], secY[j]};
      WalkState st;
      st.p = secW;
      st.r = penalty[j];
      if (bestI[j] >= 0) {
        FilteredScan rest(d_->path, scratch.crossed, scratch.route, scratch.marks);
        rest.Begin();
        TakeRest sink{block, k};
        Walker::Run(*d_, block, firstBits, k, j, secW, facW, scratch, rest, st, true, -1, sink, bestI[j],
                    Crossing{atX[j], atY[j]});
        if (sink.taken >= 0) {
          out[j * count + k] = static_cast<float>(block->rests[static_cast<size_t>(sink.taken)].last + st.r);
          continue;
        }
      }
      out[j * count + k] = static_cast<float>(Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c + st.r);
    }
  }
  for (size_t j = 0; j < sectors; ++j) std::memcpy(rows[j], out + j * count, count * sizeof(float));
}

}  // namespace tavri
