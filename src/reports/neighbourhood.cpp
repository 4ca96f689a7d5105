/*
 * Sums a neighbourhood's potential and facility volumes from the calculated market, then gathers
 * those volumes by chain. ListOf turns the 1-based selection into the plain sector list that
 * NbhdOf takes, and the result of NbhdOf feeds NbhdChains. The model and the calculation state are
 * only read, so the figures are those of the last calculation held there.
 */
#include "reports/neighbourhood.h"

#include <algorithm>

#include "calc/calc_state.h"
#include "model/model.h"
#include "reports/chain_groups.h"
#include "reports/projected_volume.h"

namespace tavri {

std::vector<int16_t> ListOf(const Vec1<int16_t>& list, int count) {
  // A negative count gives an empty list. The source starts at 1 and the result at 0, so a count
  // of 3 copies entries 1 to 3 into 0 to 2.
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), list.size());
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = list[i + 1];
  return out;
}

Neighbourhood NbhdOf(const Model& m, const CalcState& c, const std::vector<int16_t>& sectors) {
  Neighbourhood n;
  const size_t facilities = static_cast<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0));
  // One extra slot lets facility numbers index directly; slot 0 is unused.
  n.volume.assign(facilities + 1, 0.0f);
  std::vector<size_t> open;
  for (size_t f = 1; f <= facilities && f < m.ClosedFlag.size() + 1; ++f) {
    if (!m.ClosedFlag[f]) open.push_back(f);
  }
  const size_t sectorCount = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0)),
                                              std::min(c.TotalPull.size(), c.SectorDemand.size()));
  for (int16_t sec : sectors) {
    const size_t i = static_cast<size_t>(sec);
    if (sec < 1 || i > sectorCount) continue;
    // Written as a negated comparison so that a NaN pull is skipped too; the demand test below
    // works the same way.
    if (!(c.TotalPull[i] > 1e-10f)) continue;
    n.potential += static_cast<float>(m.Sectors[i].CurrentPop) * m.Sectors[i].Pce;
    if (!(c.SectorDemand[i] > 1)) continue;
    for (size_t f : open) n.volume[f] += c.SalesMatrix(f, i);
  }
  return n;
}

std::optional<std::vector<NbhdChain>> NbhdChains(const Model& m, const CalcState& c, const Neighbourhood& nbhd,
                                                 bool heldProjection) {
  const int facilities = std::min<int>(m.Header.FacilityCount, static_cast<int>(nbhd.volume.size()) - 1);
  int seed = 0;
  // Stops at the first facility that is open or has observed volume, so every facility before the
  // seed is closed.
  for (int f = 1; f <= facilities && seed == 0; ++f) {
    if (!m.ClosedFlag[static_cast<size_t>(f)] || m.Facilities[static_cast<size_t>(f)].ObservedVolume > 0) seed = f;
  }
  if (seed == 0) return std::nullopt;
  const auto counted = [&](int f) {
    const size_t i = static_cast<size_t>(f);
    // The share is in percent: with a potential of 100000, a volume of 20 gives 0.02 and counts,
    // while 5 gives 0.005 and does not.
    return !m.ClosedFlag[i] && nbhd.volume[i] * 100 / nbhd.potential >= 0.01f;
  };
  // No facility before the seed can be counted, so the seed's chain is the first one grouped.
  const ChainGroups groups = GroupChains(m, [&](int f) { return f <= facilities && (f == seed || counted(f)); });
  std::vector<NbhdChain> chains(groups.names.size());
  for (size_t k = 0; k < chains.size(); ++k) chains[k].name = groups.names[k];
  for (int f = seed; f <= facilities; ++f) {
    const size_t i = static_cast<size_t>(f);
    // Tests counted again, since the seed may have been grouped without qualifying and must then
    // add nothing to the sums.
    if (i >= groups.chainOf.size() || groups.chainOf[i] < 0 || !counted(f)) continue;
    NbhdChain& chain = chains[static_cast<size_t>(groups.chainOf[i])];
    const FacilityRec& r = m.Facilities[i];
    ++chain.count;
    chain.nbhdVolume += nbhd.volume[i];
    chain.projected += heldProjection ? static_cast<double>(HeldProjectedVolume(r, c.FacilityVolume[i]))
                                      : ProjectedVolume(r, c.FacilityVolume[i]);
    chain.imageSum += r.Image;
    chain.size += m.FacilitySize[i];
  }
  return chains;
}

}  // namespace tavri
