// The crossing test over many barriers or many routes at once: loops without a branch that the
// compiler vectorises, each element by the very operations of the scalar test, so a route gets
// the same bits from any lane. Built for every vector path; the caller names the one to run.
// Internal to calc/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vector_path.h"

namespace tavri::route {

// Marks the barriers the crossing test may accept on the segment from (px, py) along (dqx, dqy)
// (out[i] 1), leaving those whose crossed[i] is route; by differences from double coordinates,
// or from single ones where those differences are exact.
void MarkCandidates(VectorPath path, size_t n, const double* ax, const double* ay, const float* dbx, const float* dby,
                    const uint32_t* crossed, uint32_t route, double px, double py, float dqx, float dqy, uint8_t* out);
void MarkCandidates(VectorPath path, size_t n, const float* ax, const float* ay, const float* dbx, const float* dby,
                    const uint32_t* crossed, uint32_t route, float px, float py, float dqx, float dqy, uint8_t* out);

// The first scans of a facility's routes from the sectors of a tile, one barrier at a time in
// barrier order, keeping each sector's nearest crossing so far (index -1 for none).
void FirstCrossings(VectorPath path, size_t sectors, int32_t index, float bx, float by, const float* __restrict dax,
                    const float* __restrict day, const float* __restrict tn, const float* __restrict dqx,
                    const float* __restrict dqy, const double* __restrict sx, const double* __restrict sy,
                    double* __restrict bestD2, int32_t* __restrict bestI, float* __restrict atX, float* __restrict atY);

// The distance from each sector of a tile (sx[j], sy[j]) to each of n crosspoints (cx[m], cy[m]),
// as the walk measures it, into out[m * stride + j].
void TileCrosspointDistances(VectorPath path, size_t sectors, size_t n, const double* __restrict cx,
                             const double* __restrict cy, const double* __restrict sx, const double* __restrict sy,
                             size_t stride, double* __restrict out);

// The crosspoint a route from each sector of a tile whose first crossing is of barrier index
// (bestI[j] == index) takes: for crosspoint m (of n, fromSec[m * stride + j] from the sector and
// toFac[m] from the facility), the sum of the two; the first strictly smallest sum wins, as in the
// walk, into best[j], leg[j] (its distance from the sector), pick[j] (first + m) and mask[j] (the bit
// of index, below 64). Other sectors keep theirs.
void PickTileCrosspoints(VectorPath path, size_t sectors, int32_t index, int16_t n, int32_t first,
                         const double* __restrict fromSec, size_t stride, const double* __restrict toFac,
                         const int32_t* __restrict bestI, double* __restrict best, double* __restrict leg,
                         int32_t* __restrict pick, uint64_t* __restrict mask);

// The next scans of routes that stand on the crossing of a barrier without crosspoints towards
// the facility (fx, fy), over the barriers of the bits barriers (all below 64) in barrier order,
// as FirstCrossings for routes from px, py, each of which has crossed the barriers of the bits
// crossed[a] (never accepted again). Sets each route's differences dqx, dqy and its nearest
// crossing (index -1 for none). Runs over whole groups of 16 routes: the arrays hold lanes rounded
// up to 16, the routes past lanes with every bit of crossed set.
void NextCrossings(VectorPath path, size_t lanes, uint64_t barriers, const double* __restrict ax,
                   const double* __restrict ay, const float* __restrict bx, const float* __restrict by, double fx,
                   double fy, const double* __restrict px, const double* __restrict py,
                   const uint64_t* __restrict crossed, float* __restrict dqx, float* __restrict dqy,
                   double* __restrict bestD2, int32_t* __restrict bestI, float* __restrict atX, float* __restrict atY);

}  // namespace tavri::route
