// The loops of the routes measured together from a crossing (lanes) that run a vector at a time:
// which routes of a tile start as lanes. Each element by the very operations of the walk, so a
// route gets the same bits from any lane. Built for every vector path; the caller names the one
// to run. Internal to calc/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vector_path.h"

namespace tavri::route {

// The routes of a tile (at most 64 sectors) that may start as lanes: not ended (ended[j] 0),
// first crossing a barrier bestI[j] that has a bit in plain (barriers without crosspoints, all
// below 64) at (atX[j], atY[j]) by a leg from the sector (sx[j], sy[j]) longer than the minimal
// one. The leg of every sector into leg[j]; the sectors that may start as bits into *starts.
void LaneStarts(VectorPath path, size_t sectors, const int32_t* __restrict ended, const int32_t* __restrict bestI,
                uint64_t plain, const double* __restrict sx, const double* __restrict sy,
                const float* __restrict atX, const float* __restrict atY, double* __restrict leg, uint64_t* starts);

}  // namespace tavri::route
