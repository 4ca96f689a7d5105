// RouteMeter: what it prepares once for a model state, the tables of a block of facilities, and
// the single route. The routes of a tile are measured in route_tile.cpp.
#include "calc/barrier_route.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "calc/route_bounds.h"
#include "calc/route_meter_walk.h"
#include "model/model.h"

namespace tavri {

using namespace route;

namespace {

// Records the rest of a route for the block's tables.
struct KeepRest {
  // Both members point into the block's own tables: rest is the entry being measured, and more is
  // the row of kRestMore further legs that belongs to the same entry.
  Rest& rest;
  double* more;
  // The shift is defined only for i below 64, which holds because SizeBlock keeps rests only when
  // there are at most 64 barriers.
  void Crossed(size_t i) { rest.crossed |= uint64_t{1} << i; }
  void Leg(double weighted) {
    // The first kRestSummed legs go into the Rest itself and the next ones into more, in walking
    // order. The count stops at kRestLegs + 1, and that value marks a rest too long to keep:
    // TakeRest refuses it.
    if (rest.count < kRestSummed) {
      rest.legs[rest.count] = weighted;
    } else if (rest.count < kRestLegs) {
      more[rest.count - kRestSummed] = weighted;
    }
    if (rest.count <= kRestLegs) ++rest.count;
  }
  // Never ends the walk early, so a rest is measured all the way to the facility.
  bool Moved(const WalkState&, long) { return false; }
};

}  // namespace

// Prepares all that does not depend on a facility's position: the barrier set, each facility's
// list of bars, the crosspoints in one flat list, and the boxes of the barriers' pieces. The
// barrier set is built from the meter's own copy of the records, so that copy has to be filled
// first.
RouteMeter::RouteMeter(const Model& m, const ModelBounds& bounds, std::span<const BarrierMilesRec> barriers,
                       Notices& notices, VectorPath path)
    : d_(std::make_unique<Data>()) {
  d_->path = path;
  d_->frame = WorkFrameOf(m.Header, bounds);
  d_->recs.assign(barriers.begin(), barriers.end());
  d_->set = MakeBarrierSet(d_->recs);

  size_t pairCount = SisterPairsInUse(m);
  size_t facilities = m.Facilities.size();
  // Facilities count from 1, so entry 0 is unused and one entry past the last facility closes its
  // range. Three facilities take five entries.
  d_->first.assign(facilities + 2, 0);
  if (pairCount > 0) d_->bars = MakeSisterBars(m, d_->frame, notices);
  d_->keys.assign(facilities + 1, 0);
  for (size_t f = 1; f <= facilities; ++f) {
    // Written before the facility can be skipped, so one that pays nothing gets an empty range. If
    // facility 1 of two pays bars 0 and 2 and facility 2 none, order is {0, 2} and first is {0, 0,
    // 2, 2}.
    d_->first[f] = static_cast<uint32_t>(d_->order.size());
    d_->keys[f] = m.Facilities[f].MapKey;
    if (!PaysPenalties(m, pairCount, static_cast<int>(f))) continue;
    for (size_t i = 0; i < d_->bars.size(); ++i) {
      if (Concerns(d_->bars[i], d_->keys[f])) d_->order.push_back(static_cast<uint32_t>(i));
    }
  }
  d_->first[facilities + 1] = static_cast<uint32_t>(d_->order.size());

  d_->crossFirst.assign(d_->set.n + 1, 0);
  for (size_t i = 0; i < d_->set.n; ++i) {
    const BarrierMilesRec& b = d_->recs[i];
    d_->crossFirst[i] = static_cast<uint32_t>(d_->crossX.size());
    // The record's crosspoints are read from index 1; the flat lists count from 0.
    for (int16_t j = 1; j <= CrosspointsInUse(b.CrossCount); ++j) {
      d_->crossOwner.push_back(static_cast<uint32_t>(i));
      d_->crossX.push_back(b.CrossX[static_cast<size_t>(j)]);
      d_->crossY.push_back(b.CrossY[static_cast<size_t>(j)]);
    }
  }
  d_->crossFirst[d_->set.n] = static_cast<uint32_t>(d_->crossX.size());
  // Only the first 64 barriers fit in the mask. A later one without crosspoints has no bit, and
  // its routes are left to the walk.
  for (size_t i = 0; i < std::min<size_t>(d_->set.n, 64); ++i) {
    if (d_->crossFirst[i] == d_->crossFirst[i + 1]) d_->plainBars |= uint64_t{1} << i;
  }
  const size_t cps = d_->crossX.size();
  // At the limit of 512 crosspoints the table takes 2 MiB of doubles. Beyond it crossPair stays
  // empty, and the walk computes each distance when it needs it.
  if (cps * cps <= kMaxCrossPairs) {
    d_->crossPair.resize(cps * cps);
    for (size_t a = 0; a < cps; ++a) {
      for (size_t b = 0; b < cps; ++b)
        d_->crossPair[a * cps + b] = Dist(d_->crossX[a], d_->crossY[a], d_->crossX[b], d_->crossY[b]);
    }
  }
  const size_t n = d_->set.n;
  if (n > 0 && n <= kMaxBoxedBarriers) {
    const size_t boxes = n * kPieces;
    for (auto* v : {&d_->boxX0, &d_->boxX1, &d_->boxY0, &d_->boxY1}) v->resize(boxes);
    d_->boxed.resize(boxes);
    d_->pieceScale.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const BarrierMilesRec& b = d_->recs[i];
      const double ex = double{b.X2} - b.X1, ey = double{b.Y2} - b.Y1;
      // Turns a projection on the barrier into a piece number. On a barrier of length 10, a point
      // 6 along gives 60 * 4 / 100 = 2.4, so piece 2. A barrier of no length gives infinity here
      // and NaN for the point, which PieceBox takes as the first piece.
      d_->pieceScale[i] = kPieces / (ex * ex + ey * ey);
      d_->pieceLines.insert(d_->pieceLines.end(), {double{b.X1}, double{b.Y1}, ex, ey, d_->pieceScale[i]});
    }
    d_->boxBounds.Resize(boxes * n);
    for (size_t q = 0; q < boxes; ++q) {
      const BarrierMilesRec& b = d_->recs[q / kPieces];
      // A little room for the rounding of the crossing point.
      const double margin = 0x1p-12 * (std::max({std::fabs(double{b.X1}), std::fabs(double{b.X2}),
                                                 std::fabs(double{b.Y1}), std::fabs(double{b.Y2})}) +
                                       1);
      // The piece's two ends as fractions of the barrier: q = 6 is piece 2 of barrier 1, from 0.5
      // to 0.75.
      const double u0 = static_cast<double>(q % kPieces) / kPieces, u1 = static_cast<double>(q % kPieces + 1) / kPieces;
      const double x0 = b.X1 + u0 * (double{b.X2} - b.X1), x1 = b.X1 + u1 * (double{b.X2} - b.X1);
      const double y0 = b.Y1 + u0 * (double{b.Y2} - b.Y1), y1 = b.Y1 + u1 * (double{b.Y2} - b.Y1);
      d_->boxX0[q] = std::min(x0, x1) - margin;
      d_->boxX1[q] = std::max(x0, x1) + margin;
      d_->boxY0[q] = std::min(y0, y1) - margin;
      d_->boxY1[q] = std::max(y0, y1) + margin;
      d_->boxed[q] = std::isfinite(d_->boxX0[q]) && std::isfinite(d_->boxX1[q]) && std::isfinite(d_->boxY0[q]) &&
                     std::isfinite(d_->boxY1[q]);
      const double none = std::nan("");
      // Every comparison with NaN is false, so a piece without a box can never count as a hit, and
      // the vector loops need no separate flag.
      for (const double v : {d_->boxX0[q], d_->boxX1[q], d_->boxY0[q], d_->boxY1[q]}) {
        d_->pieceBoxes.push_back(d_->boxed[q] ? v : none);
      }
      // The bounds of such a piece stay unset, so boxed[q] must be tested before they are read, as
      // FillBlock does.
      if (!d_->boxed[q]) continue;
      BoundBox(n, d_->set.ax.data(), d_->set.ay.data(), d_->set.dbx.data(), d_->set.dby.data(), d_->set.odd.data(),
               d_->boxX0[q], d_->boxX1[q], d_->boxY0[q], d_->boxY1[q], d_->boxBounds, q * n);
    }
  }
}

