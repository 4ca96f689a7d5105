// RouteMeter::GoOn: the routes of a tile that go on from a first crossing of a barrier without
// crosspoints, walked together a crossing at a time.
#include "calc/barrier_route.h"

#include <algorithm>
#include <bit>

#include "calc/route_crossings.h"
#include "calc/route_ends.h"
#include "calc/route_meter_walk.h"
#include "calc/route_pieces.h"

namespace tavri {

using namespace route;

static_assert(kPieces == kPiecesPerBarrier);

size_t RouteMeter::OnPieces(size_t lanes, Scratch& scratch) const {
  int32_t* const index = scratch.laneI.data();
  double* const px = scratch.lanePx.data();
  double* const py = scratch.lanePy.data();
  uint32_t* const piece = scratch.lanePiece.data();
  uint64_t hits = 0;
  PieceGuesses(d_->path, lanes, index, px, py, d_->pieceLines.data(), d_->pieceBoxes.data(), piece, &hits);
  const uint64_t all = lanes == 64 ? ~uint64_t{0} : (uint64_t{1} << lanes) - 1;
  // A point outside its guess's box looks in the other boxes, as the walk does; a lane whose
  // point lies in none is left to the walk.
  uint64_t keep = all;
  for (uint64_t misses = all & ~hits; misses != 0; misses &= misses - 1) {
    const auto a = static_cast<size_t>(std::countr_zero(misses));
    const long q = Walker::PieceBox(*d_, static_cast<size_t>(index[a]), Pt{px[a], py[a]});
    if (q < 0) keep &= ~(uint64_t{1} << a);
    piece[a] = static_cast<uint32_t>(q);
  }
  if (keep == all) return lanes;
  size_t kept = 0;
  for (; keep != 0; keep &= keep - 1, ++kept) {
    const auto a = static_cast<size_t>(std::countr_zero(keep));
    scratch.laneSector[kept] = scratch.laneSector[a];
    px[kept] = px[a];
    py[kept] = py[a];
    scratch.laneR[kept] = scratch.laneR[a];
    scratch.laneC[kept] = scratch.laneC[a];
    scratch.laneMask[kept] = scratch.laneMask[a];
    piece[kept] = piece[a];
  }
  return kept;
}

void RouteMeter::GoOn(size_t k, double facX, double facY, const double* secX, const double* secY, size_t sectors,
                      Scratch& scratch, const Block& block) const {
  const BarrierSet& set = d_->set;
  const size_t n = set.n;
  const size_t cps = d_->crossX.size();
  const Pt facW{facX, facY};
  const int32_t* const bestI = scratch.bestI.data();
  const float* const atX = scratch.atX.data();
  const float* const atY = scratch.atY.data();
  const float* const penalty = scratch.penalty.data();
  int32_t* const ended = scratch.ended.data();
  float* const len = scratch.len.data();
  uint32_t* const laneSector = scratch.laneSector.data();
  double* const lanePx = scratch.lanePx.data();
  double* const lanePy = scratch.lanePy.data();
  float* const laneR = scratch.laneR.data();
  float* const laneC = scratch.laneC.data();
  uint64_t* const laneMask = scratch.laneMask.data();
  uint64_t* const lanePickMask = scratch.lanePickMask.data();
  uint32_t* const lanePiece = scratch.lanePiece.data();
  float* const laneDqx = scratch.laneDqx.data();
  float* const laneDqy = scratch.laneDqy.data();
  double* const laneD2 = scratch.laneD2.data();
  int32_t* const laneI = scratch.laneI.data();
  float* const laneAtX = scratch.laneAtX.data();
  float* const laneAtY = scratch.laneAtY.data();
  int32_t* const lanePick = scratch.lanePick.data();
  double* const laneLeg2 = scratch.laneLeg2.data();
  float* const laneLen = scratch.laneLen.data();
  int32_t* const laneEnded = scratch.laneEnded.data();
  const uint64_t* const bars = block.barBits.data() + k * n * kPieces;
  const float* const side = block.side.data() + k * n;
  const size_t at0 = k * cps;
  const Rests rests = block.RestsOf(k);

  // Each route's state as the walk has it on the first crossing: where it stands, its length so
  // far (the first leg at multiplier 1 on the penalty), its multiplier, the barriers crossed and
  // the piece of the barrier whose crossing it stands on.
  uint64_t starts = 0, done = 0;
  double* const legs = scratch.laneLeg.data();
  GoingOn(d_->path, sectors, ended, bestI, d_->plainBars, secX, secY, atX, atY, legs, &starts, &done);
  size_t lanes = 0;
  for (; starts != 0; starts &= starts - 1) {
    const auto j = static_cast<size_t>(std::countr_zero(starts));
    if (!(legs[j] > route::kMinimalLeg)) continue;
    const auto b = static_cast<size_t>(bestI[j]);
    laneSector[lanes] = static_cast<uint32_t>(j);
    lanePx[lanes] = atX[j];
    lanePy[lanes] = atY[j];
    laneR[lanes] = static_cast<float>(penalty[j] + legs[j] * 1.0f);
    laneC[lanes] = side[b];
    laneMask[lanes] = uint64_t{1} << b;
    laneI[lanes] = static_cast<int32_t>(b);
    // The barrier's tables lie far apart for the facilities of a block: fetched while the
    // pieces are found.
    __builtin_prefetch(bars + b * kPieces);
    ++lanes;
  }
  lanes = OnPieces(lanes, scratch);
  // Every barrier crossed is one more bit of a lane's mask: the steps end within n.
  while (lanes > 0) {
    // The vector loops run over whole groups of 16 lanes; those past the last cross nothing.
    const size_t width = (lanes + 15) & ~size_t{15};
    std::fill(laneMask + lanes, laneMask + width, ~uint64_t{0});
    // The next scans, over the barriers that the pieces' tables give any of the lanes.
    uint64_t any = 0;
    for (size_t a = 0; a < lanes; ++a) any |= bars[lanePiece[a]];
    NextCrossings(d_->path, lanes, any, set.ax.data(), set.ay.data(), set.dbx.data(), set.dby.data(), facW.x, facW.y,
                  lanePx, lanePy, laneMask, laneDqx, laneDqy, laneD2, laneI, laneAtX, laneAtY);
    // A lane that next crosses a barrier with crosspoints takes its best one and ends on the
    // rest from there when it may; one that meets nothing more ends straight.
    uint64_t next = 0;
    IndexBits(d_->path, width, laneI, &next);
    bool picks = false;
    for (uint64_t bits = next; bits != 0; bits &= bits - 1) {
      const auto i = static_cast<size_t>(std::countr_zero(bits));
      const size_t base = d_->crossFirst[i];
      const size_t cpCount = d_->crossFirst[i + 1] - base;
      if (cpCount == 0) continue;
      if (!picks) {
        std::fill(laneD2, laneD2 + width, route::kCrosspointStart);
        std::fill(lanePick, lanePick + width, -1);
        picks = true;
      }
      PickLaneCrosspoints(d_->path, width, static_cast<int32_t>(i), cpCount, static_cast<int32_t>(base),
                          d_->crossX.data() + base, d_->crossY.data() + base, block.crossDist.data() + at0 + base,
                          lanePx, lanePy, laneI, laneMask, laneD2, laneLeg2, lanePick, lanePickMask);
    }
    if (picks) {
      EndOnRests(d_->path, width, lanePick, laneLeg2, laneC, laneR, lanePickMask, rests, laneLen, laneEnded);
    } else {
      std::fill(laneEnded, laneEnded + width, 0);
    }
    EndStraight(d_->path, width, lanePx, lanePy, facW.x, facW.y, laneC, laneR, laneI, laneLen, laneEnded);
    // The lanes that ended give their lengths; those that cross a barrier without crosspoints
    // go on from there (or, on a leg too short to move, from where they stand) while the
    // barrier's piece has a box; the walk measures the rest.
    uint64_t goes = 0;
    GoingOn(d_->path, lanes, laneEnded, laneI, d_->plainBars, lanePx, lanePy, laneAtX, laneAtY, legs, &goes, &done);
    for (; done != 0; done &= done - 1) {
      const auto a = static_cast<size_t>(std::countr_zero(done));
      len[laneSector[a]] = laneLen[a];
      ended[laneSector[a]] = 1;
    }
    size_t kept = 0;
    for (; goes != 0; goes &= goes - 1) {
      const auto a = static_cast<size_t>(std::countr_zero(goes));
      const uint32_t j = laneSector[a];
      const int32_t i = laneI[a];
      const double leg = legs[a];
      const bool moved = leg > route::kMinimalLeg;
      const double px = moved ? double{laneAtX[a]} : lanePx[a];
      const double py = moved ? double{laneAtY[a]} : lanePy[a];
      const float r = static_cast<float>(laneR[a] + leg * laneC[a]);
      const float c = moved ? side[i] : laneC[a];
      const uint64_t mask = laneMask[a] | uint64_t{1} << i;
      const uint32_t piece = lanePiece[a];
      laneSector[kept] = j;
      lanePx[kept] = px;
      lanePy[kept] = py;
      laneR[kept] = r;
      laneC[kept] = c;
      laneMask[kept] = mask;
      lanePiece[kept] = piece;
      laneI[kept] = moved ? i : -1;
      __builtin_prefetch(bars + (moved ? static_cast<size_t>(i) * kPieces : piece));
      ++kept;
    }
    lanes = OnPieces(kept, scratch);
  }
}

}  // namespace tavri
