#include "calc/barrier_route.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "calc/barrier_miles.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "calc/route_math.h"
#include "model/model.h"

namespace tavri {

namespace {

using route::Crosses;
using route::Crossing;
using route::Diff;
using route::Dist;
using route::Pt;

// The barriers laid out for the scans: end 1 (also as single, for the fast form of the
// differences), and the end-to-end difference.
struct BarrierSet {
  const BarrierMilesRec* recs = nullptr;
  size_t n = 0;
  std::vector<double> ax, ay;
  std::vector<float> axf, ayf;
  std::vector<float> dbx, dby;
  // 1 for a barrier whose end 1 or end-to-end difference is not finite: no bound holds for it.
  std::vector<uint8_t> odd;
  // Smallest nonzero and largest magnitude of the end-1 coordinates, per axis.
  float minAbsX = 0, maxAbsX = 0, minAbsY = 0, maxAbsY = 0;
};

// NaN must spoil the bounds (and so the single-precision differences), which plain min and max
// would drop.
void WidenMagnitudes(float v, float& smallest, float& largest) {
  float a = std::fabs(v);
  if (std::isnan(a)) {
    smallest = largest = NAN;
    return;
  }
  if (a != 0 && a < smallest) smallest = a;
  if (a > largest) largest = a;
}

BarrierSet MakeBarrierSet(std::span<const BarrierMilesRec> recs) {
  BarrierSet set;
  set.recs = recs.data();
  set.n = recs.size();
  set.ax.resize(set.n);
  set.ay.resize(set.n);
  set.axf.resize(set.n);
  set.ayf.resize(set.n);
  set.dbx.resize(set.n);
  set.dby.resize(set.n);
  set.odd.resize(set.n);
  set.minAbsX = set.minAbsY = HUGE_VALF;
  for (size_t i = 0; i < set.n; ++i) {
    const BarrierMilesRec& b = recs[i];
    set.ax[i] = set.axf[i] = b.X1;
    set.ay[i] = set.ayf[i] = b.Y1;
    set.dbx[i] = Diff(b.X2, b.X1);
    set.dby[i] = Diff(b.Y2, b.Y1);
    set.odd[i] = !(std::isfinite(set.axf[i]) && std::isfinite(set.ayf[i]) && std::isfinite(set.dbx[i]) &&
                   std::isfinite(set.dby[i]));
    WidenMagnitudes(b.X1, set.minAbsX, set.maxAbsX);
    WidenMagnitudes(b.Y1, set.minAbsY, set.maxAbsY);
  }
  return set;
}

// Whether p - a, for every end-1 coordinate a of one axis, is exact in double: p is a single
// and within 2^27 of every nonzero a in magnitude. Then rounding the double difference to single
// is the single-precision difference itself, and the scan may take that.
bool SingleDifferencesExact(double p, float minAbs, float maxAbs) {
  auto pf = static_cast<float>(p);
  if (static_cast<double>(pf) != p) return false;
  if (pf == 0) return std::isfinite(maxAbs);
  float a = std::fabs(pf);
  return a >= maxAbs * 0x1p-27f && a <= minAbs * 0x1p27f && std::isfinite(a);
}

// A sister pair's bar in working units, with what its penalty needs.
struct SisterBar {
  double ax = 0, ay = 0, bx = 0, by = 0;
  float dbx = 0, dby = 0;
  int32_t key1 = 0, key2 = 0;
  float strength1 = 0, strength2 = 0;
  bool suspended = false;
};

std::vector<SisterBar> MakeSisterBars(const Model& m, const WorkFrame& frame, Notices& notices) {
  size_t n = SisterPairsInUse(m);
  std::vector<SisterBar> bars(n);
  for (size_t i = 1; i <= n; ++i) {
    const BarrierRec& rec = m.SisterBarriers[i];
    const SisterPair& pair = m.SisterPairs[i];
    SisterBar& bar = bars[i - 1];
    bar.ax = WorkX(frame, rec.X1, notices);
    bar.ay = WorkY(frame, rec.Y1, notices);
    bar.bx = WorkX(frame, rec.X2, notices);
    bar.by = WorkY(frame, rec.Y2, notices);
    bar.dbx = Diff(bar.bx, bar.ax);
    bar.dby = Diff(bar.by, bar.ay);
    bar.key1 = pair.Facility1Key;
    bar.key2 = pair.Facility2Key;
    bar.strength1 = pair.Strength1;
    bar.strength2 = pair.Strength2;
    // Any value but 0 counts as suspended: a file may hold anything in that field.
    bar.suspended = rec.CrossCount != 0;
  }
  return bars;
}

bool Concerns(const SisterBar& bar, int32_t facKey) {
  return !bar.suspended && (bar.key1 == facKey || bar.key2 == facKey);
}

// Whether facility fac pays sister penalties at all: a member, open, in a model with pairs.
bool PaysPenalties(const Model& m, size_t pairCount, int fac) {
  if (fac < 1 || pairCount == 0) return false;
  auto f = static_cast<size_t>(fac);
  if (f > m.Facilities.size() || f > m.SisterMember.size() || f > m.ClosedFlag.size()) return false;
  return m.SisterMember[f] && !m.ClosedFlag[f];
}

// One pair's share of the penalty: the straight segment from the sector to the facility against
// the bar, charged at the strength that weighs this facility's routes.
float AddPenalty(float r, const SisterBar& bar, Pt sec, Pt fac, float dqx, float dqy, int32_t facKey) {
  Crossing at;
  if (!Crosses(sec.x, sec.y, dqx, dqy, bar.ax, bar.ay, bar.dbx, bar.dby, route::kParallelTolerance, at)) return r;
  double e = std::min(Dist(sec.x, sec.y, bar.ax, bar.ay), Dist(sec.x, sec.y, bar.bx, bar.by));
  double x = Dist(sec.x, sec.y, at.x, at.y);
  double j = e;
  if (r + x < e) j = r + x;
  float strength = facKey == bar.key1 ? bar.strength2 : bar.strength1;
  return static_cast<float>(r + strength * j);
}

// The state of a route on its way from the sector to the facility.
struct WalkState {
  Pt p;
  float c = 1;  // weight multiplier
  float r = 0;  // length so far, sister penalty included
};

struct NoRecorder {
  void Candidate(size_t, const Crossing&) {}
  void Crosspoint(size_t, int16_t) {}
  void Point() {}
  void Leg(double) {}
  void Move() {}
};

// Keeps the crossing nearest to P, the lower-numbered barrier on a tie.
struct Nearest {
  long found = -1;
  double d2 = route::kSearchBound;

