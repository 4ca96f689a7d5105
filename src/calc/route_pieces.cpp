#include "calc/route_pieces.h"

#include "base/vector_path.h"
#include "calc/route_math.h"

namespace tavri::route {

namespace {

// LaneStartsOf for the sectors [from, to) (at most 32), their bits from bit 0.
__attribute__((always_inline)) inline uint32_t LaneStartsIn(size_t from, size_t to, const int32_t* __restrict ended,
                                                            const int32_t* __restrict bestI, uint32_t plainLo,
                                                            uint32_t plainHi, const double* __restrict sx,
                                                            const double* __restrict sy, const float* __restrict atX,
                                                            const float* __restrict atY, double* __restrict leg) {
  uint32_t bits = 0;
#pragma GCC ivdep
  for (size_t j = from; j < to; ++j) {
    const double l = Dist(sx[j], sy[j], atX[j], atY[j]);
    leg[j] = l;
    const auto b = static_cast<uint32_t>(bestI[j]);
    const uint32_t bar = (b < 32 ? plainLo : plainHi) >> (b & 31);
    const uint32_t start = static_cast<uint32_t>(ended[j] == 0) & static_cast<uint32_t>(b < 64) & bar &
                           static_cast<uint32_t>(l > route::kMinimalLeg);
    bits |= start << ((j - from) & 31);
  }
  return bits;
}

__attribute__((always_inline)) inline void LaneStartsOf(size_t sectors, const int32_t* __restrict ended,
                                                        const int32_t* __restrict bestI, uint64_t plain,
                                                        const double* __restrict sx, const double* __restrict sy,
                                                        const float* __restrict atX, const float* __restrict atY,
                                                        double* __restrict leg, uint64_t* starts) {
  // In two halves of 32 bits, so that each loop runs a vector at a time.
  const auto plainLo = static_cast<uint32_t>(plain), plainHi = static_cast<uint32_t>(plain >> 32);
  const size_t half = sectors < 32 ? sectors : 32;
  const uint32_t lo = LaneStartsIn(0, half, ended, bestI, plainLo, plainHi, sx, sy, atX, atY, leg);
  const uint32_t hi = LaneStartsIn(half, sectors, ended, bestI, plainLo, plainHi, sx, sy, atX, atY, leg);
  *starts = lo | uint64_t{hi} << 32;
}

}  // namespace

void LaneStarts(VectorPath path, size_t sectors, const int32_t* ended, const int32_t* bestI, uint64_t plain,
                const double* sx, const double* sy, const float* atX, const float* atY, double* leg,
                uint64_t* starts) {
  OnPath<LaneStartsOf>(path, sectors, ended, bestI, plain, sx, sy, atX, atY, leg, starts);
}

}  // namespace tavri::route
