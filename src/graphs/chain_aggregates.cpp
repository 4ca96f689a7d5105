/*
 * Groups the model's facilities into chains and works out one figure or share per chain for the
 * graphs. An aggregate starts with Choose, which clears AbortFlag and has SelectChains write the
 * entry number of each facility into chFacIdx. A pass over the facilities then adds into the slots
 * chFacIdx names, a pass over the entries divides, and SortEntries puts the largest first. The
 * sums go on top of what the output arrays hold, so they must arrive zeroed from the Make
 * functions. On an abort the outputs are left as they came and AbortFlag tells the caller to stop.
 */
#include "graphs/chain_aggregates.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "base/codec.h"
#include "base/file_values.h"
#include "base/ui.h"
#include "reports/projected_volume.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {
namespace {

// NaN and the infinities are turned into 0 before they reach a sum, since a single NaN would take
// over its entry's total and spoil the ordering the sort relies on.
float Fin(float v) { return std::isfinite(v) ? v : 0.0f; }
double Fin(double v) { return std::isfinite(v) ? v : 0.0; }

// A negative count is taken as 0, so there is at least one slot. A model of 12 facilities gets 13.
size_t Entries(const Model& m) { return static_cast<size_t>(std::max<int>(m.Header.FacilityCount, 0)) + 1; }

bool IsOpen(const Model& m, int f) { return m.ClosedFlag[static_cast<size_t>(f)] == 0; }

std::string ChainOf(const Model& m, int f) { return FieldText(m.FacilityTexts[static_cast<size_t>(f)].Chain); }

// Stable descending order of the entries by key; every array the entries own moves with them,
// and each facility keeps pointing at its own entry.
template <typename... Arrays>
void SortEntries(ChainList& list, const Vec1<double>& key, int facilities, Arrays&... arrays) {
  // The entries are sorted through a list of their numbers: with keys 10, 30, 20 order becomes 2,
  // 3, 1, so old entry 2 goes to place 1.
  const int n = list.numchains;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  // The key is often one of the arrays that get moved, so the whole order is settled here before
  // the first of them changes.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return key[static_cast<size_t>(a)] > key[static_cast<size_t>(b)]; });
  auto permute = [&](auto& array) {
    using T = std::decay_t<decltype(array[1])>;
    // The elements go through a side buffer, because writing straight into the array would
    // overwrite entries that are still to be read.
    std::vector<T> moved(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
      moved[static_cast<size_t>(k)] = std::move(array[static_cast<size_t>(order[static_cast<size_t>(k)])]);
    for (int k = 0; k < n; ++k) array[static_cast<size_t>(k + 1)] = std::move(moved[static_cast<size_t>(k)]);
  };
  permute(list.chain);
  (permute(arrays), ...);
  // The reverse of order, from old number to new. With order 2, 3, 1 a facility of old entry 1
  // must now point at 3.
  std::vector<int16_t> newIndex(static_cast<size_t>(n) + 1);
  for (int k = 0; k < n; ++k)
    newIndex[static_cast<size_t>(order[static_cast<size_t>(k)])] = static_cast<int16_t>(k + 1);
  for (int f = 1; f <= facilities; ++f) {
    int16_t& idx = list.chFacIdx[static_cast<size_t>(f)];
    // An index outside 1..n names no entry and is left as it is.
    if (idx >= 1 && idx <= n) idx = newIndex[static_cast<size_t>(idx)];
  }
}

double Ratio(double part, double whole) { return whole != 0 ? part / whole : 0.0; }

// The common start of every aggregate: a fresh AbortFlag, then the choice.
bool Choose(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list) {
  s.run.AbortFlag = false;
  // Cleared before the choice, so no index of an earlier one is left standing when SelectChains
  // gives up halfway.
  list.chFacIdx.resizeClear(Entries(s.model));
  SelectChains(s, ui, choose, list);
  return !s.run.AbortFlag;
}

}  // namespace

ChainList MakeChainList(const Model& m) {
  ChainList list;
  list.chain.resizeClear(Entries(m));
  list.chFacIdx.resizeClear(Entries(m));
  return list;
}

ChainValues MakeChainValues(const Model& m) {
  ChainValues v;
  v.chCnt.resizeClear(Entries(m));
  v.value.resizeClear(Entries(m));
  return v;
}

ChainShares MakeChainShares(const Model& m) {
  ChainShares c;
  for (Vec1<int16_t>* a : {&c.chCntB, &c.chCntT}) a->resizeClear(Entries(m));
  for (Vec1<double>* a : {&c.chMktVolB, &c.chMktVolT, &c.chMktShrBal, &c.chMktShrTac}) a->resizeClear(Entries(m));
  return c;
}

void SelectChains(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list) {
  const Model& m = s.model;
  const int facilities = m.Header.FacilityCount;
  // numchains is 0 until the last line sets it, so both aborts leave an empty list.
  list.numchains = 0;
  if (list.chain.size() < Entries(m)) list.chain.resize(Entries(m));
  if (list.chFacIdx.size() < Entries(m)) list.chFacIdx.resize(Entries(m));
  // Without a chooser the call behaves as if "*" had been answered.
  const std::vector<std::string> chosen = choose ? choose() : std::vector<std::string>{"*"};
  if (chosen.empty()) {
    s.run.AbortFlag = true;
    return;
  }
  // The first entry of a name is the one its facilities join.
  std::unordered_map<std::string, int> index;
  // The star counts only as the first answer; further down the list it is taken as a chain name.
  const bool all = Trim(chosen.front()) == "*";
  int n = 0;
  if (!all) {
    for (const std::string& name : chosen) {
      // More chains can be chosen than the model has facilities, so the array grows along and
      // keeps one slot spare.
      if (static_cast<size_t>(n) + 1 >= list.chain.size()) list.chain.resize(static_cast<size_t>(n) + 2);
      list.chain[static_cast<size_t>(++n)] = Trim(name);
      // emplace leaves a name that is already there alone. Choosing A, B, A makes three entries,
      // but the facilities of A join entry 1 and entry 3 stays without any.
      index.emplace(Trim(name), n);
    }
    // The closing entry for the remaining facilities is added when fewer names than facilities
    // were chosen: 2 names and 5 facilities make it entry 3.
    if (n < facilities) {
      if (static_cast<size_t>(n) + 1 > list.chain.size()) list.chain.resize(static_cast<size_t>(n) + 1);
      list.chain[static_cast<size_t>(++n)] = kOthersChain;
    }
  } else {
    int first = 0;
    for (int f = 1; f <= facilities && first == 0; ++f) {
      if (IsOpen(m, f)) first = f;
    }
    if (first == 0) {
      ui.MsgBox(kNoOpenStores);
      s.run.AbortFlag = true;
      return;
    }
    // The first open facility gives entry 1, ahead of closed ones with lower numbers. If facility
    // 1 is closed with chain A and facility 2 is open with chain B, B is entry 1 and A entry 2.
    list.chain[1] = ChainOf(m, first);
    index.emplace(list.chain[1], 1);
    n = 1;
  }
  // Closed facilities get an entry as well, because the share aggregates count their observed
  // volume.
  for (int f = 1; f <= facilities; ++f) {
    const std::string name = ChainOf(m, f);
    auto it = index.find(name);
    int k = 0;
    if (it != index.end()) {
      k = it->second;
    } else if (all) {
      // A facility adds at most one name, so the slots made by Entries are enough here.
      list.chain[static_cast<size_t>(++n)] = name;
      index.emplace(name, n);
      k = n;
    } else {
      k = n;
    }
    list.chFacIdx[static_cast<size_t>(f)] = static_cast<int16_t>(k);
  }
  list.numchains = n;
}

namespace {

// valueOf gives the figure of one facility by its number; the rest of the work is the same for
// image and rating.
void MeanPerEntry(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainValues& out,
                  const std::function<float(int)>& valueOf) {
  if (!Choose(s, ui, choose, list)) return;
  const Model& m = s.model;
  const int facilities = m.Header.FacilityCount;
  for (int f = 1; f <= facilities; ++f) {
    // A closed facility weighs neither in the sum nor in the count: open values 60 and 80 beside a
    // closed 40 give 70.
    if (!IsOpen(m, f)) continue;
    const size_t k = static_cast<size_t>(list.chFacIdx[static_cast<size_t>(f)]);
    out.chCnt[k] = static_cast<int16_t>(out.chCnt[k] + 1);
    out.value[k] += Fin(valueOf(f));
  }
  for (int k = 1; k <= list.numchains; ++k) {
    const size_t i = static_cast<size_t>(k);
    // An entry without an open facility keeps its 0 and is not divided.
    if (out.chCnt[i] > 0) out.value[i] /= out.chCnt[i];
  }
  SortEntries(list, out.value, facilities, out.value, out.chCnt);
}

}  // namespace

void CalcChnImage(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainValues& out) {
  const Model& m = s.model;
  MeanPerEntry(s, ui, choose, list, out, [&](int f) { return m.Facilities[static_cast<size_t>(f)].Image; });
}

void CalcChnFacImage(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainValues& out,
                     const Vec1<float>& ImgPer) {
  // A facility beyond the end of ImgPer adds 0 but still counts in the divisor.
  MeanPerEntry(s, ui, choose, list, out,
               [&](int f) { return static_cast<size_t>(f) <= ImgPer.size() ? ImgPer[static_cast<size_t>(f)] : 0.0f; });
}

float ProjectedTotalVolume(const Session& s, int facility) {
  const size_t f = static_cast<size_t>(facility);
  if (f > s.calc.FacilityVolume.size()) return 0;
  // The session is const, so the cleaned figures go into a copy of the record.
  FacilityRec rec = s.model.Facilities[f];
  rec.DrawPct = Fin(rec.DrawPct);
  rec.ObservedVolume = Fin(rec.ObservedVolume);
  return Fin(HeldProjectedVolume(rec, Fin(s.calc.FacilityVolume[f])));
}

void CalcChnVolPer(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainValues& out) {
  if (!Choose(s, ui, choose, list)) return;
  const Model& m = s.model;
  const int facilities = m.Header.FacilityCount;
  const bool tactics = IsTactics(s.run);
  // Sizes are summed per entry, numbered like the entries, with slot 0 unused.
  std::vector<float> size(static_cast<size_t>(list.numchains) + 1, 0.0f);
  for (int f = 1; f <= facilities; ++f) {
    if (!IsOpen(m, f)) continue;
    const size_t k = static_cast<size_t>(list.chFacIdx[static_cast<size_t>(f)]);
    const float volume =
        tactics ? ProjectedTotalVolume(s, f) : Fin(m.Facilities[static_cast<size_t>(f)].ObservedVolume);
    out.chCnt[k] = static_cast<int16_t>(out.chCnt[k] + 1);
    out.value[k] += volume;
    size[k] += Fin(m.FacilitySize[static_cast<size_t>(f)]);
  }
  for (int k = 1; k <= list.numchains; ++k) {
    const size_t i = static_cast<size_t>(k);
    // Total volume over total size, not a mean of ratios: volumes 100 and 300 on sizes 10 and 20
    // give 400 / 30, about 13.3, where the mean of 10 and 15 would be 12.5.
    if (out.chCnt[i] > 0) out.value[i] = Ratio(out.value[i], size[i]);
  }
  SortEntries(list, out.value, facilities, out.value, out.chCnt);
}

void CalcChnFVsel(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainShares& out) {
  if (!Choose(s, ui, choose, list)) return;
  const Model& m = s.model;
  const int facilities = m.Header.FacilityCount;
  const bool tactics = IsTactics(s.run);
  float totalObserved = 0;
  float totalProjected = 0;
  for (int f = 1; f <= facilities; ++f) {
    const size_t k = static_cast<size_t>(list.chFacIdx[static_cast<size_t>(f)]);
    const float observed = Fin(m.Facilities[static_cast<size_t>(f)].ObservedVolume);
    // Added before the threshold below, so a volume of 0.05 is part of the total but of no chain.
    totalObserved += observed;
    if (observed > 0.1f) {
      out.chCntB[k] = static_cast<int16_t>(out.chCntB[k] + 1);
      out.chMktVolB[k] += observed;
    }
    // Only the projected side asks for an open facility; the observed side above takes closed ones
    // too.
    if (tactics && IsOpen(m, f)) {
      const float projected = ProjectedTotalVolume(s, f);
      out.chCntT[k] = static_cast<int16_t>(out.chCntT[k] + 1);
      out.chMktVolT[k] += projected;
      totalProjected += projected;
    }
  }
  for (int k = 1; k <= list.numchains; ++k) {
    const size_t i = static_cast<size_t>(k);
    // The whole is the volume of all facilities, so 250 out of 1000 gives 25.
    out.chMktShrBal[i] = Ratio(out.chMktVolB[i], totalObserved) * 100;
    if (tactics) out.chMktShrTac[i] = Ratio(out.chMktVolT[i], totalProjected) * 100;
  }
  if (tactics) {
    SortEntries(list, out.chMktShrTac, facilities, out.chMktShrTac, out.chMktShrBal, out.chCntB, out.chMktVolB,
                out.chCntT, out.chMktVolT);
  } else {
    SortEntries(list, out.chMktShrBal, facilities, out.chMktShrBal, out.chCntB, out.chMktVolB);
  }
}

void CalcChnMSsel(Session& s, Ui& ui, const ChainChooser& choose, ChainList& list, ChainShares& out) {
  if (!Choose(s, ui, choose, list)) return;
  const Model& m = s.model;
  const int facilities = m.Header.FacilityCount;
  const bool tactics = IsTactics(s.run);
  for (int f = 1; f <= facilities; ++f) {
    const size_t k = static_cast<size_t>(list.chFacIdx[static_cast<size_t>(f)]);
    const FacilityRec& r = m.Facilities[static_cast<size_t>(f)];
    const float observed = Fin(r.ObservedVolume);
    if (observed > 0.1f) {
      out.chCntB[k] = static_cast<int16_t>(out.chCntB[k] + 1);
      // The part of the sales that the draw percentage covers: 70 percent of 1000 is 700. The
      // outer Fin catches a product that overflows.
      out.chMktVolB[k] += Fin(Fin(r.DrawPct) / 100 * observed);
    }
    if (tactics && IsOpen(m, f)) {
      out.chCntT[k] = static_cast<int16_t>(out.chCntT[k] + 1);
      out.chMktVolT[k] += static_cast<size_t>(f) <= s.calc.FacilityVolume.size()
                              ? Fin(s.calc.FacilityVolume[static_cast<size_t>(f)])
                              : 0.0f;
    }
  }
  const double potential = Fin(s.calc.MarketTotals.Potential);
  const double floatDollars = Fin(s.calc.MarketTotals.Float);
  // The slot after the last chain, kept for the Float entry.
  const size_t last = static_cast<size_t>(list.numchains) + 1;
  if (list.chain.size() < last) list.chain.resize(last);
  if (!tactics) {
    for (int k = 1; k <= list.numchains; ++k) {
      const size_t i = static_cast<size_t>(k);
      out.chMktShrBal[i] = Ratio(out.chMktVolB[i], potential) * 100;
    }
    SortEntries(list, out.chMktShrBal, facilities, out.chMktShrBal, out.chCntB, out.chMktVolB);
    // Written after the sort, so Float closes the list however large its share is.
    list.chain[last] = s.run.Vocabulary.FloatWord;
    out.chMktShrBal[last] = Ratio(floatDollars, potential) * 100;
    list.numchains += 1;
    return;
  }
  // In Tactics mode the totals of the calculation serve the Tac side, so the whole for the Bal
  // side is summed from the sectors' base figures. A BasePop of 1000 with a BasePce of 50 gives
  // 50000, and a BaseFloatPct of 20 makes 10000 of that float.
  double basePotential = 0;
  double baseFloat = 0;
  for (int sec = 1; sec <= m.Header.SectorCount; ++sec) {
    const SectorRec& r = m.Sectors[static_cast<size_t>(sec)];
    const double dollars = static_cast<double>(r.BasePop) * Fin(r.BasePce);
    basePotential += dollars;
    baseFloat += dollars * Fin(r.BaseFloatPct) * 0.01;
  }
  for (int k = 1; k <= list.numchains; ++k) {
    const size_t i = static_cast<size_t>(k);
    out.chMktShrBal[i] = Ratio(out.chMktVolB[i], basePotential) * 100;
    out.chMktShrTac[i] = Ratio(out.chMktVolT[i], potential) * 100;
  }
  // The Tac share decides the order and the Bal figures follow it, so both shares of a chain stay
  // in one slot.
  SortEntries(list, out.chMktShrTac, facilities, out.chMktShrTac, out.chMktShrBal, out.chCntB, out.chMktVolB,
              out.chCntT, out.chMktVolT);
  list.chain[last] = s.run.Vocabulary.FloatWord;
  out.chMktShrBal[last] = Ratio(baseFloat, basePotential) * 100;
  out.chMktShrTac[last] = Ratio(floatDollars, potential) * 100;
  // From here numchains includes Float, which callers draw like a chain although no facility
  // points at it.
  list.numchains += 1;
}

}  // namespace tavri