  template <class Rec>
  void Offer(size_t i, double px, double py, const Crossing& at, Crossing& best, Rec& rec) {
    double dx = px - at.x;
    double dy = py - at.y;
    double dist2 = dx * dx + dy * dy;
    if (dist2 < d2) {
      d2 = dist2;
      found = static_cast<long>(i);
      best = at;
      rec.Candidate(i, at);
    }
  }
};

// Nearest::Offer of barrier i when Crosses accepts it, with the same values, only in an order
// that leaves the test of s until the crossing is known to be nearer than the best so far: a
// crossing that is not nearer is never taken, whether or not its s lies inside.
inline void OfferNearer(const BarrierSet& set, size_t i, Pt p, float dqx, float dqy, Nearest& nearest,
                        Crossing& best) {
  const float dbx = set.dbx[i], dby = set.dby[i];
  const float d = dqy * dbx - dby * dqx;
  if (d >= -route::kParallelTolerance && d <= route::kParallelTolerance) return;
  const float dax = Diff(set.ax[i], p.x);
  const float day = Diff(set.ay[i], p.y);
  const float t = (day * dbx - dax * dby) / d;
  if (!(t > 0 && t < 1)) return;
  Crossing at;
  at.x = static_cast<float>(p.x + static_cast<double>(t * dqx));
  at.y = static_cast<float>(p.y + static_cast<double>(t * dqy));
  const double dx = p.x - at.x;
  const double dy = p.y - at.y;
  const double dist2 = dx * dx + dy * dy;
  if (!(dist2 < nearest.d2)) return;
  const float s = (day * dqx - dqy * dax) / d;
  if (!(s > 0 && s < 1)) return;
  nearest.d2 = dist2;
  nearest.found = static_cast<long>(i);
  best = at;
}

// The reference scan: every barrier not yet crossed, through the crossing test.
class PlainScan {
 public:
  explicit PlainScan(size_t n) : used_(n) {}
  void Begin() { std::fill(used_.begin(), used_.end(), uint8_t{0}); }
  void Cross(size_t i) { used_[i] = 1; }

  template <class Rec>
  long Scan(const BarrierSet& set, Pt p, float dqx, float dqy, Crossing& best, Rec& rec) const {
    Nearest nearest;
    for (size_t i = 0; i < set.n; ++i) {
      if (used_[i]) continue;
      Crossing at;
      if (Crosses(p.x, p.y, dqx, dqy, set.ax[i], set.ay[i], set.dbx[i], set.dby[i], route::kParallelTolerance, at)) {
        nearest.Offer(i, p.x, p.y, at, best, rec);
      }
    }
    return nearest.found;
  }

 private:
  std::vector<uint8_t> used_;
};

// Marks the barriers the crossing test may accept, from the very values it computes: its
// determinant d and the numerators of t and s, each by the same single-precision operations.
// Rounding is monotonic, so t = tn / d can lie strictly between 0 and 1 only when tn lies
// strictly between 0 and d; a barrier failing that, or within the parallel tolerance, is one the
// test rejects. No division and no branch, so the loop runs over several barriers at once.
// Coord is double where P needs the differences rounded from double, float where they are exact.
template <class Coord>
inline void MarkCandidatesOf(size_t n, const Coord* ax, const Coord* ay, const float* dbx, const float* dby,
                             const uint32_t* crossed, uint32_t route, Coord px, Coord py, float dqx, float dqy,
                             uint8_t* out) {
  const auto tolerance = static_cast<float>(route::kParallelTolerance);
  for (size_t i = 0; i < n; ++i) {
    auto dax = static_cast<float>(ax[i] - px);
    auto day = static_cast<float>(ay[i] - py);
    float d = dqy * dbx[i] - dby[i] * dqx;
    float tn = day * dbx[i] - dax * dby[i];
    float sn = day * dqx - dqy * dax;
    bool above = (d > tolerance) & (tn > 0) & (tn < d) & (sn > 0) & (sn < d);
    bool below = (d < -tolerance) & (tn < 0) & (tn > d) & (sn < 0) & (sn > d);
    out[i] = static_cast<uint8_t>((above | below) & (crossed[i] != route));
  }
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void MarkCandidates(size_t n, const double* ax, const double* ay,
                                                                      const float* dbx, const float* dby,
                                                                      const uint32_t* crossed, uint32_t route,
                                                                      double px, double py, float dqx, float dqy,
                                                                      uint8_t* out) {
  MarkCandidatesOf(n, ax, ay, dbx, dby, crossed, route, px, py, dqx, dqy, out);
}

__attribute__((target_clones("avx512f", "avx2", "default"))) void MarkCandidates(size_t n, const float* ax, const float* ay,
                                                                      const float* dbx, const float* dby,
                                                                      const uint32_t* crossed, uint32_t route,
                                                                      float px, float py, float dqx, float dqy,
                                                                      uint8_t* out) {
  MarkCandidatesOf(n, ax, ay, dbx, dby, crossed, route, px, py, dqx, dqy, out);
}

// Marks the barriers not crossed on this route that the crossing test may accept on the segment
// from p along dq, by single differences where they are exact and double ones otherwise.
void MarkFrom(const BarrierSet& set, Pt p, float dqx, float dqy, const uint32_t* crossed, uint32_t route,
              uint8_t* marks) {
  if (SingleDifferencesExact(p.x, set.minAbsX, set.maxAbsX) && SingleDifferencesExact(p.y, set.minAbsY, set.maxAbsY)) {
    MarkCandidates(set.n, set.axf.data(), set.ayf.data(), set.dbx.data(), set.dby.data(), crossed, route,
                   static_cast<float>(p.x), static_cast<float>(p.y), dqx, dqy, marks);
  } else {
    MarkCandidates(set.n, set.ax.data(), set.ay.data(), set.dbx.data(), set.dby.data(), crossed, route, p.x, p.y, dqx,
                   dqy, marks);
  }
}

// The nearest crossing among the barriers whose bits are set (barriers 64 w .. 64 w + 63 in
// words[w * stride]), leaving those crossed on this route.
long ScanBits(const BarrierSet& set, const uint64_t* words, size_t stride, const uint32_t* crossed, uint32_t route,
              Pt p, float dqx, float dqy, Crossing& best) {
  Nearest nearest;
  for (size_t w = 0; w * 64 < set.n; ++w) {
    for (uint64_t bits = words[w * stride]; bits != 0; bits &= bits - 1) {
      const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(bits));
      if (crossed[i] != route) OfferNearer(set, i, p, dqx, dqy, nearest, best);
    }
  }
  return nearest.found;
}

// The nearest crossing among the barriers whose bits are set (stride 1), each first through the
// division-free conditions of MarkCandidatesOf: the bits need only hold every barrier that
// MarkFrom would mark, and the barriers reach OfferNearer in the same order as from its marks.
long ScanCandidates(const BarrierSet& set, const uint64_t* words, const uint32_t* crossed, uint32_t route, Pt p,
                    float dqx, float dqy, Crossing& best) {
  const auto tolerance = static_cast<float>(route::kParallelTolerance);
  Nearest nearest;
  for (size_t w = 0; w * 64 < set.n; ++w) {
    for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
      const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(bits));
      if (crossed[i] == route) continue;
      const float dbx = set.dbx[i], dby = set.dby[i];
      const float dax = Diff(set.ax[i], p.x);
      const float day = Diff(set.ay[i], p.y);
      const float d = dqy * dbx - dby * dqx;
      const float tn = day * dbx - dax * dby;
      const float sn = day * dqx - dqy * dax;
      const bool above = (d > tolerance) & (tn > 0) & (tn < d) & (sn > 0) & (sn < d);
      const bool below = (d < -tolerance) & (tn < 0) & (tn > d) & (sn < 0) & (sn > d);
      if (above | below) OfferNearer(set, i, p, dqx, dqy, nearest, best);
    }
  }
  return nearest.found;
}

