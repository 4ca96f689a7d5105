#include "calc/route_crossings.h"

#include <cmath>
#include <cstring>

#include "base/vector_path.h"
#include "calc/route_math.h"

namespace tavri::route {

namespace {

// Marks the barriers the crossing test may accept, from the very values it computes: its
// determinant d and the numerators of t and s, each by the same single-precision operations.
// Rounding is monotonic, so t = tn / d can lie strictly between 0 and 1 only when tn lies
// strictly between 0 and d; a barrier failing that, or within the parallel tolerance, is one the
// test rejects. No division and no branch, so the loop runs over several barriers at once.
// Coord is double where P needs the differences rounded from double, float where they are exact.
template <class Coord>
__attribute__((always_inline)) inline void MarkCandidatesOf(size_t n, const Coord* ax, const Coord* ay,
                                                            const float* dbx, const float* dby, const uint32_t* crossed,
                                                            uint32_t route, Coord px, Coord py, float dqx, float dqy,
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

// Crosses and Nearest::Offer for one route from (px, py) along (dqx, dqy), given the test's
// determinant and numerators, written without a branch for the vector loops below: the crossing
// replaces the route's nearest so far when it is accepted, allowed and strictly nearer.
__attribute__((always_inline)) inline void OfferLane(float d, float tn, float sn, bool allowed, double px, double py,
                                                     float dqx, float dqy, int32_t index, double& bestD2,
                                                     int32_t& bestI, float& atX, float& atY) {
  const float t = tn / d;
  const float s = sn / d;
  // Outside the parallel tolerance, as Crosses has it (NaN is neither inside nor outside: s and
  // t then fail their own tests). The tolerance rounds down to single precision, and no single
  // lies between the two, so comparing d with the single gives what comparing with the double
  // gives.
  constexpr auto tolerance = static_cast<float>(route::kParallelTolerance);
  static_assert(static_cast<double>(tolerance) < route::kParallelTolerance);
  const bool crosses = ((d < -tolerance) | (d > tolerance)) & (t > 0) & (t < 1) & (s > 0) & (s < 1) & allowed;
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

__attribute__((always_inline)) inline void FirstCrossingsOf(size_t sectors, int32_t index, float bx, float by,
                                                            const float* __restrict dax, const float* __restrict day,
                                                            const float* __restrict tn, const float* __restrict dqx,
                                                            const float* __restrict dqy, const double* __restrict sx,
                                                            const double* __restrict sy, double* __restrict bestD2,
                                                            int32_t* __restrict bestI, float* __restrict atX,
                                                            float* __restrict atY) {
  // The arrays never overlap (the restrict of the parameters is lost when this is inlined into
  // each path's function).
  TAVRI_IVDEP
  for (size_t j = 0; j < sectors; ++j) {
    const float d = dqy[j] * bx - by * dqx[j];
    const float sn = day[j] * dqx[j] - dqy[j] * dax[j];
    OfferLane(d, tn[j], sn, true, sx[j], sy[j], dqx[j], dqy[j], index, bestD2[j], bestI[j], atX[j], atY[j]);
  }
}

__attribute__((always_inline)) inline void TileCrosspointDistancesOf(
    size_t sectors, size_t n, const double* __restrict cx, const double* __restrict cy, const double* __restrict sx,
    const double* __restrict sy, size_t stride, double* __restrict out) {
  for (size_t m = 0; m < n; ++m) {
    const double x = cx[m], y = cy[m];
    double* __restrict row = out + m * stride;
    TAVRI_IVDEP
    for (size_t j = 0; j < sectors; ++j) row[j] = Dist(sx[j], sy[j], x, y);
  }
}

// Four sectors of a tile at once, written as vectors (a path without registers this wide works
// them in pieces): a group's picks stay in registers over the crosspoints, and a group none of
// whose routes first crosses the barrier is passed over.
constexpr size_t kPickGroup = 4;
typedef double PickDoubles __attribute__((vector_size(kPickGroup * sizeof(double))));
typedef int64_t PickWords __attribute__((vector_size(kPickGroup * sizeof(int64_t))));
typedef int32_t PickInts __attribute__((vector_size(kPickGroup * sizeof(int32_t))));

// kGroups: the sectors in groups of kPickGroup with their picks kept in registers; without, one
// crosspoint at a time over all sectors, which suits the narrow registers of the baseline better.
template <bool kGroups>
__attribute__((always_inline)) inline void PickTileCrosspointsOf(size_t sectors, int32_t index, int16_t n,
                                                                 int32_t first, const double* __restrict fromSec,
                                                                 size_t stride, const double* __restrict toFac,
                                                                 const int32_t* __restrict bestI,
                                                                 double* __restrict best, double* __restrict leg,
                                                                 int32_t* __restrict pick, uint64_t* __restrict mask) {
  const uint64_t bit = uint64_t{1} << (index & 63);
  size_t j0 = 0;
  for (; kGroups && j0 + kPickGroup <= sectors; j0 += kPickGroup) {
    PickInts ints;
    std::memcpy(&ints, bestI + j0, sizeof ints);
    const PickInts hereInts = ints == index;
    uint64_t words[kPickGroup / 2];
    std::memcpy(words, &hereInts, sizeof words);
    if ((words[0] | words[1]) == 0) continue;
    const PickWords here = __builtin_convertvector(hereInts, PickWords);
    PickDoubles kept, l;
    std::memcpy(&kept, best + j0, sizeof kept);
    std::memcpy(&l, leg + j0, sizeof l);
    std::memcpy(&ints, pick + j0, sizeof ints);
    PickWords p = __builtin_convertvector(ints, PickWords);
    // A sector that crosses another barrier first starts below any sum, so it takes nothing; a
    // sector's best only falls as it takes a crosspoint.
    PickDoubles b = here ? kept : PickDoubles{} - HUGE_VAL;
    PickWords cp = PickWords{} + first;
    for (int16_t m = 0; m < n; ++m) {
      PickDoubles d1;
      std::memcpy(&d1, fromSec + static_cast<size_t>(m) * stride + j0, sizeof d1);
      const PickDoubles sum = d1 + toFac[m];
      const PickWords take = sum < b;
      b = take ? sum : b;
      l = take ? d1 : l;
      p = take ? cp : p;
      cp += 1;
    }
    const PickWords took = here & (b < kept);
    b = here ? b : kept;
    std::memcpy(best + j0, &b, sizeof b);
    std::memcpy(leg + j0, &l, sizeof l);
    ints = __builtin_convertvector(p, PickInts);
    std::memcpy(pick + j0, &ints, sizeof ints);
    // took is all ones where a crosspoint was taken, so the bits choose between the masks.
    PickWords bits;
    std::memcpy(&bits, mask + j0, sizeof bits);
    bits = (took & static_cast<int64_t>(bit)) | (~took & bits);
    std::memcpy(mask + j0, &bits, sizeof bits);
  }
  // The sectors past the last whole group (all of them without groups), one crosspoint at a time.
  for (int16_t m = 0; m < n; ++m) {
    const double* __restrict d1 = fromSec + static_cast<size_t>(m) * stride;
    const double to = toFac[m];
    const int32_t cp = first + m;
    TAVRI_IVDEP
    for (size_t j = j0; j < sectors; ++j) {
      const double sum = d1[j] + to;
      const bool take = (bestI[j] == index) & (sum < best[j]);
      best[j] = take ? sum : best[j];
      leg[j] = take ? d1[j] : leg[j];
      pick[j] = take ? cp : pick[j];
      mask[j] = take ? bit : mask[j];
    }
  }
}

__attribute__((always_inline)) inline void NextCrossingsOf(
    size_t lanes, uint64_t barriers, const double* __restrict ax, const double* __restrict ay,
    const float* __restrict bx, const float* __restrict by, double fx, double fy, const double* __restrict px,
    const double* __restrict py, const uint64_t* __restrict crossed, float* __restrict dqx, float* __restrict dqy,
    double* __restrict bestD2, int32_t* __restrict bestI, float* __restrict atX, float* __restrict atY) {
  // Whole groups of 16, so that no lane is left to a scalar tail.
  lanes = (lanes + 15) & ~size_t{15};
  TAVRI_IVDEP
  for (size_t a = 0; a < lanes; ++a) {
    dqx[a] = Diff(fx, px[a]);
    dqy[a] = Diff(fy, py[a]);
    bestD2[a] = route::kSearchBound;
    bestI[a] = -1;
  }
  for (; barriers != 0; barriers &= barriers - 1) {
    const int32_t index = __builtin_ctzll(barriers);
    const uint64_t bit = uint64_t{1} << index;
    const double x = ax[index], y = ay[index];
    const float dbx = bx[index], dby = by[index];
    TAVRI_IVDEP
    for (size_t a = 0; a < lanes; ++a) {
      const float dax = Diff(x, px[a]);
      const float day = Diff(y, py[a]);
      const float d = dqy[a] * dbx - dby * dqx[a];
      const float tn = day * dbx - dax * dby;
      const float sn = day * dqx[a] - dqy[a] * dax;
      OfferLane(d, tn, sn, (crossed[a] & bit) == 0, px[a], py[a], dqx[a], dqy[a], index, bestD2[a], bestI[a], atX[a],
                atY[a]);
    }
  }
}

}  // namespace

void MarkCandidates(VectorPath path, size_t n, const double* ax, const double* ay, const float* dbx, const float* dby,
                    const uint32_t* crossed, uint32_t route, double px, double py, float dqx, float dqy, uint8_t* out) {
  OnPath<MarkCandidatesOf<double>>(path, n, ax, ay, dbx, dby, crossed, route, px, py, dqx, dqy, out);
}

void MarkCandidates(VectorPath path, size_t n, const float* ax, const float* ay, const float* dbx, const float* dby,
                    const uint32_t* crossed, uint32_t route, float px, float py, float dqx, float dqy, uint8_t* out) {
  OnPath<MarkCandidatesOf<float>>(path, n, ax, ay, dbx, dby, crossed, route, px, py, dqx, dqy, out);
}

void FirstCrossings(VectorPath path, size_t sectors, int32_t index, float bx, float by, const float* dax,
                    const float* day, const float* tn, const float* dqx, const float* dqy, const double* sx,
                    const double* sy, double* bestD2, int32_t* bestI, float* atX, float* atY) {
  OnPath<FirstCrossingsOf>(path, sectors, index, bx, by, dax, day, tn, dqx, dqy, sx, sy, bestD2, bestI, atX, atY);
}

void TileCrosspointDistances(VectorPath path, size_t sectors, size_t n, const double* cx, const double* cy,
                             const double* sx, const double* sy, size_t stride, double* out) {
  OnPath<TileCrosspointDistancesOf>(path, sectors, n, cx, cy, sx, sy, stride, out);
}

void PickTileCrosspoints(VectorPath path, size_t sectors, int32_t index, int16_t n, int32_t first,
                         const double* fromSec, size_t stride, const double* toFac, const int32_t* bestI, double* best,
                         double* leg, int32_t* pick, uint64_t* mask) {
  if (path == VectorPath::Baseline) {
    OnPath<PickTileCrosspointsOf<false>>(path, sectors, index, n, first, fromSec, stride, toFac, bestI, best, leg, pick,
                                         mask);
  } else {
    OnPath<PickTileCrosspointsOf<true>>(path, sectors, index, n, first, fromSec, stride, toFac, bestI, best, leg, pick,
                                        mask);
  }
}

void NextCrossings(VectorPath path, size_t lanes, uint64_t barriers, const double* ax, const double* ay,
                   const float* bx, const float* by, double fx, double fy, const double* px, const double* py,
                   const uint64_t* crossed, float* dqx, float* dqy, double* bestD2, int32_t* bestI, float* atX,
                   float* atY) {
  OnPath<NextCrossingsOf>(path, lanes, barriers, ax, ay, bx, by, fx, fy, px, py, crossed, dqx, dqy, bestD2, bestI, atX,
                          atY);
}

}  // namespace tavri::route