// Walks from each crosspoint in [from, to) to each facility. The walk may go on to any other
// crosspoint or piece, so the whole block must have been through FillBlock first, not just this
// range. Separate ranges write separate entries, and the scratch is local.
void RouteMeter::FillRests(const double* facX, const double* facY, size_t from, size_t to, Block& block) const {
  if (block.rests.empty()) return;
  const size_t count = block.count;
  Scratch scratch;
  scratch.crossed.assign(d_->set.n, 0);
  scratch.marks.assign((d_->set.n + 7) / 8 * 8, 0);
  for (size_t cp = from; cp < std::min(to, block.crosspoints); ++cp) {
    const size_t owner = d_->crossOwner[cp];
    const Pt p{d_->crossX[cp], d_->crossY[cp]};
    for (size_t k = 0; k < count; ++k) {
      // The state of any route that has just crossed the crosspoint's barrier there.
      const Pt facW{facX[k], facY[k]};
      FilteredScan rest(d_->path, scratch.crossed, scratch.route, scratch.marks);
      rest.Begin();
      // The owner is marked in the scan but not reported to the sink, so it stays out of
      // kept.crossed. A route arriving here has just crossed the owner, and TakeRest would
      // otherwise refuse every rest.
      rest.Cross(owner);
      WalkState st;
      st.p = p;
      st.c = SideWeight(d_->recs[owner], facW);
      const size_t at = k * block.crosspoints + cp;
      Rest& kept = block.rests[at];
      // Adding -0.0 leaves any number as it is, even -0.0 itself, so unused legs can be summed
      // without changing a bit.
      kept = Rest{{-0.0, -0.0, -0.0, -0.0}, 0, 0, 0, 0};
      KeepRest sink{kept, block.restMore.data() + at * kRestMore};
      // The walk starts at a crosspoint, not at a sector, so the first-scan bits, the slot and the
      // sector position are not read; facW only fills the sector's place.
      Walker::Run(*d_, &block, nullptr, k, 0, facW, facW, scratch, rest, st, false, static_cast<long>(cp), sink);
      // Kept apart from the other legs because a route adds its final leg last, after its own sum
      // has been rounded to float.
      kept.last = Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c;
      // The vector loop sums a rest of at most kRestSummed legs; a longer one is left to its
      // second loop or the walk.
      kept.barred = kept.count <= kRestSummed ? kept.crossed : ~uint64_t{0};
    }
  }
}