// The scan of RouteMeter: only the marked barriers go through the full test. A barrier crossed
// on this route holds the route's number, so nothing is cleared between routes.
class FilteredScan {
 public:
  FilteredScan(std::vector<uint32_t>& crossed, uint32_t& route, std::vector<uint8_t>& marks)
      : crossed_(crossed), route_(route), marks_(marks) {}

  void Begin() {
    if (++route_ == 0) {
      std::fill(crossed_.begin(), crossed_.end(), 0u);
      route_ = 1;
    }
  }
  void Cross(size_t i) { crossed_[i] = route_; }

  template <class Rec>
  long Scan(const BarrierSet& set, Pt p, float dqx, float dqy, Crossing& best, Rec& rec) const {
    static_assert(std::is_same_v<Rec, NoRecorder>, "the filtered scan records no route");
    uint8_t* marks = marks_.data();
    MarkFrom(set, p, dqx, dqy, crossed_.data(), route_, marks);
    Nearest nearest;
    // Eight marks at a time: most words are all zero.
    for (size_t base = 0; base < set.n; base += 8) {
      uint64_t word;
      std::memcpy(&word, marks + base, sizeof word);
      while (word != 0) {
        size_t i = base + static_cast<size_t>(std::countr_zero(word)) / 8;
        word &= word - 1;
        OfferNearer(set, i, p, dqx, dqy, nearest, best);
      }
    }
    return nearest.found;
  }

 private:
  std::vector<uint32_t>& crossed_;
  uint32_t& route_;
  std::vector<uint8_t>& marks_;
};

// Bounds of a single-precision value over the routes of a tile, lo <= hi.
struct Span {
  float lo = 0;
  float hi = 0;
};

// Rounding to nearest keeps order, so an operation that is monotonic in each operand, rounded,
// is bounded by the same operation on the bounds, rounded the same way.
inline Span SpanOfDiff(double a, double pLo, double pHi) { return Span{Diff(a, pHi), Diff(a, pLo)}; }
inline Span Times(Span x, float c) {
  const float a = x.lo * c, b = x.hi * c;
  return Span{std::min(a, b), std::max(a, b)};
}
inline Span Times(Span x, Span y) {
  const float a = x.lo * y.lo, b = x.lo * y.hi, c = x.hi * y.lo, d = x.hi * y.hi;
  return Span{std::min(std::min(a, b), std::min(c, d)), std::max(std::max(a, b), std::max(c, d))};
}
inline Span Minus(Span a, Span b) { return Span{a.lo - b.hi, a.hi - b.lo}; }
inline bool Finite(float v) { return std::fabs(v) <= 3.40282347e38f; }
inline bool Finite(Span s) { return Finite(s.lo) & Finite(s.hi); }

// A box of route starts, by its centre and half sizes, and the facility the routes go to.
struct Fan {
  double cx = 0, cy = 0, hx = 0, hy = 0;
  double fx = 0, fy = 0;
};

// The half sizes are widened by a little more than the rounding of the centre, so that the box
// they give holds [x0, x1] x [y0, y1] whole.
inline Fan FanOf(double x0, double x1, double y0, double y1, double fx, double fy) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double hx = (x1 - x0) / 2 + 0x1p-50 * std::max(std::fabs(x0), std::fabs(x1));
  const double hy = (y1 - y0) / 2 + 0x1p-50 * std::max(std::fabs(y0), std::fabs(y1));
  return Fan{cx, cy, hx, hy, fx, fy};
}

// Marks the barriers the first scans of a facility's routes from a box may accept: bounds of the
// determinant d and of the numerators of t and s of those routes (from the bounds of the
// differences, each operation as the test rounds it), against the conditions of
// MarkCandidatesOf. The numerator of s is bounded otherwise, as the bounds of its two products
// would be loose: exactly it is linear in the start, (Ay - Sy)(Fx - Sx) - (Fy - Sy)(Ax - Sx)
// with the squares cancelling, so over the box it lies within its value at the centre plus or
// minus the half sizes times the slopes; rounded in single precision (three roundings on each
// product, one on the difference) it differs from that by at most 4.0002 units of 2^-24 times
// |day dqx| + |dqy dax|, taken here as 6, with room for the double arithmetic and underflow. A
// barrier can pass the conditions only if its bounds can; one whose bounds are not finite, or
// that is odd, is always marked. Inputs other than odd barriers' are finite.
__attribute__((target_clones("avx512f", "avx2", "default"))) void TileCandidates(
    size_t n, const double* __restrict ax, const double* __restrict ay, const float* __restrict dbx,
    const float* __restrict dby, const float* __restrict daxLo, const float* __restrict daxHi,
    const float* __restrict dayLo, const float* __restrict dayHi, const float* __restrict tnLo,
    const float* __restrict tnHi, const uint8_t* __restrict odd, Span qx, Span qy, Fan fan, uint8_t* __restrict out) {
  const auto tolerance = static_cast<float>(route::kParallelTolerance);
  const double fxc = fan.fx - fan.cx, fyc = fan.fy - fan.cy;
  const double fxReach = std::fabs(fxc) + fan.hx, fyReach = std::fabs(fyc) + fan.hy;
  for (size_t i = 0; i < n; ++i) {
    const Span dax{daxLo[i], daxHi[i]}, day{dayLo[i], dayHi[i]}, t{tnLo[i], tnHi[i]};
    const Span d = Minus(Times(qy, dbx[i]), Times(qx, dby[i]));
    const double axc = ax[i] - fan.cx, ayc = ay[i] - fan.cy;
    const double p1 = ayc * fxc, p2 = fyc * axc;
    const double mid = p1 - p2;
    const double half = fan.hx * std::fabs(fyc - ayc) + fan.hy * std::fabs(axc - fxc);
    const double size = (std::fabs(ayc) + fan.hy) * fxReach + fyReach * (std::fabs(axc) + fan.hx);
    const double room = 0x1.8p-22 * size + 0x1p-40 * (std::fabs(p1) + std::fabs(p2) + half) + 1e-30;
    const double snLo = mid - half - room, snHi = mid + half + room;
    const bool above = (d.hi > tolerance) & (t.hi > 0) & (t.lo < d.hi) & (snHi > 0) & (snLo < d.hi);
    const bool below = (d.lo < -tolerance) & (t.lo < 0) & (t.hi > d.lo) & (snLo < 0) & (snHi > d.lo);
    const bool unbounded = !(Finite(d) & Finite(t) & Finite(dax) & Finite(day)) |
                           !((std::fabs(snLo) <= 1.7976931348623157e308) & (std::fabs(snHi) <= 1.7976931348623157e308));
    out[i] = static_cast<uint8_t>(above | below | unbounded | (odd[i] != 0));
  }
}

