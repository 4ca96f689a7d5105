// Bounds of the crossing test's single-precision values over a box of route starts, and the
// barriers that the routes from such a box may cross. Internal to calc/.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/vector_path.h"
#include "calc/route_math.h"

namespace tavri::route {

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

// What TileCandidates reads of each barrier for one box of route starts, filled by BoundBox:
// bounds of the numerator of t over the box; end 1 less the box's centre (as FanOf gives it) and
// those differences' reach over the box; 1 where no bound holds (an odd barrier, or bounds of the
// differences that are not finite). Entries [at, at + n) belong to one box.
struct BoxBounds {
  std::vector<float> tnLo, tnHi;
  std::vector<double> axc, ayc, reachX, reachY;
  std::vector<uint32_t> always;
  void Resize(size_t entries);
};

// Fills entries [at, at + n) of b for the n barriers (end 1 at ax, ay, end-to-end difference dbx,
// dby, odd) and the box [x0, x1] x [y0, y1] of route starts.
void BoundBox(size_t n, const double* ax, const double* ay, const float* dbx, const float* dby, const uint32_t* odd,
              double x0, double x1, double y0, double y1, BoxBounds& b, size_t at);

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
// that is odd, is always marked. b holds the box's entries from at; fan is FanOf the box.
void TileCandidates(VectorPath path, size_t n, const float* __restrict dbx, const float* __restrict dby,
                    const BoxBounds& b, size_t at, Span qx, Span qy, Fan fan, uint32_t* __restrict out);

// The marks of n barriers (each 0 or 1) as bits: barrier i is bit i % 64 of bits[i / 64]; the
// words are written whole.
void MarkBits(VectorPath path, size_t n, const uint32_t* __restrict marks, uint64_t* __restrict bits);

}  // namespace tavri::route
