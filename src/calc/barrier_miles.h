// The barriers' geometry in working units (BarrierMiles), as every cached route reads it.
#pragma once

#include "base/arrays.h"
#include "base/notice.h"
#include "calc/geometry.h"
#include "calc/route_types.h"

namespace tavri {

struct Model;
struct BarrierRec;
struct CalcState;

inline constexpr const char* kBarrierMilesRefusal = "There must be facilities and sectors to calculate distances";

// One barrier: ends, side point and crosspoints 1 to its count converted, weights and the count
// copied (a count outside 0-10 as the nearest bound); unused crosspoint slots 0.
BarrierMilesRec ToBarrierMiles(const BarrierRec& b, const WorkFrame& frame, Notices& notices);

// BarrierMiles for barriers 1 to the barrier count.
Vec1<BarrierMilesRec> ConvertBarriers(const Model& m, const WorkFrame& frame, Notices& notices);

// Without facilities or sectors: the refusal notice, nothing changed. Otherwise DataBounds anew
// and, when there are barriers, BarrierMiles rebuilt (left as it was without barriers).
Notices CalcBarrierMiles(const Model& m, CalcState& c);

}  // namespace tavri