// Crosses and Nearest::Offer for one route from (px, py) along (dqx, dqy), given the test's
// determinant and numerators, written without a branch for the vector loops below: the crossing
// replaces the route's nearest so far when it is accepted, allowed and strictly nearer.
__attribute__((always_inline)) inline void OfferLane(float d, float tn, float sn, bool allowed, double px, double py,
                                                     float dqx, float dqy, int32_t index, double& bestD2,
                                                     int32_t& bestI, float& atX, float& atY) {
  const double dd = d;
  const float t = tn / d;
  const float s = sn / d;
  // Outside the parallel tolerance, as Crosses has it (NaN is neither inside nor outside: s and
  // t then fail their own tests).
  const bool crosses = ((dd < -route::kParallelTolerance) | (dd > route::kParallelTolerance)) & (t > 0) & (t < 1) &
                       (s > 0) & (s < 1) & allowed;
  const auto x = static_cast<float>(px + static_cast<double>(t * dqx));
  const auto y = static_cast<float>(py + static_cast<double>(t * dqy));
  const double ex = px - x;
  const double ey = py - y;
  const double dist2 = ex * ex + ey * ey;
  const bool nearer = crosses & (dist2 < bestD2);
  bestD2 = nearer ? dist2 : bestD2;
  bestI = nearer ? index : bestI;
  atX = nearer ? x : atX;
  atY = nearer ? y : atY;
}

// The first scans of a facility's routes from the sectors of a tile, one barrier at a time in
// barrier order, keeping each sector's nearest crossing so far (index -1 for none).
__attribute__((target_clones("avx512f", "avx2", "default"))) void FirstCrossings(
    size_t sectors, int32_t index, float bx, float by, const float* __restrict dax, const float* __restrict day,
    const float* __restrict tn, const float* __restrict dqx, const float* __restrict dqy,
    const double* __restrict sx, const double* __restrict sy, double* __restrict bestD2,
    int32_t* __restrict bestI, float* __restrict atX, float* __restrict atY) {
  for (size_t j = 0; j < sectors; ++j) {
    const float d = dqy[j] * bx - by * dqx[j];
    const float sn = day[j] * dqx[j] - dqy[j] * dax[j];
    OfferLane(d, tn[j], sn, true, sx[j], sy[j], dqx[j], dqy[j], index, bestD2[j], bestI[j], atX[j], atY[j]);
  }
}

// The crosspoint a route from each of lanes sectors takes on crossing one barrier first: for
// crosspoint j (of n, at cx[j], cy[j], toFac[j] from the facility), the distance d1 from the
// sector and d1 + toFac[j]; the first strictly smallest sum wins, as in the walk. best starts at
// the walk's crosspoint start, pick at -1.
__attribute__((target_clones("avx512f", "avx2", "default"))) void PickCrosspoints(
    size_t lanes, int16_t n, const double* __restrict cx, const double* __restrict cy,
    const double* __restrict toFac, const double* __restrict sx, const double* __restrict sy,
    double* __restrict best, double* __restrict leg, int32_t* __restrict pick) {
  for (int16_t j = 0; j < n; ++j) {
    const double x = cx[j], y = cy[j], to = toFac[j];
    for (size_t a = 0; a < lanes; ++a) {
      const double dx = sx[a] - x;
      const double dy = sy[a] - y;
      const double d1 = std::sqrt(dx * dx + dy * dy);
      const double sum = d1 + to;
      const bool take = sum < best[a];
      best[a] = take ? sum : best[a];
      leg[a] = take ? d1 : leg[a];
      pick[a] = take ? j : pick[a];
    }
  }
}

// The second scans of routes that stand on the crossing of a barrier without crosspoints, one
// barrier at a time in barrier order, as FirstCrossings for routes from px, py, each of which
// has crossed barrier crossed[a] (never accepted again).
__attribute__((target_clones("avx512f", "avx2", "default"))) void NextCrossings(
    size_t lanes, int32_t index, double ax, double ay, float bx, float by, const double* __restrict px,
    const double* __restrict py, const float* __restrict dqx, const float* __restrict dqy,
    const int32_t* __restrict crossed, double* __restrict bestD2, int32_t* __restrict bestI, float* __restrict atX,
    float* __restrict atY) {
  for (size_t a = 0; a < lanes; ++a) {
    const float dax = Diff(ax, px[a]);
    const float day = Diff(ay, py[a]);
    const float d = dqy[a] * bx - by * dqx[a];
    const float tn = day * bx - dax * by;
    const float sn = day * dqx[a] - dqy[a] * dax;
    OfferLane(d, tn, sn, crossed[a] != index, px[a], py[a], dqx[a], dqy[a], index, bestD2[a], bestI[a], atX[a],
              atY[a]);
  }
}

// The barrier walk from st.p towards the facility; each barrier is crossed at most once, so the
// walk ends after at most n + 1 scans whatever the coordinates hold.
template <class Scan, class Rec>
void Walk(const BarrierSet& set, Pt fac, WalkState& st, Scan& scan, Rec& rec) {
  if (set.n == 0) return;
  scan.Begin();
  for (;;) {
    float dqx = Diff(fac.x, st.p.x);
    float dqy = Diff(fac.y, st.p.y);
    Crossing at;
    long found = scan.Scan(set, st.p, dqx, dqy, at, rec);
    if (found < 0) break;
    auto i = static_cast<size_t>(found);
    scan.Cross(i);
    const BarrierMilesRec& b = set.recs[i];
    double leg = Dist(st.p.x, st.p.y, at.x, at.y);
    Pt target{at.x, at.y};
    const int16_t count = CrosspointsInUse(b.CrossCount);
    if (count > 0) {
      const float* crossX = b.CrossX.raw();
      const float* crossY = b.CrossY.raw();
      double d1[kMaxCrosspoints];
      double sum[kMaxCrosspoints];
      for (int16_t j = 0; j < count; ++j) {
        d1[j] = Dist(st.p.x, st.p.y, crossX[j], crossY[j]);
        sum[j] = d1[j] + Dist(crossX[j], crossY[j], fac.x, fac.y);
      }
      double bestSum = route::kCrosspointStart;
      for (int16_t j = 0; j < count; ++j) {
        if (sum[j] < bestSum) {
          bestSum = sum[j];
          target = Pt{crossX[j], crossY[j]};
          leg = d1[j];
          rec.Crosspoint(i, static_cast<int16_t>(j + 1));
        }
      }
    }
    rec.Point();
    float w = 1;
    if (b.Weight1 > route::kWeightedBarrier) {
      double vFac = route::SideValue(b.X1, b.Y1, b.X2, b.Y2, fac.x, fac.y);
      double vSide = route::SideValue(b.X1, b.Y1, b.X2, b.Y2, b.SideX, b.SideY);
      w = (vFac > 0 && vSide > 0) || (vFac < 0 && vSide < 0) ? b.Weight1 : b.Weight2;
    }
    double weighted = leg * st.c;
    st.r = static_cast<float>(st.r + weighted);
    rec.Leg(weighted);
    if (leg > route::kMinimalLeg) {
      st.p = target;
      st.c = w;
      rec.Move();
    }
  }
}