// Sizes the tables and returns the number of parts FillBlock has to cover, or 0 when the block
// gets no tables. The flag ready says only that the sizes are set; the filling must follow before
// routes read them.
size_t RouteMeter::SizeBlock(size_t count, Block& block) const {
  const size_t n = d_->set.n;
  const size_t cps = d_->crossX.size();
  const size_t words = (n + 63) / 64;
  // Cleared first, so a block used before and now turned down is ignored by MeasureTile.
  block.ready = false;
  if (n == 0 || count == 0 || cps * count * (sizeof(double) + words * sizeof(uint64_t)) > kMaxBlockBytes ||
      n * count * sizeof(float) > kMaxBlockBytes) {
    return 0;
  }
  block.count = count;
  block.words = words;
  block.crosspoints = cps;
  block.crossDist.resize(cps * count);
  // Zeroed because FillBlock only sets bits here, while crossDist and side have every cell
  // written.
  block.crossBits.assign(cps * words * count, 0);
  block.side.resize(n * count);
  const bool boxes = !d_->boxed.empty() && n * kPieces * words * count * sizeof(uint64_t) <= kMaxBlockBytes;
  block.barBits.assign(boxes ? n * kPieces * words * count : 0, 0);
  // The rests are measured by the lines routes read (a Rest each); the legs past a Rest's, read
  // by the few routes whose rests have more, come on top.
  const size_t rests = n <= 64 && cps * count * sizeof(Rest) <= kMaxBlockBytes ? cps * count : 0;
  block.rests.resize(rests);
  block.restMore.resize(rests * kRestMore);
  block.ready = true;
  // At least one part even without crosspoints, since the multipliers and the pieces' tables still
  // have to be filled.
  return std::max<size_t>(cps, 1);
}

