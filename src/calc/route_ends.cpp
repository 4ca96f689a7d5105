/*
 * Closes tile routes whose remaining length can be summed directly, and marks the others for a
 * walk. The per-lane steps share arrays and run in order: PickLaneCrosspoints leaves a crosspoint,
 * its leg and a barrier mask, EndOnRests turns those into lengths, and EndStraight then fills the
 * lanes that cross nothing more. Conditions become masks and selects instead of branches, and sums
 * narrow to float at fixed points, so regrouping the arithmetic would change the resulting bits.
 * The public functions pass each loop to OnPath with the chosen vector path.
 */
#include "calc/route_ends.h"

#include <algorithm>
#include <cmath>

#include "base/vector_path.h"
#include "calc/route_math.h"

namespace tavri::route {

namespace {

__attribute__((always_inline)) inline void StraightLengthsOf(const double* __restrict px, const double* __restrict py,
                                                             double sx, double sy, size_t n, float* __restrict out) {
  for (size_t k = 0; k < n; ++k) {
    double dx = sx - px[k];
    double dy = sy - py[k];
    // Differences, squares and root stay in double and are rounded once here; narrowing any of
    // them earlier could change the last bits.
    out[k] = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  }
}

// Adds bits to *hit without clearing it, so the caller sets it to zero before the first call.
__attribute__((always_inline)) inline void IndexBitsOf(size_t count, const int32_t* __restrict index, uint64_t* hit) {
  // In two halves of 32 bits, so that the loop runs a vector at a time; -1 is in neither.
  uint32_t lo = 0, hi = 0;
  for (size_t j = 0; j < count; ++j) {
    // As unsigned, -1 becomes 4294967295, which fails both range tests below.
    const auto i = static_cast<uint32_t>(index[j]);
    const uint32_t bit = uint32_t{1} << (i & 31);
    lo |= i < 32 ? bit : 0;
    // Below 32 the subtraction wraps to a huge value and fails the test. Index 37 gives 5, which
    // passes, and 37 & 31 sets bit 5 of hi, which is bit 37 of *hit.
    hi |= i - 32 < 32 ? bit : 0;
  }
  *hit |= lo | uint64_t{hi} << 32;
}

// Overwrites *walks, unlike IndexBitsOf, and has room for at most 64 sectors.
__attribute__((always_inline)) inline void KnownLengthsOf(size_t sectors, const int32_t* __restrict ended,
                                                          const float* __restrict len, const float* __restrict straight,
                                                          const int32_t* __restrict index, bool pays, size_t stride,
                                                          float* __restrict out, uint64_t* walks) {
  // The bits in two halves of 32, as IndexBitsOf, so that the loop runs a vector at a time.
  uint32_t lo = 0, hi = 0;
  for (size_t j = 0; j < sectors; ++j) {
    const bool done = ended[j] != 0;
    // A sector still to be walked gets its straight length too; its bit in *walks tells that this
    // value is not final.
    out[j * stride] = done ? len[j] : straight[j];
    // The single & and | evaluate both sides, which avoids a branch. With pays set, a sector that
    // meets no barrier is walked as well.
    const uint32_t bit = static_cast<uint32_t>((!done) & (pays | (index[j] >= 0))) << (j & 31);
    lo |= j < 32 ? bit : 0;
    hi |= j < 32 ? 0 : bit;
  }
  *walks = lo | uint64_t{hi} << 32;
}

// Works in two passes: the first sums a fixed number of legs for every route, the second takes up
// longer rests. It writes len and ended for every element, so EndStraight has to come after it.
__attribute__((always_inline)) inline void EndOnRestsOf(size_t count, const int32_t* __restrict pick,
                                                        const double* __restrict leg, const float* __restrict c,
                                                        const float* __restrict r, const uint64_t* __restrict mask,
                                                        Rests rests, float* __restrict len, int32_t* __restrict ended) {
  const Rest* __restrict rest = rests.rest;
  // Whether some route reaches a rest that the vector loop leaves to the loop after it.
  int32_t left = 0;
  TAVRI_IVDEP
  for (size_t j = 0; j < count; ++j) {
    const int32_t p = pick[j];
    // A pick of -1 reads rest[0] to keep the load in bounds, and reach then discards the result;
    // rest therefore needs at least one element.
    const Rest& to = rest[std::max(p, 0)];
    const double l = leg[j];
    const bool reach = (p >= 0) & (l > route::kMinimalLeg);
    // Where barred has every bit set, any nonzero mask refuses the rest here; the mask holds at
    // least the crosspoint's own barrier.
    const bool take = reach & ((to.barred & mask[j]) == 0);
    // The walk's sums: the leg at the route's multiplier, then the rest's legs in order. The
    // legs past a rest's count are -0, which leaves any sum as it is: every leg is added.
    auto sum = static_cast<float>(r[j] + l * c[j]);
    // Rounding to float after each leg is part of the result; adding the legs together first could
    // give other bits.
    for (int32_t m = 0; m < kRestSummed; ++m) sum = static_cast<float>(sum + to.legs[m]);
    len[j] = static_cast<float>(to.last + sum);
    ended[j] = take;
    // Also set by routes whose rest crosses a barrier they have already crossed; the second loop
    // turns those down again.
    left |= reach & !take;
  }
  if (left == 0) return;
  // Rests of more legs than a Rest holds, one route at a time (the same sums).
  for (size_t j = 0; j < count; ++j) {
    if (ended[j] != 0 || pick[j] < 0 || !(leg[j] > route::kMinimalLeg)) continue;
    const auto at = static_cast<size_t>(pick[j]);
    const Rest& to = rest[at];
    // Tests crossed, since barred is full for long rests. The count test comes first, so the legs
    // of a rest that was not kept are not read.
    if (to.count > kRestLegs || (to.crossed & mask[j]) != 0) continue;
    auto sum = static_cast<float>(r[j] + leg[j] * c[j]);
    const double* more = rests.more + at * kRestMore;
    // With a count of 6, legs[0] to legs[3] are added first, then more[0] and more[1].
    for (int32_t m = 0; m < to.count; ++m)
      sum = static_cast<float>(sum + (m < kRestSummed ? to.legs[m] : more[m - kRestSummed]));
    len[j] = static_cast<float>(to.last + sum);
    ended[j] = 1;
  }
}

// Keeps a running minimum per lane, so the caller first fills best with a huge value and pick with
// -1. A lane has one next barrier, so calls for different barriers change different lanes.
__attribute__((always_inline)) inline void PickLaneCrosspointsOf(
    size_t lanes, int32_t index, size_t n, int32_t first, const double* __restrict cx, const double* __restrict cy,
    const double* __restrict toFac, const double* __restrict px, const double* __restrict py,
    const int32_t* __restrict next, const uint64_t* __restrict crossed, double* __restrict best, double* __restrict leg,
    int32_t* __restrict pick, uint64_t* __restrict mask) {
  const uint64_t bit = uint64_t{1} << (index & 63);
  for (size_t m = 0; m < n; ++m) {
    const double x = cx[m], y = cy[m], to = toFac[m];
    const auto cp = static_cast<int32_t>(first + static_cast<int32_t>(m));
    TAVRI_IVDEP
    for (size_t a = 0; a < lanes; ++a) {
      const double d1 = Dist(px[a], py[a], x, y);
      const double sum = d1 + to;
      // Strictly smaller keeps the earlier crosspoint on a tie: sums of 7, 5 and 5 pick m = 1.
      const bool take = (next[a] == index) & (sum < best[a]);
      best[a] = take ? sum : best[a];
      // The leg is kept apart from the sum because EndOnRests weights it by the lane's multiplier.
      leg[a] = take ? d1 : leg[a];
      pick[a] = take ? cp : pick[a];
      mask[a] = take ? crossed[a] | bit : mask[a];
    }
  }
}

__attribute__((always_inline)) inline void EndStraightOf(size_t lanes, const double* __restrict px,
                                                         const double* __restrict py, double fx, double fy,
                                                         const float* __restrict c, const float* __restrict r,
                                                         const int32_t* __restrict next, float* __restrict len,
                                                         int32_t* __restrict ended) {
  TAVRI_IVDEP
  for (size_t a = 0; a < lanes; ++a) {
    // The product and the sum are formed in double and rounded once.
    const auto v = static_cast<float>(Dist(px[a], py[a], fx, fy) * c[a] + r[a]);
    const bool none = next[a] < 0;
    len[a] = none ? v : len[a];
    ended[a] = none ? 1 : ended[a];
  }
}

}  // namespace

void StraightLengths(VectorPath path, const double* px, const double* py, double sx, double sy, size_t n, float* out) {
  OnPath<StraightLengthsOf>(path, px, py, sx, sy, n, out);
}

void IndexBits(VectorPath path, size_t count, const int32_t* index, uint64_t* hit) {
  OnPath<IndexBitsOf>(path, count, index, hit);
}

void KnownLengths(VectorPath path, size_t sectors, const int32_t* ended, const float* len, const float* straight,
                  const int32_t* index, bool pays, size_t stride, float* out, uint64_t* walks) {
  OnPath<KnownLengthsOf>(path, sectors, ended, len, straight, index, pays, stride, out, walks);
}

void EndOnRests(VectorPath path, size_t count, const int32_t* pick, const double* leg, const float* c, const float* r,
                const uint64_t* mask, Rests rests, float* len, int32_t* ended) {
  OnPath<EndOnRestsOf>(path, count, pick, leg, c, r, mask, rests, len, ended);
}

void PickLaneCrosspoints(VectorPath path, size_t lanes, int32_t index, size_t n, int32_t first, const double* cx,
                         const double* cy, const double* toFac, const double* px, const double* py, const int32_t* next,
                         const uint64_t* crossed, double* best, double* leg, int32_t* pick, uint64_t* mask) {
  OnPath<PickLaneCrosspointsOf>(path, lanes, index, n, first, cx, cy, toFac, px, py, next, crossed, best, leg, pick,
                                mask);
}

void EndStraight(VectorPath path, size_t lanes, const double* px, const double* py, double fx, double fy,
                 const float* c, const float* r, const int32_t* next, float* len, int32_t* ended) {
  OnPath<EndStraightOf>(path, lanes, px, py, fx, fy, c, r, next, len, ended);
}

}  // namespace tavri::route