// Records the route in model coordinates for the Path display.
class PathRecorder {
 public:
  PathRecorder(RoutePath& path, const Model& m, bool latLong, float secX, float secY, double facX, double facY)
      : path_(path), m_(m), latLong_(latLong), current_{secX, secY}, facX_(facX), facY_(facY) {
    path_.Clear();
    path_.Points.push_back(current_);
  }

  void Candidate(size_t i, const Crossing& at) {
    const BarrierRec& b = m_.Barriers[i + 1];
    if (!latLong_ || CrosspointsInUse(b.CrossCount) > 0) {
      next_ = PathPoint{at.x, at.y};
      return;
    }
    // The crossing in degrees, of the stored ends with the line from the last point shown.
    Crossing shown;
    if (Crosses(current_.X, current_.Y, Diff(facX_, current_.X), Diff(facY_, current_.Y), b.X1, b.Y1, Diff(b.X2, b.X1),
                Diff(b.Y2, b.Y1), route::kDisplayTolerance, shown)) {
      next_ = PathPoint{shown.x, shown.y};
    }
  }
  void Crosspoint(size_t i, int16_t j) {
    const BarrierRec& b = m_.Barriers[i + 1];
    next_ = PathPoint{b.CrossX[j], b.CrossY[j]};
  }
  void Point() { path_.Points.push_back(next_); }
  void Leg(double weighted) { path_.Legs.push_back(static_cast<float>(weighted)); }
  void Move() { current_ = next_; }
  void Finish(double weighted) {
    path_.Points.push_back(PathPoint{static_cast<float>(facX_), static_cast<float>(facY_)});
    path_.Legs.push_back(static_cast<float>(weighted));
  }

 private:
  RoutePath& path_;
  const Model& m_;
  bool latLong_;
  PathPoint current_;
  PathPoint next_;
  double facX_, facY_;
};

}  // namespace

double CalcBarrierDistCached(const Model& m, const CalcState& c, double facX, double facY, double secX, double secY,
                             int fac, Notices& notices) {
  const WorkFrame frame = WorkFrameOf(m.Header, c.DataBounds);
  const Pt facW{WorkX(frame, facX, notices), WorkY(frame, facY, notices)};
  const Pt secW{WorkX(frame, secX, notices), WorkY(frame, secY, notices)};

  WalkState st;
  st.p = secW;
  size_t pairCount = SisterPairsInUse(m);
  if (PaysPenalties(m, pairCount, fac)) {
    const int32_t key = m.Facilities[static_cast<size_t>(fac)].MapKey;
    const std::vector<SisterBar> bars = MakeSisterBars(m, frame, notices);
    const float dqx = Diff(facW.x, secW.x);
    const float dqy = Diff(facW.y, secW.y);
    for (const SisterBar& bar : bars) {
      if (Concerns(bar, key)) st.r = AddPenalty(st.r, bar, secW, facW, dqx, dqy, key);
    }
  }
  size_t n = std::min(BarriersInUse(m), c.BarrierMiles.size());
  BarrierSet set = MakeBarrierSet(std::span<const BarrierMilesRec>(c.BarrierMiles.raw(), n));
  PlainScan scan(set.n);
  NoRecorder none;
  Walk(set, facW, st, scan, none);
  return Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c + st.r;
}

float CalcBarrierDist(const Model& m, const ModelBounds& bounds, double facX, double facY, double secX, double secY,
                      int fac, RoutePath& path, Notices& notices) {
  const WorkFrame frame = WorkFrameOf(m.Header, bounds);
  const Pt facW{WorkX(frame, facX, notices), WorkY(frame, facY, notices)};
  const Pt secW{WorkX(frame, secX, notices), WorkY(frame, secY, notices)};
  PathRecorder rec(path, m, frame.LatLong, static_cast<float>(secX), static_cast<float>(secY), facX, facY);

  WalkState st;
  st.p = secW;
  if (fac != 0) {
    size_t pairCount = SisterPairsInUse(m);
    if (fac > 0 && PaysPenalties(m, pairCount, fac)) {
      const int32_t key = m.Facilities[static_cast<size_t>(fac)].MapKey;
      const std::vector<SisterBar> bars = MakeSisterBars(m, frame, notices);
      const float dqx = Diff(facW.x, secW.x);
      const float dqy = Diff(facW.y, secW.y);
      for (const SisterBar& bar : bars) {
        if (Concerns(bar, key)) st.r = AddPenalty(st.r, bar, secW, facW, dqx, dqy, key);
      }
    }
    Vec1<BarrierMilesRec> miles = ConvertBarriers(m, frame, notices);
    BarrierSet set = MakeBarrierSet(std::span<const BarrierMilesRec>(miles.raw(), miles.size()));
    PlainScan scan(set.n);
    Walk(set, facW, st, scan, rec);
  }
  double last = Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c;
  rec.Finish(last);
  st.r = static_cast<float>(st.r + last);
  return st.r;
}

struct RouteMeter::Data {
  WorkFrame frame;
  std::vector<BarrierMilesRec> recs;
  BarrierSet set;
  std::vector<SisterBar> bars;
  // The bars facility f pays for, in pair order: bars[order[first[f]] .. order[first[f + 1] - 1]].
  std::vector<uint32_t> first;
  std::vector<uint32_t> order;
  std::vector<int32_t> keys;
  // Every barrier's crosspoints in one list: barrier i's are [crossFirst[i], crossFirst[i + 1]).
  std::vector<uint32_t> crossFirst;
  std::vector<uint32_t> crossOwner;  // the barrier of each crosspoint
  std::vector<double> crossX, crossY;
  // Distance between every two crosspoints [a * count + b]; empty when there are too many.
  std::vector<double> crossPair;
  // Each barrier in kPieces pieces along its length, and round piece q (= i * kPieces + p) a box
  // that the crossings of the piece computed on routes nearly always fall in (boxed[q] 0 when
  // its box is not finite); the bounds over that box of the differences from a point in it to
  // each barrier's end 1 and of the numerator of t ([q * n + c]). Empty when there are too many
  // barriers.
  std::vector<double> boxX0, boxX1, boxY0, boxY1;
  std::vector<uint8_t> boxed;
  std::vector<double> pieceScale;  // kPieces over the squared length: a point's piece is near its projection times this
  std::vector<float> boxDaxLo, boxDaxHi, boxDayLo, boxDayHi, boxTnLo, boxTnHi;
};

