// The barrier walk of a route and the scans it runs, shared by the plain routes and RouteMeter:
// the barriers laid out for the scans, sister bars and their penalties, the nearest crossing and
// the walk itself. Internal to calc/.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "base/notice.h"
#include "calc/barrier_miles.h"
#include "calc/geometry.h"
#include "calc/route_crossings.h"
#include "calc/route_math.h"
#include "calc/route_types.h"

namespace tavri {

struct Model;

namespace route {

// The barriers laid out for the scans: end 1 (also as single, for the fast form of the
// differences), and the end-to-end difference.
struct BarrierSet {
  const BarrierMilesRec* recs = nullptr;
  size_t n = 0;
  std::vector<double> ax, ay;
  std::vector<float> axf, ayf;
  std::vector<float> dbx, dby;
  // 1 for a barrier whose end 1 or end-to-end difference is not finite: no bound holds for it.
  // As wide as the bounds' single values, so that the loops over barriers run a vector at a time
  // from a few dozen barriers on.
  std::vector<uint32_t> odd;
  // Smallest nonzero and largest magnitude of the end-1 coordinates, per axis.
  float minAbsX = 0, maxAbsX = 0, minAbsY = 0, maxAbsY = 0;
};

BarrierSet MakeBarrierSet(std::span<const BarrierMilesRec> recs);

// Whether p - a, for every end-1 coordinate a of one axis, is exact in double: p is a single
// and within 2^27 of every nonzero a in magnitude. Then rounding the double difference to single
// is the single-precision difference itself, and the scan may take that.
inline bool SingleDifferencesExact(double p, float minAbs, float maxAbs) {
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

std::vector<SisterBar> MakeSisterBars(const Model& m, const WorkFrame& frame, Notices& notices);

inline bool Concerns(const SisterBar& bar, int32_t facKey) {
  return !bar.suspended && (bar.key1 == facKey || bar.key2 == facKey);
}

// Whether facility fac pays sister penalties at all: a member, open, in a model with pairs.
bool PaysPenalties(const Model& m, size_t pairCount, int fac);

// One pair's share of the penalty: the straight segment from the sector to the facility against
// the bar, charged at the strength that weighs this facility's routes.
inline float AddPenalty(float r, const SisterBar& bar, Pt sec, Pt fac, float dqx, float dqy, int32_t facKey) {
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
inline void OfferNearer(const BarrierSet& set, size_t i, Pt p, float dqx, float dqy, Nearest& nearest, Crossing& best) {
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

// Marks the barriers not crossed on this route that the crossing test may accept on the segment
// from p along dq, by single differences where they are exact and double ones otherwise.
inline void MarkFrom(VectorPath path, const BarrierSet& set, Pt p, float dqx, float dqy, const uint32_t* crossed,
                     uint32_t route, uint8_t* marks) {
  if (SingleDifferencesExact(p.x, set.minAbsX, set.maxAbsX) && SingleDifferencesExact(p.y, set.minAbsY, set.maxAbsY)) {
    MarkCandidates(path, set.n, set.axf.data(), set.ayf.data(), set.dbx.data(), set.dby.data(), crossed, route,
                   static_cast<float>(p.x), static_cast<float>(p.y), dqx, dqy, marks);
  } else {
    MarkCandidates(path, set.n, set.ax.data(), set.ay.data(), set.dbx.data(), set.dby.data(), crossed, route, p.x, p.y,
                   dqx, dqy, marks);
  }
}

// The nearest crossing among the barriers whose bits are set (barriers 64 w .. 64 w + 63 in
// words[w * stride]), leaving those crossed on this route.
inline long ScanBits(const BarrierSet& set, const uint64_t* words, size_t stride, const uint32_t* crossed,
                     uint32_t route, Pt p, float dqx, float dqy, Crossing& best) {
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
inline long ScanCandidates(const BarrierSet& set, const uint64_t* words, const uint32_t* crossed, uint32_t route, Pt p,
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
  FilteredScan(VectorPath path, std::vector<uint32_t>& crossed, uint32_t& route, std::vector<uint8_t>& marks)
      : path_(path), crossed_(crossed), route_(route), marks_(marks) {}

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
    MarkFrom(path_, set, p, dqx, dqy, crossed_.data(), route_, marks);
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
  VectorPath path_;
  std::vector<uint32_t>& crossed_;
  uint32_t& route_;
  std::vector<uint8_t>& marks_;
};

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

}  // namespace route
}  // namespace tavri
