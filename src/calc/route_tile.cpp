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
    scratch.daxLo.resize(n);
    scratch.daxHi.resize(n);
    scratch.dayLo.resize(n);
    scratch.dayHi.resize(n);
    scratch.tnLo.resize(n);
    scratch.tnHi.resize(n);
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
      if (boxed) {
        const Span sx = SpanOfDiff(set.ax[i], x0, x1), sy = SpanOfDiff(set.ay[i], y0, y1);
        const Span t = Minus(Times(sy, set.dbx[i]), Times(sx, set.dby[i]));
        scratch.daxLo[i] = sx.lo;
        scratch.daxHi[i] = sx.hi;
        scratch.dayLo[i] = sy.lo;
        scratch.dayHi[i] = sy.hi;
        scratch.tnLo[i] = t.lo;
        scratch.tnHi[i] = t.hi;
      }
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
  uint8_t* const done = perSector(scratch.done);
  uint32_t* const laneSector = perSector(scratch.laneSector);
  double* const lanePx = perSector(scratch.lanePx);
  double* const lanePy = perSector(scratch.lanePy);
  double* const laneD2 = perSector(scratch.laneD2);
  double* const laneLeg = perSector(scratch.laneLeg);
  int32_t* const laneI = perSector(scratch.laneI);
  float* const laneDqx = perSector(scratch.laneDqx);
  float* const laneDqy = perSector(scratch.laneDqy);
  float* const laneAtX = perSector(scratch.laneAtX);
  float* const laneAtY = perSector(scratch.laneAtY);
  int32_t* const laneCrossed = perSector(scratch.laneCrossed);
  scratch.firstBits.resize(words);
  uint64_t* const firstBits = scratch.firstBits.data();
  uint32_t* const tileMarks = scratch.tileMarks.data();
  uint32_t* const candidates = scratch.candidates.data();
  // The tile's lengths gather here, a sector's together, and go to the rows at the end: the rows
  // lie far apart, and writing them one facility at a time would wait on each row in turn.
  scratch.out.resize(kTile * count);
  float* const out = scratch.out.data();
  // The rows are fetched for writing while the routes are measured.
  for (size_t j = 0; j < sectors; ++j) {
    for (size_t b = 0; b < count * sizeof(float); b += 64) __builtin_prefetch(reinterpret_cast<char*>(rows[j]) + b, 1, 1);
  }

  for (size_t k = 0; k < count; ++k) {
    const Pt facW{facX[k], facY[k]};
    // Every route first as the straight line it is when it pays no bar and meets no barrier (the
    // walk's result with multiplier 1 and nothing added); the others are measured again below.
    for (size_t j = 0; j < sectors; ++j) {
      const double dx = secX[j] - facW.x;
      const double dy = secY[j] - facW.y;
      straight[j] = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
    const auto f = static_cast<size_t>(firstIndex) + k;
    const bool pays = f >= 1 && f + 1 < d_->first.size() && d_->first[f] != d_->first[f + 1];
    size_t found = 0;
    if (n > 0) {
      const Span qx = SpanOfDiff(facW.x, x0, x1), qy = SpanOfDiff(facW.y, y0, y1);
      if (boxed && Finite(qx) && Finite(qy)) {
        TileCandidates(d_->path, n, set.ax.data(), set.ay.data(), set.dbx.data(), set.dby.data(), scratch.daxLo.data(),
                       scratch.daxHi.data(), scratch.dayLo.data(), scratch.dayHi.data(), scratch.tnLo.data(),
                       scratch.tnHi.data(), set.odd.data(), qx, qy, FanOf(x0, x1, y0, y1, facW.x, facW.y), tileMarks);
        for (size_t i = 0; i < n; ++i) {
          candidates[found] = static_cast<uint32_t>(i);
          found += tileMarks[i];
        }
      } else {
        for (size_t i = 0; i < n; ++i) candidates[found++] = static_cast<uint32_t>(i);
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
    std::fill(firstBits, firstBits + words, uint64_t{0});
    std::fill(bestD2, bestD2 + sectors, route::kSearchBound);
    std::fill(bestI, bestI + sectors, -1);
    for (size_t c = 0; c < found; ++c) {
      const size_t i = candidates[c];
      firstBits[i / 64] |= uint64_t{1} << (i % 64);
      FirstCrossings(d_->path, sectors, static_cast<int32_t>(i), set.dbx[i], set.dby[i], scratch.dax.data() + i * kTile,
                     scratch.day.data() + i * kTile, scratch.tn.data() + i * kTile, dqx, dqy, secX, secY, bestD2,
                     bestI, atX, atY);
    }
    // A route whose first crossing is of a barrier with crosspoints ends as the block's rest
    // from the crosspoint it takes: those are measured barrier by barrier, all routes at once;
    // any that cannot be is walked below.
    std::fill(done, done + sectors, uint8_t{0});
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
      double* const pickSum = laneD2;
      double* const pickLeg = laneLeg;
      int32_t* const pick = laneI;
      std::fill(pickSum, pickSum + sectors, route::kCrosspointStart);
      std::fill(pick, pick + sectors, -1);
      // The barriers some route crosses first (the block keeps rests for at most 64 barriers).
      uint64_t hit = 0;
      for (size_t j = 0; j < sectors; ++j) hit |= bestI[j] >= 0 ? uint64_t{1} << bestI[j] : 0;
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
        PickTileCrosspoints(d_->path, sectors, static_cast<int32_t>(i), cpCount, fromSec, kTile,
                            block->crossDist.data() + k * cps + base, bestI, pickSum, pickLeg, pick);
      }
      for (size_t j = 0; any && j < sectors; ++j) {
        const double leg = pickLeg[j];
        if (pick[j] < 0 || !(leg > route::kMinimalLeg)) continue;
        const auto i = static_cast<size_t>(bestI[j]);
        const size_t at = k * cps + d_->crossFirst[i] + static_cast<size_t>(pick[j]);
        const Block::Rest& r = block->rests[at];
        if (r.count > 4 || (r.crossed & (uint64_t{1} << i)) != 0) continue;
        // The walk's sums: the leg at multiplier 1 on the penalty, then the rest.
        auto sum = static_cast<float>(penalty[j] + leg * 1.0f);
        if (r.count >= 1) sum = static_cast<float>(sum + r.first);
        for (uint8_t m = 1; m < r.count; ++m) sum = static_cast<float>(sum + block->restMore[at * 3 + m - 1]);
        out[j * count + k] = static_cast<float>(r.last + sum);
        done[j] = 1;
      }
    }
    // A route whose first crossing is of a barrier without crosspoints goes on from there: the
    // second scans of those routes are made all at once, over the barriers that the pieces'
    // tables give any of them; a route that then meets nothing, or a barrier with crosspoints
    // and the rest from there, ends here; any other is walked below.
    if (block != nullptr && !block->rests.empty() && !block->barBits.empty() && words == 1 && found > 0) {
      size_t lanes = 0;
      uint64_t any = 0;
      for (size_t j = 0; j < sectors; ++j) {
        if (done[j] != 0 || bestI[j] < 0) continue;
        const auto b = static_cast<size_t>(bestI[j]);
        if (d_->crossFirst[b] != d_->crossFirst[b + 1]) continue;
        const Pt x{atX[j], atY[j]};
        const double leg = Dist(secX[j], secY[j], x.x, x.y);
        if (!(leg > route::kMinimalLeg)) continue;
        const long piece = Walker::PieceBox(*d_, b, x);
        if (piece < 0) continue;
        any |= block->barBits[k * n * kPieces + static_cast<size_t>(piece)];
        laneSector[lanes] = static_cast<uint32_t>(j);
        lanePx[lanes] = x.x;
        lanePy[lanes] = x.y;
        laneLeg[lanes] = leg;
        laneDqx[lanes] = Diff(facW.x, x.x);
        laneDqy[lanes] = Diff(facW.y, x.y);
        laneCrossed[lanes] = bestI[j];
        laneD2[lanes] = route::kSearchBound;
        laneI[lanes] = -1;
        ++lanes;
      }
      for (uint64_t bits = any; bits != 0 && lanes > 0; bits &= bits - 1) {
        const auto i = static_cast<size_t>(std::countr_zero(bits));
        NextCrossings(d_->path, lanes, static_cast<int32_t>(i), set.ax[i], set.ay[i], set.dbx[i], set.dby[i], lanePx, lanePy,
                      laneDqx, laneDqy, laneCrossed, laneD2, laneI, laneAtX, laneAtY);
      }
      for (size_t a = 0; a < lanes; ++a) {
        const uint32_t j = laneSector[a];
        const auto b = static_cast<size_t>(laneCrossed[a]);
        const float c = block->side[k * n + b];
        // The first leg at multiplier 1 on the penalty; then the route goes on at the side's.
        const auto r = static_cast<float>(penalty[j] + laneLeg[a] * 1.0f);
        const Pt x{lanePx[a], lanePy[a]};
        if (laneI[a] < 0) {
          out[j * count + k] = static_cast<float>(Dist(x.x, x.y, facW.x, facW.y) * c + r);
          done[j] = 1;
          continue;
        }
        const auto i = static_cast<size_t>(laneI[a]);
        const size_t base = d_->crossFirst[i];
        const size_t cpCount = d_->crossFirst[i + 1] - base;
        if (cpCount == 0) continue;
        double bestSum = route::kCrosspointStart, leg = 0;
        long pick = -1;
        for (size_t m = 0; m < cpCount; ++m) {
          const double d1 = Dist(x.x, x.y, d_->crossX[base + m], d_->crossY[base + m]);
          const double sum = d1 + block->crossDist[k * cps + base + m];
          if (sum < bestSum) {
            bestSum = sum;
            leg = d1;
            pick = static_cast<long>(m);
          }
        }
        if (pick < 0 || !(leg > route::kMinimalLeg)) continue;
        const size_t at = k * cps + base + static_cast<size_t>(pick);
        const Block::Rest& rest = block->rests[at];
        if (rest.count > 4 || (rest.crossed & ((uint64_t{1} << b) | (uint64_t{1} << i))) != 0) continue;
        auto sum = static_cast<float>(r + leg * c);
        if (rest.count >= 1) sum = static_cast<float>(sum + rest.first);
        for (uint8_t m = 1; m < rest.count; ++m) sum = static_cast<float>(sum + block->restMore[at * 3 + m - 1]);
        out[j * count + k] = static_cast<float>(rest.last + sum);
        done[j] = 1;
      }
    }
    for (size_t j = 0; j < sectors; ++j) {
      if (done[j] != 0) continue;
      const bool meets = bestI[j] >= 0;
      if (!pays && !meets) {
        out[j * count + k] = straight[j];
        continue;
      }
      const Pt secW{secX[j], secY[j]};
      WalkState st;
      st.p = secW;
      st.r = penalty[j];
      if (meets) {
        FilteredScan rest(d_->path, scratch.crossed, scratch.route, scratch.marks);
        rest.Begin();
        TakeRest sink{block, k};
        Walker::Run(*d_, block, firstBits, k, j, secW, facW, scratch, rest, st, true, -1, sink, bestI[j],
                    Crossing{atX[j], atY[j]});
        if (sink.taken != nullptr) {
          out[j * count + k] = static_cast<float>(sink.taken->last + st.r);
          continue;
        }
      }
      out[j * count + k] = static_cast<float>(Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c + st.r);
    }
  }
  for (size_t j = 0; j < sectors; ++j) std::memcpy(rows[j], out + j * count, count * sizeof(float));
}

}  // namespace tavri