namespace {

// Above these sizes the tables cost more memory than they save time.
constexpr size_t kMaxCrossPairs = size_t{512} * 512;
constexpr size_t kMaxBoxedBarriers = 128;
constexpr size_t kPieces = 4;
constexpr size_t kMaxBlockBytes = size_t{4} << 20;

}  // namespace

namespace {

// The multiplier the rest of a route carries after crossing barrier b towards the facility.
float SideWeight(const BarrierMilesRec& b, Pt fac) {
  if (!(b.Weight1 > route::kWeightedBarrier)) return 1;
  double vFac = route::SideValue(b.X1, b.Y1, b.X2, b.Y2, fac.x, fac.y);
  double vSide = route::SideValue(b.X1, b.Y1, b.X2, b.Y2, b.SideX, b.SideY);
  return (vFac > 0 && vSide > 0) || (vFac < 0 && vSide < 0) ? b.Weight1 : b.Weight2;
}

// Records the rest of a route for the block's tables.
struct KeepRest {
  RouteMeter::Block::Rest rest;
  double* more;  // legs 2 to 4
  void Crossed(size_t i) { rest.crossed |= uint64_t{1} << i; }
  void Leg(double weighted) {
    if (rest.count == 0) rest.first = weighted;
    if (rest.count >= 1 && rest.count < 4) more[rest.count - 1] = weighted;
    if (rest.count <= 4) ++rest.count;
  }
  bool Moved(const WalkState&, long) { return false; }
};

}  // namespace

// Takes the block's rest of a route as soon as the route stands on a crosspoint whose rest
// crossed none of the barriers this route has crossed.
struct RouteMeter::TakeRest {
  const Block* block;
  size_t k;
  uint64_t crossed = 0;
  const Block::Rest* taken = nullptr;

  void Crossed(size_t i) {
    if (i < 64) crossed |= uint64_t{1} << i;
  }
  void Leg(double) {}
  bool Moved(WalkState& st, long atCross) {
    if (atCross < 0 || block == nullptr || block->rests.empty()) return false;
    const size_t at = k * block->crosspoints + static_cast<size_t>(atCross);
    const Block::Rest& r = block->rests[at];
    if (r.count > 4 || (r.crossed & crossed) != 0) return false;
    if (r.count >= 1) st.r = static_cast<float>(st.r + r.first);
    for (uint8_t j = 1; j < r.count; ++j) st.r = static_cast<float>(st.r + block->restMore[at * 3 + j - 1]);
    taken = &r;
    return true;
  }
};

// The walk of Walk, step for step, for the routes of a block. Where it stands decides what it can
// reuse: at the sector the first scan's marks and the sector's crosspoint distances; at a
// crosspoint the block's marks and distances; anywhere else it computes them. The sink hears of
// each crossing and weighted leg, and may end the walk when it has moved.
struct RouteMeter::Walker {
  static bool InBox(const Data& d, size_t q, Pt p) {
    return d.boxed[q] && p.x >= d.boxX0[q] && p.x <= d.boxX1[q] && p.y >= d.boxY0[q] && p.y <= d.boxY1[q];
  }
  // The box of a piece of barrier i that holds p, -1 for none.
  static long PieceBox(const Data& d, size_t i, Pt p) {
    if (d.boxed.empty()) return -1;
    const BarrierMilesRec& b = d.recs[i];
    const double ex = double{b.X2} - b.X1, ey = double{b.Y2} - b.Y1;
    const double at = std::clamp(((p.x - b.X1) * ex + (p.y - b.Y1) * ey) * d.pieceScale[i], 0.0, kPieces - 1.0);
    const size_t first = i * kPieces;
    const size_t guess = first + (std::isfinite(at) ? static_cast<size_t>(at) : 0);
    if (InBox(d, guess, p)) return static_cast<long>(guess);
    for (size_t q = first; q < first + kPieces; ++q) {
      if (q != guess && InBox(d, q, p)) return static_cast<long>(q);
    }
    return -1;
  }

