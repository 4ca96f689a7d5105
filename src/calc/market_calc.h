// The gravity model: each facility's pull on each sector, the shares, the sector demand, the
// sales and the facility volumes, kept current by the staleness flags of CalcState.
//
// The passes run on a WorkerPool and give the same bits on one worker or many: a pull depends on
// its own pair only, every TotalPull adds its facilities in index order, and every FacilityVolume
// adds its sectors in index order, whichever worker computes which part. Nothing here talks to a
// person; messages of the steps it runs (the distance refusal, populations over the limit) come
// back as notices, in the order they arose.
#pragma once

#include <cstdint>
#include <span>

#include "base/notice.h"

namespace tavri {

struct Model;
struct FacilityRec;
struct CalcState;
struct RunFlags;
class Progress;
class WorkerPool;

inline constexpr const char* kCalculatingPull = "Calculating pulling powers";

// The pull cut-off in miles: the header's MaxPullDistance, 100 when that is 0.
int16_t PullCutoff(const Model& m);
// The radius a facility passes to the pull: its own Radius from 0.01, else the header's
// DefaultRadius held within the 0.1-99.99 its field allows (a file can carry 0).
float FacilityRadiusArg(const Model& m, int f);
// The same for a record held apart from the model (a what-if's scratch copy).
float RadiusArgOf(const Model& m, const FacilityRec& f);

// One pair: PullMatrix(f, s) anew and, when f is open, added to TotalPull(s). The overrides are
// searched from their first entry; the first entry for the pair decides, even one below 0.001,
// which counts as not set.
void CalcPull(const Model& m, CalcState& c, int f, int s, float radius);
// The pull CalcPull would store, from the record and size given in place of the facility's own (a
// scratch copy with other values); the facility's index still picks its overrides and lifestyle.
float PullWith(const Model& m, const CalcState& c, int f, int s, float radius, const FacilityRec& fac, float size);
// As CalcPull; with useRadii false the radius is taken as it is, without radius overrides or the
// sector's radius.
void CalcPullNbhd(const Model& m, CalcState& c, int f, int s, float radius, bool useRadii);

// Distances first when stale (then PullCalculated is cleared); when PullCalculated is clear every
// pull with the status text, PullCalculated set and MarketCalculated cleared.
Notices CalcAllPull(Model& m, CalcState& c, Progress& progress, WorkerPool& pool);
// Every pull, always, without status text or distance test.
void CalcAllPullQuiet(const Model& m, CalcState& c, Progress& progress, WorkerPool& pool);
// The pulls of the listed facilities on the listed sectors, in list order, with TotalPull of
// every sector cleared first; leaves PullCalculated and MarketCalculated clear. Indexes outside
// the model are passed over.
Notices CalcAllPullNbhd(Model& m, CalcState& c, Progress& progress, WorkerPool& pool, float radius, bool useRadii,
                        std::span<const int16_t> facilities, std::span<const int16_t> sectors);

// ShareMatrix from PullMatrix and TotalPull.
void CalcMktShare(const Model& m, CalcState& c, WorkerPool& pool);

struct MarketRun {
  Notices notices;
  bool curPopComputed = false;  // the current populations (and their headings) changed
};

// Pulls when they or the distances are stale, the current populations in Tactics mode while
// stale, then, unless MarketCalculated is set, shares, demand, sales and volumes. Every sector's
// demand is computed, also one without pull, whose demand no facility gets.
MarketRun CalcMarket(Model& m, CalcState& c, const RunFlags& run, Progress& progress, WorkerPool& pool);

}  // namespace tavri
