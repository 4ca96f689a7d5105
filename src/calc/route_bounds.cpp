/*
 * Picks out, for a whole box of route starts and one facility, the barriers worth an exact
 * crossing test, working with intervals instead of single routes. BoundBox stores the part that
 * depends on barrier and box alone, so TileCandidates can run for one facility after another on
 * the same entries. BoxBounds::Resize must make room before BoundBox writes, and TileCandidates
 * needs the same offset. MarkBits packs marks into 64-bit words.
 */
#include "calc/route_bounds.h"

#include "base/vector_path.h"

namespace tavri::route {

namespace {

__attribute__((always_inline)) inline void TileCandidatesOf(
    size_t n, const float* __restrict dbx, const float* __restrict dby, const float* __restrict tnLo,
    const float* __restrict tnHi, const double* __restrict axcs, const double* __restrict aycs,
    const double* __restrict reachX, const double* __restrict reachY, const uint32_t* __restrict always, Span qx,
    Span qy, Fan fan, uint32_t* __restrict out) {
  const auto tolerance = static_cast<float>(route::kParallelTolerance);
  const double fxc = fan.fx - fan.cx, fyc = fan.fy - fan.cy;
  const double fxReach = std::fabs(fxc) + fan.hx, fyReach = std::fabs(fyc) + fan.hy;
  for (size_t i = 0; i < n; ++i) {
    const Span t{tnLo[i], tnHi[i]};
    const Span d = Minus(Times(qy, dbx[i]), Times(qx, dby[i]));
    const double axc = axcs[i], ayc = aycs[i];
    const double p1 = ayc * fxc, p2 = fyc * axc;
    // The numerator of s at the box's centre. With the centre at 0, 0, half sizes 1, the facility
    // at 10, 0 and end 1 at 5, 2, mid is 20 and half is 7, so the numerator lies within 13 to 27
    // before room is added.
    const double mid = p1 - p2;
    const double half = fan.hx * std::fabs(fyc - ayc) + fan.hy * std::fabs(axc - fxc);
    const double size = reachY[i] * fxReach + fyReach * reachX[i];
    const double room = 0x1.8p-22 * size + 0x1p-40 * (std::fabs(p1) + std::fabs(p2) + half) + 1e-30;
    const double snLo = mid - half - room, snHi = mid + half + room;
    const bool above = (d.hi > tolerance) & (t.hi > 0) & (t.lo < d.hi) & (snHi > 0) & (snLo < d.hi);
    const bool below = (d.lo < -tolerance) & (t.lo < 0) & (t.hi > d.lo) & (snLo < 0) & (snHi > d.lo);
    // A NaN fails the comparisons above, so it is caught here; the numerator of t was already
    // checked into always by BoundBox.
    const bool unbounded =
        !Finite(d) | !((std::fabs(snLo) <= 1.7976931348623157e308) & (std::fabs(snHi) <= 1.7976931348623157e308));
    out[i] = static_cast<uint32_t>(above | below | unbounded | (always[i] != 0));
  }
}

__attribute__((always_inline)) inline void MarkBitsOf(size_t n, const uint32_t* __restrict marks,
                                                      uint64_t* __restrict bits) {
  for (size_t w = 0; w * 64 < n; ++w) {
    const uint32_t* __restrict m = marks + w * 64;
    // With n = 70 the second word takes 6 marks and its other bits are 0.
    const size_t count = std::min<size_t>(64, n - w * 64);
    // In two halves of 32 bits, so that the loop runs a vector at a time.
    uint32_t lo = 0, hi = 0;
    for (size_t j = 0; j < count; ++j) {
      // The shift stays below 32: mark 40 becomes bit 8 of hi, which is bit 40 of the word.
      const uint32_t bit = (m[j] & 1u) << (j & 31);
      lo |= j < 32 ? bit : 0;
      hi |= j < 32 ? 0 : bit;
    }
    bits[w] = lo | uint64_t{hi} << 32;
  }
}

}  // namespace

void MarkBits(VectorPath path, size_t n, const uint32_t* marks, uint64_t* bits) {
  OnPath<MarkBitsOf>(path, n, marks, bits);
}

void BoxBounds::Resize(size_t entries) {
  for (auto* v : {&tnLo, &tnHi}) v->resize(entries);
  for (auto* v : {&axc, &ayc, &reachX, &reachY}) v->resize(entries);
  always.resize(entries);
}

void BoundBox(size_t n, const double* ax, const double* ay, const float* dbx, const float* dby, const uint32_t* odd,
              double x0, double x1, double y0, double y1, BoxBounds& b, size_t at) {
  // The centre and half sizes as FanOf takes them.
  const Fan fan = FanOf(x0, x1, y0, y1, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    const Span sx = SpanOfDiff(ax[i], x0, x1), sy = SpanOfDiff(ay[i], y0, y1);
    const Span t = Minus(Times(sy, dbx[i]), Times(sx, dby[i]));
    const double axc = ax[i] - fan.cx, ayc = ay[i] - fan.cy;
    b.tnLo[at + i] = t.lo;
    b.tnHi[at + i] = t.hi;
    b.axc[at + i] = axc;
    b.ayc[at + i] = ayc;
    b.reachX[at + i] = std::fabs(axc) + fan.hx;
    b.reachY[at + i] = std::fabs(ayc) + fan.hy;
    // The differences are tested too because Times can lose a NaN: an infinite bound times a zero
    // dbx or dby may still leave t finite.
    b.always[at + i] = static_cast<uint32_t>(!(Finite(t) & Finite(sx) & Finite(sy)) | (odd[i] != 0));
  }
}

void TileCandidates(VectorPath path, size_t n, const float* dbx, const float* dby, const BoxBounds& b, size_t at,
                    Span qx, Span qy, Fan fan, uint32_t* out) {
  OnPath<TileCandidatesOf>(path, n, dbx, dby, b.tnLo.data() + at, b.tnHi.data() + at, b.axc.data() + at,
                           b.ayc.data() + at, b.reachX.data() + at, b.reachY.data() + at, b.always.data() + at, qx, qy,
                           fan, out);
}

}  // namespace tavri::route
