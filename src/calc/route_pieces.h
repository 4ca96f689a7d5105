// The loops of the routes measured together from a crossing (lanes) that run a vector at a time:
// which routes go on from a crossing. Each element by the very operations of the walk, so a
// route gets the same bits from any lane. Built for every vector path; the caller names the one
// to run. Internal to calc/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/vector_path.h"

namespace tavri::route {

// The pieces each barrier is cut in for the boxes (RouteMeter's kPieces).
inline constexpr size_t kPiecesPerBarrier = 4;

// Which of count routes (at most 64) standing at (px[j], py[j]) go on from their next crossing,
// of barrier index[j] at (atX[j], atY[j]): those not ended (ended[j] 0) whose barrier has a bit in
// plain (the barriers without crosspoints, all below 64), as bits into *goes; the ended ones as
// bits into *done. The leg to the crossing of every route, as the walk measures it, into leg[j].
void GoingOn(VectorPath path, size_t count, const int32_t* __restrict ended, const int32_t* __restrict index,
             uint64_t plain, const double* __restrict px, const double* __restrict py, const float* __restrict atX,
             const float* __restrict atY, double* __restrict leg, uint64_t* goes, uint64_t* done);

// The piece of barrier index[a] that holds the point (px[a], py[a]), for count routes (at most
// 64), as the walk's first guess finds it: from the point's projection on the barrier (lines:
// per barrier end 1, end-to-end difference and the pieces over the squared length, [i * 5 + ..])
// and the guess's box (boxes: x0, x1, y0, y1 per piece, NaN when the piece has no box). The
// guess into piece[a], and as bits into *hits the routes whose point lies in its box; a route
// with index[a] below 0 keeps piece[a] and counts as a hit.
void PieceGuesses(VectorPath path, size_t count, const int32_t* __restrict index, const double* __restrict px,
                  const double* __restrict py, const double* __restrict lines, const double* __restrict boxes,
                  uint32_t* __restrict piece, uint64_t* hits);

}  // namespace tavri::route
