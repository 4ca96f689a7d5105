/*
 * Switches one facility between open and closed and brings volumes up to date from totals already
 * held, not from new pulls. RptCloseFacil and RptOpenFacil flip ClosedFlag, let the sister bars
 * follow, then move the facility's pull out of or into TotalPull and call ReshareMarket. The order
 * matters: the bars may clear DistancesCalculated, which decides whether the re-share runs, and
 * the open weights need the new flag. Reshare does the dividing, either into the matrices or into
 * volumes alone.
 */
#include "calc/open_close.h"

#include <algorithm>
#include <vector>

#include "base/runtime_error.h"
#include "base/worker_pool.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "calc/market_chunks.h"
#include "calc/pull_kernel.h"
#include "model/model.h"

namespace tavri {

namespace {

// Tests the sizes once so that the loops behind it can index unchecked. The arrays of ReshareInput
// and the volume pointer are not covered; their length is up to the caller.
void CheckSizes(const Model& m, const CalcState& c, size_t facilities, size_t sectors) {
  auto fits = [&](const Matrix1<float>& x) { return x.rows() >= facilities && x.cols() >= sectors; };
  if (!fits(c.PullMatrix) || !fits(c.ShareMatrix) || !fits(c.SalesMatrix) || c.TotalPull.size() < sectors ||
      c.SectorDemand.size() < sectors || c.FacilityVolume.size() < facilities || m.ClosedFlag.size() < facilities)
    throw RuntimeError(kErrSubscript);
}

// Turns the 1-based number into an index. The lower test is needed for 0, which would pass the
// upper one.
size_t CheckedFacility(const Model& m, int16_t fac) {
  if (fac < 1 || static_cast<size_t>(fac) > FacilitiesInUse(m)) throw RuntimeError(kErrSubscript);
  return static_cast<size_t>(fac);
}

void ClearVolumes(const Model& m, CalcState& c) {
  const size_t facilities = FacilitiesInUse(m);
  if (c.FacilityVolume.size() < facilities) throw RuntimeError(kErrSubscript);
  std::fill(c.FacilityVolume.raw(), c.FacilityVolume.raw() + facilities, 0.0f);
}

// TotalPull(s) moved by sign x PullMatrix(fac, s) for every sector.
void MoveTotalPull(const Model& m, CalcState& c, size_t fac, bool add) {
  const size_t sectors = SectorsInUse(m);
  if (c.TotalPull.size() < sectors || c.PullMatrix.rows() < fac || c.PullMatrix.cols() < sectors)
    throw RuntimeError(kErrSubscript);
  for (size_t s = 1; s <= sectors; ++s) {
    const float p = c.PullMatrix.unchecked(fac, s);
    float& t = c.TotalPull.unchecked(s);
    // The total is adjusted, not summed again, so rounding can leave a small remainder after the
    // last open facility has gone, and closing then reopening need not restore the same bits. The
    // threshold in ReshareSells keeps a trace of that kind from being shared out as sales.
    t = add ? t + p : t - p;
  }
}

// The same sales added straight into running volumes: what storing them and summing the column
// afterwards would give, bit for bit, without a matrix to hold them.
__attribute__((always_inline)) inline void ReshareAddOf(const float* __restrict pull, const float* __restrict open,
                                                        double t, double demand, size_t facilities,
                                                        float* __restrict sums) {
  // The factor depends on the sector alone, so it is worked out once for the whole run of
  // facilities.
  const double salesFactor = pull::PartFactor(t, demand);
  for (size_t k = 0; k < facilities; ++k) {
    const float v = pull::PartOf(pull[k], salesFactor);
    // A closed facility still has its pull in the matrix, so its weight has to turn the part into
    // 0 here.
    sums[k] += open[k] != 0.0f ? v : 0.0f;
  }
}

// Whether the re-share gives a sector's facilities anything: more than a trace of pull.
bool ReshareSells(float total) { return static_cast<double>(total) > 0.000001; }

// Volumes of facilities [from, from + n), each summed over the sectors in index order.
void ReshareVolumeChunk(const CalcState& c, const ReshareInput& in, VectorPath path, size_t sectors, size_t from,
                        size_t n, float* volume) {
  // The chunk adds up in its own buffer and touches volume only in the final copy, within [from,
  // from + n).
  std::vector<float> sums(n, 0.0f);
  const size_t pullStride = c.PullMatrix.rows();
  for (size_t s = 0; s < sectors; ++s) {
    const float total = in.totalPull[s];
    // A sector without sales adds zeros, which leave every sum as it is.
    if (!ReshareSells(total)) continue;
    // A sector's pulls lie next to each other, one per facility: with 50 rows, s = 2 and from = 10
    // start at element 110. SectorDemand counts from 1, hence s + 1.
    OnPath<ReshareAddOf>(path, c.PullMatrix.raw() + s * pullStride + from, in.open + from, static_cast<double>(total),
                         static_cast<double>(c.SectorDemand.unchecked(s + 1)), n, sums.data());
  }
  std::copy(sums.begin(), sums.end(), volume + from);
}

}  // namespace

void Reshare(const Model& m, CalcState& c, const ReshareInput& in, float* volume, bool writeMatrices,
             WorkerPool& pool) {
  const size_t facilities = FacilitiesInUse(m);
  const size_t sectors = SectorsInUse(m);
  CheckSizes(m, c, facilities, sectors);
  // Zeroed before the early return, so a model without sectors yields volumes of 0 and not the
  // previous ones.
  std::fill(volume, volume + facilities, 0.0f);
  if (facilities == 0 || sectors == 0) return;
  const size_t workers = std::max<size_t>(1, pool.Workers());
  if (writeMatrices) {
    // Sectors with more than a trace of pull get shares and sales; the others zeros.
    std::vector<market_chunks::SectorParts> parts(sectors);
    market_chunks::RunSectorChunks(pool, workers, sectors, [&](size_t s0, size_t s1) {
      for (size_t s = s0; s < s1; ++s) {
        const float total = in.totalPull[s];
        if (!ReshareSells(total)) continue;
        const double t = total;
        // Shares are parts of what the float leaves: a FloatPct of 20 builds the share factor from
        // 80, while the sales factor uses SectorDemand as it stands. Each pass writes only its own
        // parts[s], so the chunks need no lock.
        parts[s] = market_chunks::SectorParts{
            .shareFactor = pull::PartFactor(t, 100.0 - static_cast<double>(m.Sectors[s + 1].FloatPct)),
            .salesFactor = pull::PartFactor(t, static_cast<double>(c.SectorDemand.unchecked(s + 1))),
            .share = true,
            .sells = true};
      }
    });
    market_chunks::SharesSalesAndVolumes(c, pool, workers, in.open, parts, facilities, volume);
  } else {
    // Split by facility and not by sector: each volume then belongs to one chunk, and no partial
    // sums have to be merged in an order that could change the rounding.
    market_chunks::RunFacilityChunks(pool, workers, facilities, [&](size_t from, size_t n) {
      ReshareVolumeChunk(c, in, pool.Path(), sectors, from, n, volume);
    });
  }
}

void ReshareMarket(const Model& m, CalcState& c, WorkerPool& pool) {
  const size_t facilities = FacilitiesInUse(m);
  // Checked before the weights and raw pointers are taken; Reshare repeats the test for its other
  // callers.
  CheckSizes(m, c, facilities, SectorsInUse(m));
  const std::vector<float> open = market_chunks::OpenWeights(m, facilities);
  Reshare(m, c, ReshareInput{c.TotalPull.raw(), open.data()}, c.FacilityVolume.raw(), true, pool);
}

bool RptCloseFacil(Model& m, CalcState& c, WorkerPool& pool, int16_t fac) {
  const size_t f = CheckedFacility(m, fac);
  if (m.ClosedFlag[f]) return true;
  m.ClosedFlag[f] = true;
  // Must come before the test of DistancesCalculated, since suspending a bar clears it. TotalPull
  // then still includes the closed facility until the pulls are computed again.
  if (m.SisterMember.size() >= f && m.SisterMember[f]) RptCloseSis(m, c, fac);
  if (c.DistancesCalculated) {
    ClearVolumes(m, c);
    MoveTotalPull(m, c, f, false);
    ReshareMarket(m, c, pool);
  }
  return false;
}

bool RptOpenFacil(Model& m, CalcState& c, WorkerPool& pool, int16_t fac) {
  const size_t f = CheckedFacility(m, fac);
  if (!m.ClosedFlag[f]) return true;
  m.ClosedFlag[f] = false;
  ClearVolumes(m, c);
  if (m.SisterMember.size() >= f && m.SisterMember[f]) RptOpenSis(m, c, fac);
  if (c.DistancesCalculated) {
    MoveTotalPull(m, c, f, true);
    ReshareMarket(m, c, pool);
  }
  return false;
}

void RptCloseSis(Model& m, CalcState& c, int16_t fac) {
  // Pairs name their facilities by MapKey, not by index. SisterPairs and SisterBarriers run in
  // parallel: entry i of one belongs to entry i of the other.
  const int32_t key = m.Facilities[CheckedFacility(m, fac)].MapKey;
  for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
    const SisterPair& pair = m.SisterPairs[i];
    BarrierRec& bar = m.SisterBarriers[i];
    // A CrossCount of 0 is an active bar and 1 a suspended one. Bars already suspended are passed
    // over, so closing the second facility of a pair does not by itself make the distances stale.
    if ((pair.Facility1Key == key || pair.Facility2Key == key) && bar.CrossCount == 0) {
      c.DistancesCalculated = false;
      bar.CrossCount = 1;
    }
  }
}

void RptOpenSis(Model& m, CalcState& c, int16_t fac) {
  const int32_t key = m.Facilities[CheckedFacility(m, fac)].MapKey;
  const size_t facilities = FacilitiesInUse(m);
  for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
    const SisterPair& pair = m.SisterPairs[i];
    int32_t partner = 0;
    if (pair.Facility1Key == key) {
      partner = pair.Facility2Key;
    } else if (pair.Facility2Key == key) {
      partner = pair.Facility1Key;
    } else {
      continue;
    }
    // A partner key that matches no facility in use counts as closed, and the bar stays as it is.
    bool partnerOpen = false;
    for (size_t j = 1; j <= facilities && !partnerOpen; ++j)
      partnerOpen = m.Facilities[j].MapKey == partner && !m.ClosedFlag[j];
    if (partnerOpen) {
      // Cleared whatever the bar's state was, so opening a facility with an open partner leads to
      // a full recalculation and not to a re-share.
      c.DistancesCalculated = false;
      m.SisterBarriers[i].CrossCount = 0;
    }
  }
}

}  // namespace tavri