  template <class Sink>
  __attribute__((always_inline)) static inline void Run(const Data& d, const Block* block, const uint64_t* firstBits, size_t k, size_t slot, Pt secW,
                  Pt facW, Scratch& scratch, FilteredScan& rest, WalkState& state, bool atSector, long atCross,
                  Sink& sink, long firstFound = -1, Crossing firstAt = {}) {
    const BarrierSet& set = d.set;
    const size_t words = (set.n + 63) / 64;
    const size_t cps = d.crossX.size();
    const double* crossX = d.crossX.data();
    const double* crossY = d.crossY.data();
    const uint32_t* crossed = scratch.crossed.data();
    const uint32_t route = scratch.route;
    long atBar = -1;  // the barrier whose crossing the walk stands on
    // The state is kept here, in registers, and handed back as the walk ends.
    WalkState st = state;
    for (;;) {
      const float dqx = Diff(facW.x, st.p.x);
      const float dqy = Diff(facW.y, st.p.y);
      Crossing at;
      long found;
      long piece;
      if (atSector && firstFound >= 0) {
        // The first scan, made for the whole tile.
        found = firstFound;
        at = firstAt;
        firstFound = -1;
      } else if (atSector) {
        found = ScanCandidates(set, firstBits, crossed, route, st.p, dqx, dqy, at);
      } else if (atCross >= 0 && block != nullptr) {
        const uint64_t* bits = block->crossBits.data() + (k * cps + static_cast<size_t>(atCross)) * words;
        found = ScanBits(set, bits, 1, crossed, route, st.p, dqx, dqy, at);
      } else if (atBar >= 0 && block != nullptr && !block->barBits.empty() &&
                 (piece = PieceBox(d, static_cast<size_t>(atBar), st.p)) >= 0) {
        const uint64_t* bits =
            block->barBits.data() + (k * set.n * kPieces + static_cast<size_t>(piece)) * words;
        found = ScanCandidates(set, bits, crossed, route, st.p, dqx, dqy, at);
      } else {
        NoRecorder none;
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
      Pt target{at.x, at.y};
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
            secCross[(base + j) * kTile] = Dist(secW.x, secW.y, crossX[base + j], crossY[base + j]);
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
            d1[j] = Dist(st.p.x, st.p.y, crossX[cp], crossY[cp]);
          }
          sum[j] = d1[j] + (block != nullptr ? block->crossDist[k * cps + cp]
                                             : Dist(crossX[cp], crossY[cp], facW.x, facW.y));
        }
        double bestSum = route::kCrosspointStart;
        for (int16_t j = 0; j < n; ++j) {
          if (sum[j] < bestSum) {
            bestSum = sum[j];
            target = Pt{crossX[base + j], crossY[base + j]};
            leg = d1[j];
            legFound = true;
            targetCross = static_cast<long>(base) + j;
          }
        }
      }
      if (!legFound) leg = Dist(st.p.x, st.p.y, at.x, at.y);
      const float w = block != nullptr ? block->side[k * set.n + i] : SideWeight(b, facW);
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

RouteMeter::RouteMeter(const Model& m, const ModelBounds& bounds, std::span<const BarrierMilesRec> barriers,
                       Notices& notices)
    : d_(std::make_unique<Data>()) {
  d_->frame = WorkFrameOf(m.Header, bounds);
  d_->recs.assign(barriers.begin(), barriers.end());
  d_->set = MakeBarrierSet(d_->recs);

  size_t pairCount = SisterPairsInUse(m);
  size_t facilities = m.Facilities.size();
  d_->first.assign(facilities + 2, 0);
  if (pairCount > 0) d_->bars = MakeSisterBars(m, d_->frame, notices);
  d_->keys.assign(facilities + 1, 0);
  for (size_t f = 1; f <= facilities; ++f) {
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
    for (int16_t j = 1; j <= CrosspointsInUse(b.CrossCount); ++j) {
      d_->crossOwner.push_back(static_cast<uint32_t>(i));
      d_->crossX.push_back(b.CrossX[static_cast<size_t>(j)]);
      d_->crossY.push_back(b.CrossY[static_cast<size_t>(j)]);
    }
  }
  d_->crossFirst[d_->set.n] = static_cast<uint32_t>(d_->crossX.size());
  const size_t cps = d_->crossX.size();
  if (cps * cps <= kMaxCrossPairs) {
    d_->crossPair.resize(cps * cps);
    for (size_t a = 0; a < cps; ++a) {
      for (size_t b = 0; b < cps; ++b) d_->crossPair[a * cps + b] = Dist(d_->crossX[a], d_->crossY[a], d_->crossX[b], d_->crossY[b]);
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
      d_->pieceScale[i] = kPieces / (ex * ex + ey * ey);
    }
    for (auto* v : {&d_->boxDaxLo, &d_->boxDaxHi, &d_->boxDayLo, &d_->boxDayHi, &d_->boxTnLo, &d_->boxTnHi}) {
      v->resize(boxes * n);
    }
    for (size_t q = 0; q < boxes; ++q) {
      const BarrierMilesRec& b = d_->recs[q / kPieces];
      // A little room for the rounding of the crossing point.
      const double margin = 0x1p-12 * (std::max({std::fabs(double{b.X1}), std::fabs(double{b.X2}),
                                                 std::fabs(double{b.Y1}), std::fabs(double{b.Y2})}) +
                                       1);
      const double u0 = static_cast<double>(q % kPieces) / kPieces, u1 = static_cast<double>(q % kPieces + 1) / kPieces;
      const double x0 = b.X1 + u0 * (double{b.X2} - b.X1), x1 = b.X1 + u1 * (double{b.X2} - b.X1);
      const double y0 = b.Y1 + u0 * (double{b.Y2} - b.Y1), y1 = b.Y1 + u1 * (double{b.Y2} - b.Y1);
      d_->boxX0[q] = std::min(x0, x1) - margin;
      d_->boxX1[q] = std::max(x0, x1) + margin;
      d_->boxY0[q] = std::min(y0, y1) - margin;
      d_->boxY1[q] = std::max(y0, y1) + margin;
      d_->boxed[q] = std::isfinite(d_->boxX0[q]) && std::isfinite(d_->boxX1[q]) && std::isfinite(d_->boxY0[q]) &&
                     std::isfinite(d_->boxY1[q]);
      if (!d_->boxed[q]) continue;
      for (size_t c = 0; c < n; ++c) {
        const Span sx = SpanOfDiff(d_->set.ax[c], d_->boxX0[q], d_->boxX1[q]);
        const Span sy = SpanOfDiff(d_->set.ay[c], d_->boxY0[q], d_->boxY1[q]);
        const Span t = Minus(Times(sy, d_->set.dbx[c]), Times(sx, d_->set.dby[c]));
        const size_t at = q * n + c;
        d_->boxDaxLo[at] = sx.lo;
        d_->boxDaxHi[at] = sx.hi;
        d_->boxDayLo[at] = sy.lo;
        d_->boxDayHi[at] = sy.hi;
        d_->boxTnLo[at] = t.lo;
        d_->boxTnHi[at] = t.hi;
      }
    }
  }
}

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
      FilteredScan rest(scratch.crossed, scratch.route, scratch.marks);
      rest.Begin();
      rest.Cross(owner);
      WalkState st;
      st.p = p;
      st.c = SideWeight(d_->recs[owner], facW);
      const size_t at = k * block.crosspoints + cp;
      KeepRest sink{{}, block.restMore.data() + at * 3};
      Walker::Run(*d_, &block, nullptr, k, 0, facW, facW, scratch, rest, st, false, static_cast<long>(cp), sink);
      sink.rest.last = Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c;
      block.rests[at] = sink.rest;
    }
  }
}

size_t RouteMeter::SizeBlock(size_t count, Block& block) const {
  const size_t n = d_->set.n;
  const size_t cps = d_->crossX.size();
  const size_t words = (n + 63) / 64;
  block.ready = false;
  if (n == 0 || count == 0 || cps * count * (sizeof(double) + words * sizeof(uint64_t)) > kMaxBlockBytes ||
      n * count * sizeof(float) > kMaxBlockBytes) {
    return 0;
  }
  block.count = count;
  block.words = words;
  block.crosspoints = cps;
  block.crossDist.resize(cps * count);
  block.crossBits.assign(cps * words * count, 0);
  block.side.resize(n * count);
  const bool boxes = !d_->boxed.empty() && n * kPieces * words * count * sizeof(uint64_t) <= kMaxBlockBytes;
  block.barBits.assign(boxes ? n * kPieces * words * count : 0, 0);
  const bool rests = n <= 64 && cps * count * sizeof(Block::Rest) <= kMaxBlockBytes;
  block.rests.resize(rests ? cps * count : 0);
  block.restMore.resize(rests ? cps * count * 3 : 0);
  block.ready = true;
  return std::max<size_t>(cps, 1);
}

