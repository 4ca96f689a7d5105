// Closing and opening one facility in memory for a what-if run, with the sister bars that follow
// the facility's state, and the re-share that brings the market results up to date without
// recomputing a pull.
//
// A closed facility keeps its row of PullMatrix; it only leaves TotalPull. While the distances
// stay current the operations re-share every sector at once, so the market stands current
// afterwards; when a sister bar changed they clear DistancesCalculated instead and the caller's
// next CalcMarket recomputes distances, pulls and the market.
#pragma once

#include <cstdint>

namespace tavri {

struct Model;
struct CalcState;
class WorkerPool;

// Closes facility fac (1-based). Returns true, changing nothing, when it was closed already.
bool RptCloseFacil(Model& m, CalcState& c, WorkerPool& pool, int16_t fac);
// Opens facility fac; every FacilityVolume is cleared even when no re-share follows. Returns true,
// changing nothing, when it was open already.
bool RptOpenFacil(Model& m, CalcState& c, WorkerPool& pool, int16_t fac);

// Suspends the active bars of the pairs that name fac's key.
void RptCloseSis(Model& m, CalcState& c, int16_t fac);
// Activates the bar of every pair that names fac's key and whose partner is open, also a bar that
// was active already.
void RptOpenSis(Model& m, CalcState& c, int16_t fac);

// Shares, sales and volumes of every sector from the pulls as they stand: sectors whose TotalPull
// is above 1e-6 among their open facilities, nothing elsewhere. Volumes are summed anew from 0,
// each facility's sectors in index order, so any number of workers gives the same bits.
void ReshareMarket(const Model& m, CalcState& c, WorkerPool& pool);

// What a re-share works from besides the pulls: each sector's total pull and each facility's
// weight (1 open, 0 closed), both 0-based, covering the sectors and facilities in use.
struct ReshareInput {
  const float* totalPull = nullptr;
  const float* open = nullptr;
};
// The one re-share: every facility's volume (0-based, written whole) from the input, and, with
// writeMatrices, the shares and sales of every sector into the matrices. Without it nothing of
// the calculation state is written, and a what-if reads the volumes that the model's own re-share
// would give from those totals and that open set, bit for bit.
void Reshare(const Model& m, CalcState& c, const ReshareInput& in, float* volume, bool writeMatrices, WorkerPool& pool);

}  // namespace tavri
