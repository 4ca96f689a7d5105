// The distance matrix: the route length from every facility to every sector.
//
// Facilities go in blocks; each block is split over the workers by sectors, every entry being
// computed by the same operations whatever thread, block or position computes it, so the matrix
// is the same bits on one worker or many. Between blocks the calling thread reports progress.
#pragma once

#include "base/notice.h"

namespace tavri {

struct Model;
struct CalcState;
class Progress;
class WorkerPool;

inline constexpr const char* kDistancesRefusal = "there must be facilities and sectors to calculate distances";
inline constexpr const char* kCalculatingDistance = "Calculating Distance   ";

// Without facilities or sectors: the refusal notice and nothing changed. Otherwise DataBounds
// anew, the sister bars rebuilt when there are pairs, BarrierMiles rebuilt when there are
// barriers, DistanceMatrix filled for every facility (closed ones included) and sector, then
// DistancesCalculated set and PullCalculated and MarketCalculated cleared.
Notices CalcDistances(Model& m, CalcState& c, Progress& progress, WorkerPool& pool);

}  // namespace tavri