void RouteMeter::FillBlock(const double* facX, const double* facY, size_t from, size_t to, Block& block) const {
  const BarrierSet& set = d_->set;
  const size_t n = set.n;
  const size_t count = block.count, words = block.words;
  const size_t cps = block.crosspoints;
  // No entry equals the route number 1 passed to MarkFrom, so no barrier is left out as crossed.
  // The walk applies its own route's crossings when it scans the bits.
  std::vector<uint32_t> none(n, 0);
  std::vector<uint8_t> marks((n + 7) / 8 * 8, 0);
  std::vector<uint32_t> boxMarks(n, 0);
  if (from == 0) {
    // The multipliers go with the first part.
    for (size_t k = 0; k < count; ++k) {
      for (size_t i = 0; i < n; ++i) block.side[k * n + i] = SideWeight(set.recs[i], Pt{facX[k], facY[k]});
    }
  }
  {
    // The pieces' tables are shared out over the parts in proportion.
    const size_t boxes = n * kPieces;
    const size_t parts = std::max<size_t>(cps, 1);
    // Rounding down at shared limits makes neighbouring parts meet without gap or overlap: with 40
    // boxes and 6 parts, [2, 4) takes boxes 13 to 25.
    const size_t boxFrom = from * boxes / parts, boxTo = std::min(to, parts) * boxes / parts;
    for (size_t k = 0; k < count && !block.barBits.empty(); ++k) {
      for (size_t q = boxFrom; q < boxTo; ++q) {
        uint64_t* bits = block.barBits.data() + (k * boxes + q) * words;
        const Span qx = SpanOfDiff(facX[k], d_->boxX0[q], d_->boxX1[q]);
        const Span qy = SpanOfDiff(facY[k], d_->boxY0[q], d_->boxY1[q]);
        // Without finite bounds nothing can be ruled out, so every barrier is marked and the
        // walk's scan decides.
        if (!d_->boxed[q] || !Finite(qx) || !Finite(qy)) {
          std::fill(boxMarks.begin(), boxMarks.end(), uint32_t{1});
        } else {
          TileCandidates(d_->path, n, set.dbx.data(), set.dby.data(), d_->boxBounds, q * n, qx, qy,
                         FanOf(d_->boxX0[q], d_->boxX1[q], d_->boxY0[q], d_->boxY1[q], facX[k], facY[k]),
                         boxMarks.data());
        }
        MarkBits(d_->path, n, boxMarks.data(), bits);
      }
    }
  }
  for (size_t cp = from; cp < std::min(to, cps); ++cp) {
    const Pt p{d_->crossX[cp], d_->crossY[cp]};
    for (size_t k = 0; k < count; ++k) {
      block.crossDist[k * cps + cp] = Dist(p.x, p.y, facX[k], facY[k]);
      // The segment a walk standing at this crosspoint scans towards the facility.
      MarkFrom(d_->path, set, p, Diff(facX[k], p.x), Diff(facY[k], p.y), none.data(), 1, marks.data());
      uint64_t* bits = block.crossBits.data() + (k * cps + cp) * words;
      for (size_t i = 0; i < n; ++i) {
        if (marks[i] != 0) bits[i / 64] |= uint64_t{1} << (i % 64);
      }
    }
  }
}

// Defined here, where Data is complete, as unique_ptr needs that to delete it.
RouteMeter::~RouteMeter() = default;

RouteMeter::Position RouteMeter::Convert(double x, double y, Notices& notices) const {
  return Position{WorkX(d_->frame, x, notices), WorkY(d_->frame, y, notices)};
}

// True when the route is surely a plain straight line: no barriers at all and no bars to pay. A
// facility number outside the table pays nothing.
bool RouteMeter::Straight(int fac) const {
  if (d_->set.n > 0) return false;
  if (fac < 1 || static_cast<size_t>(fac) + 1 >= d_->first.size()) return true;
  return d_->first[static_cast<size_t>(fac)] == d_->first[static_cast<size_t>(fac) + 1];
}

double RouteMeter::Measure(Position fac, Position sec, int facIndex, Scratch& scratch) const {
  const Pt facW{fac.x, fac.y};
  const Pt secW{sec.x, sec.y};
  WalkState st;
  st.p = secW;
  if (facIndex >= 1 && static_cast<size_t>(facIndex) + 1 < d_->first.size()) {
    auto f = static_cast<size_t>(facIndex);
    uint32_t begin = d_->first[f];
    uint32_t end = d_->first[f + 1];
    if (begin != end) {
      const float dqx = Diff(facW.x, secW.x);
      const float dqy = Diff(facW.y, secW.y);
      for (uint32_t k = begin; k < end; ++k) {
        // Penalties go in before any leg, as in MeasureTile; float sums depend on their order.
        st.r = AddPenalty(st.r, d_->bars[d_->order[k]], secW, facW, dqx, dqy, d_->keys[f]);
      }
    }
  }
  // The stamps and the route number are reset together, since a stamp has meaning only against
  // that number.
  if (scratch.crossed.size() < d_->set.n) {
    scratch.crossed.assign(d_->set.n, 0);
    scratch.route = 0;
    scratch.marks.assign((d_->set.n + 7) / 8 * 8, 0);  // whole words, the tail never marked
  }
  FilteredScan scan(d_->path, scratch.crossed, scratch.route, scratch.marks);
  NoRecorder none;
  Walk(d_->set, facW, st, scan, none);
  return Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c + st.r;
}

}  // namespace tavri