void RouteMeter::FillBlock(const double* facX, const double* facY, size_t from, size_t to, Block& block) const {
  const BarrierSet& set = d_->set;
  const size_t n = set.n;
  const size_t count = block.count, words = block.words;
  const size_t cps = block.crosspoints;
  std::vector<uint32_t> none(n, 0);
  std::vector<uint8_t> marks((n + 7) / 8 * 8, 0);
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
    const size_t boxFrom = from * boxes / parts, boxTo = std::min(to, parts) * boxes / parts;
    for (size_t k = 0; k < count && !block.barBits.empty(); ++k) {
      for (size_t q = boxFrom; q < boxTo; ++q) {
        uint64_t* bits = block.barBits.data() + (k * boxes + q) * words;
        const Span qx = SpanOfDiff(facX[k], d_->boxX0[q], d_->boxX1[q]);
        const Span qy = SpanOfDiff(facY[k], d_->boxY0[q], d_->boxY1[q]);
        if (!d_->boxed[q] || !Finite(qx) || !Finite(qy)) {
          std::fill(marks.begin(), marks.begin() + static_cast<long>(n), uint8_t{1});
        } else {
          const size_t at = q * n;
          TileCandidates(n, set.ax.data(), set.ay.data(), set.dbx.data(), set.dby.data(), d_->boxDaxLo.data() + at,
                         d_->boxDaxHi.data() + at, d_->boxDayLo.data() + at, d_->boxDayHi.data() + at,
                         d_->boxTnLo.data() + at, d_->boxTnHi.data() + at, set.odd.data(), qx, qy,
                         FanOf(d_->boxX0[q], d_->boxX1[q], d_->boxY0[q], d_->boxY1[q], facX[k], facY[k]),
                         marks.data());
        }
        for (size_t c = 0; c < n; ++c) {
          if (marks[c] != 0) bits[c / 64] |= uint64_t{1} << (c % 64);
        }
      }
    }
  }
  for (size_t cp = from; cp < std::min(to, cps); ++cp) {
    const Pt p{d_->crossX[cp], d_->crossY[cp]};
    for (size_t k = 0; k < count; ++k) {
      block.crossDist[k * cps + cp] = Dist(p.x, p.y, facX[k], facY[k]);
      // The segment a walk standing at this crosspoint scans towards the facility.
      MarkFrom(set, p, Diff(facX[k], p.x), Diff(facY[k], p.y), none.data(), 1, marks.data());
      uint64_t* bits = block.crossBits.data() + (k * cps + cp) * words;
      for (size_t i = 0; i < n; ++i) {
        if (marks[i] != 0) bits[i / 64] |= uint64_t{1} << (i % 64);
      }
    }
  }
}

RouteMeter::~RouteMeter() = default;

RouteMeter::Position RouteMeter::Convert(double x, double y, Notices& notices) const {
  return Position{WorkX(d_->frame, x, notices), WorkY(d_->frame, y, notices)};
}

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
        st.r = AddPenalty(st.r, d_->bars[d_->order[k]], secW, facW, dqx, dqy, d_->keys[f]);
      }
    }
  }
  if (scratch.crossed.size() < d_->set.n) {
    scratch.crossed.assign(d_->set.n, 0);
    scratch.route = 0;
    scratch.marks.assign((d_->set.n + 7) / 8 * 8, 0);  // whole words, the tail never marked
  }
  FilteredScan scan(scratch.crossed, scratch.route, scratch.marks);
  NoRecorder none;
  Walk(d_->set, facW, st, scan, none);
  return Dist(st.p.x, st.p.y, facW.x, facW.y) * st.c + st.r;
}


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
    scratch.marks.resize(std::max(scratch.marks.size(), n));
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
    if (scratch.secStamp.size() < n * kTile) {
      scratch.secStamp.assign(n * kTile, 0);
      scratch.call = 0;
    }
    scratch.secCross.resize(cps * kTile);
    if (++scratch.call == 0) {
      std::fill(scratch.secStamp.begin(), scratch.secStamp.end(), 0u);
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
  uint8_t* const flags = scratch.marks.data();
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
        TileCandidates(n, set.ax.data(), set.ay.data(), set.dbx.data(), set.dby.data(), scratch.daxLo.data(),
                       scratch.daxHi.data(), scratch.dayLo.data(), scratch.dayHi.data(), scratch.tnLo.data(),
                       scratch.tnHi.data(), set.odd.data(), qx, qy, FanOf(x0, x1, y0, y1, facW.x, facW.y), flags);
        for (size_t i = 0; i < n; ++i) {
          candidates[found] = static_cast<uint32_t>(i);
          found += flags[i];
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
      FirstCrossings(sectors, static_cast<int32_t>(i), set.dbx[i], set.dby[i], scratch.dax.data() + i * kTile,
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
      // The candidates in barrier order, each with the routes that cross it first.
      for (size_t c = 0; c < found; ++c) {
        const size_t i = candidates[c];
        const size_t base = d_->crossFirst[i];
        const auto cpCount = static_cast<int16_t>(d_->crossFirst[i + 1] - base);
        if (cpCount == 0) continue;
        size_t lanes = 0;
        for (size_t j = 0; j < sectors; ++j) {
          laneSector[lanes] = static_cast<uint32_t>(j);
          lanes += static_cast<size_t>(bestI[j] == static_cast<int32_t>(i));
        }
        if (lanes > 0) {
          for (size_t a = 0; a < lanes; ++a) {
            const uint32_t j = laneSector[a];
            lanePx[a] = secX[j];
            lanePy[a] = secY[j];
            laneD2[a] = route::kCrosspointStart;
            laneI[a] = -1;
          }
          PickCrosspoints(lanes, cpCount, d_->crossX.data() + base, d_->crossY.data() + base,
                          block->crossDist.data() + k * cps + base, lanePx, lanePy, laneD2, laneLeg, laneI);
          for (size_t a = 0; a < lanes; ++a) {
            const double leg = laneLeg[a];
            if (laneI[a] < 0 || !(leg > route::kMinimalLeg)) continue;
            const size_t at = k * cps + base + static_cast<size_t>(laneI[a]);
            const Block::Rest& r = block->rests[at];
            if (r.count > 4 || (r.crossed & (uint64_t{1} << i)) != 0) continue;
            // The walk's sums: the leg at multiplier 1 on the penalty, then the rest.
            const uint32_t j = laneSector[a];
            auto sum = static_cast<float>(penalty[j] + leg * 1.0f);
            if (r.count >= 1) sum = static_cast<float>(sum + r.first);
            for (uint8_t m = 1; m < r.count; ++m) sum = static_cast<float>(sum + block->restMore[at * 3 + m - 1]);
            out[j * count + k] = static_cast<float>(r.last + sum);
            done[j] = 1;
          }
        }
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
        NextCrossings(lanes, static_cast<int32_t>(i), set.ax[i], set.ay[i], set.dbx[i], set.dby[i], lanePx, lanePy,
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
        FilteredScan rest(scratch.crossed, scratch.route, scratch.marks);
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
