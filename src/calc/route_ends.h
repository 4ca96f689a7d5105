// Where the routes of a tile end without a walk: straight lines, and routes that take a block's
// measured rest from a crosspoint. Loops without a branch that the compiler vectorises, each
// element by the very operations of the walk, so a route gets the same bits from any lane. Built
// for every vector path; the caller names the one to run. Internal to calc/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vector_path.h"

namespace tavri::route {

// The straight length from (sx, sy) to each of n points (px[k], py[k]), into out[k].
void StraightLengths(VectorPath path, const double* __restrict px, const double* __restrict py, double sx, double sy,
                     size_t n, float* __restrict out);

// The barriers with a bit in *hit: each index[j] at or above 0 (all below 64).
void IndexBits(VectorPath path, size_t count, const int32_t* __restrict index, uint64_t* hit);

// The lengths of a facility's routes from a tile's sectors that are known without a walk: len[j]
// where ended[j], else straight[j], into out[j * stride]; the sectors whose routes must be walked
// (not ended, and paying a bar or meeting a barrier: index[j] at or above 0) as bits in *walks.
void KnownLengths(VectorPath path, size_t sectors, const int32_t* __restrict ended, const float* __restrict len,
                  const float* __restrict straight, const int32_t* __restrict index, bool pays, size_t stride,
                  float* __restrict out, uint64_t* walks);

// The legs a Rest holds, and the legs a rest keeps at most: those past the fourth lie apart, in
// kRestMore per rest.
inline constexpr int32_t kRestSummed = 4;
inline constexpr int32_t kRestMore = 4;
inline constexpr int32_t kRestLegs = kRestSummed + kRestMore;

// The rest of a route from a crosspoint to one facility, measured once for a block: the barriers
// it crosses after the crosspoint's own, its weighted legs in order and its last leg to the
// facility. One cache line, read whole by a route that ends on it.
struct alignas(64) Rest {
  // The first legs, -0 past count: adding one leaves any sum as it is.
  double legs[kRestSummed];
  double last;
  // crossed, or every bit where the rest is not summed a vector at a time (more legs than
  // legs[] holds, or a rest not kept), so no route takes it there.
  uint64_t barred;
  uint64_t crossed;
  // The legs; above kRestLegs for a rest not kept (too many legs).
  int32_t count;
};

// One facility's rests from the block's crosspoints: rest[cp], and its legs past the fourth
// more[cp * kRestMore + m].
struct Rests {
  const Rest* rest;
  const double* more;
};

// Routes that reach crosspoint pick[j] (-1 for none) by a leg of leg[j] at multiplier c[j], with
// length r[j] before it, having crossed the barriers of the bits mask[j] (the crosspoint's own
// among them): where the rest from there may be taken (the leg longer than the minimal one, the
// rest kept and crossing none of them), ended[j] = 1 and the route's length, summed as the walk
// sums it, in len[j]; others ended[j] = 0, len[j] whatever.
void EndOnRests(VectorPath path, size_t count, const int32_t* __restrict pick, const double* __restrict leg,
                const float* __restrict c, const float* __restrict r, const uint64_t* __restrict mask, Rests rests,
                float* __restrict len, int32_t* __restrict ended);

// Routes standing at (px[a], py[a]) whose next crossing is of barrier next[a], having crossed the
// barriers of the bits crossed[a]: for those of barrier index (below 64), the crosspoint of its n
// (cx[m], cy[m], toFac[m] from the facility) with the smallest sum of the distances, the first
// on a tie, as the walk picks it, into best[a], leg[a] (its distance from the route's point),
// pick[a] (first + m) and mask[a] (crossed[a] with index). Others keep theirs.
void PickLaneCrosspoints(VectorPath path, size_t lanes, int32_t index, size_t n, int32_t first,
                         const double* __restrict cx, const double* __restrict cy, const double* __restrict toFac,
                         const double* __restrict px, const double* __restrict py, const int32_t* __restrict next,
                         const uint64_t* __restrict crossed, double* __restrict best, double* __restrict leg,
                         int32_t* __restrict pick, uint64_t* __restrict mask);

// Routes standing at (px[a], py[a]) that meet no barrier on the way to (fx, fy): the last leg at
// multiplier c[a] on r[a], into len[a], where next[a] is below 0; others keep theirs.
void EndStraight(VectorPath path, size_t lanes, const double* __restrict px, const double* __restrict py, double fx,
                 double fy, const float* __restrict c, const float* __restrict r, const int32_t* __restrict next,
                 float* __restrict len, int32_t* __restrict ended);

}  // namespace tavri::route
