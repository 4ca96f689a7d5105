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
                    const uint32_t* crossed, uint32_t route, double px, double py, float dqx, float dqy,
                    uint8_t* out);
void MarkCandidates(VectorPath path, size_t n, const float* ax, const float* ay, const float* dbx, const float* dby,
                    const uint32_t* crossed, uint32_t route, float px, float py, float dqx, float dqy, uint8_t* out);

// The first scans of a facility's routes from the sectors of a tile, one barrier at a time in
// barrier order, keeping each sector's nearest crossing so far (index -1 for none).
void FirstCrossings(VectorPath path, size_t sectors, int32_t index, float bx, float by, const float* __restrict dax, const float* __restrict day,
    const float* __restrict tn, const float* __restrict dqx, const float* __restrict dqy,
    const double* __restrict sx, const double* __restrict sy, double* __restrict bestD2,
    int32_t* __restrict bestI, float* __restrict atX, float* __restrict atY);

// The crosspoint a route from each of lanes sectors takes on crossing one barrier first: for
// crosspoint j (of n, at cx[j], cy[j], toFac[j] from the facility), the distance d1 from the
// sector and d1 + toFac[j]; the first strictly smallest sum wins, as in the walk. best starts at
// the walk's crosspoint start, pick at -1.
void PickCrosspoints(VectorPath path, size_t lanes, int16_t n, const double* __restrict cx, const double* __restrict cy,
    const double* __restrict toFac, const double* __restrict sx, const double* __restrict sy,
    double* __restrict best, double* __restrict leg, int32_t* __restrict pick);

// The second scans of routes that stand on the crossing of a barrier without crosspoints, one
// barrier at a time in barrier order, as FirstCrossings for routes from px, py, each of which
// has crossed barrier crossed[a] (never accepted again).
void NextCrossings(VectorPath path, size_t lanes, int32_t index, double ax, double ay, float bx, float by, const double* __restrict px,
    const double* __restrict py, const float* __restrict dqx, const float* __restrict dqy,
    const int32_t* __restrict crossed, double* __restrict bestD2, int32_t* __restrict bestI, float* __restrict atX,
    float* __restrict atY);

}  // namespace tavri::route
