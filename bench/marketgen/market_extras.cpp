/*
 * Adds override lists and lifestyle weights to a market that GenerateMarket has already filled,
 * since the entries take their map keys from its facilities and sectors. One random stream runs
 * through the curve, image and radius lists and then the weights, so changing the length of one
 * list changes what is drawn for those after it.
 */
#include "marketgen/market_extras.h"

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "model/lifestyle.h"
#include "session/session.h"

namespace tavri {

namespace {

// Uniform numbers from the engine's raw 64-bit output only, as the generator draws them.
class Draw {
 public:
  explicit Draw(uint64_t seed) : engine_(seed) {}
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them to [0, 1).
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  int Int(int n) { return std::min(n - 1, static_cast<int>(Unit() * n)); }
  bool Chance(double p) { return Unit() < p; }
  // A permutation step for shuffling without std::shuffle, whose draws differ between libraries.
  size_t Below(size_t n) { return std::min(n - 1, static_cast<size_t>(Unit() * static_cast<double>(n))); }

 private:
  std::mt19937_64 engine_;
};

void MakeList(Vec1<OverrideRec>& list, int16_t& maximum, int16_t& count, int n, double lo, double hi,
              const PullExtras& extras, const Model& m, Draw& draw) {
  const int facilities = m.Header.FacilityCount, sectors = m.Header.SectorCount;
  // Leaves the list and its counts untouched and takes no draws.
  if (n <= 0 || facilities < 1 || sectors < 1) return;
  std::vector<OverrideRec> entries(static_cast<size_t>(n));
  for (OverrideRec& o : entries) {
    o.FacilityKey = m.Facilities[static_cast<size_t>(1 + draw.Int(facilities))].MapKey;
    o.SectorKey = m.Sectors[static_cast<size_t>(1 + draw.Int(sectors))].MapKey;
    // An unset entry uses one draw and a set one two.
    o.Value = draw.Chance(extras.unsetShare) ? 0.0f : static_cast<float>(draw.Range(lo, hi));
  }
  if (extras.sorted) {
    // Stable, so entries that name the same pair stay in drawn order.
    std::stable_sort(entries.begin(), entries.end(), [](const OverrideRec& a, const OverrideRec& b) {
      return std::tie(a.FacilityKey, a.SectorKey) < std::tie(b.FacilityKey, b.SectorKey);
    });
  } else {
    // Fisher-Yates shuffle: each step swaps the last open place with one at or before it.
    for (size_t i = entries.size(); i > 1; --i) std::swap(entries[i - 1], entries[draw.Below(i)]);
  }
  list = Vec1<OverrideRec>(entries.size());
  std::copy(entries.begin(), entries.end(), list.begin());
  // The counts are int16_t, so n must not exceed 32767.
  maximum = count = static_cast<int16_t>(n);
}

}  // namespace

void AddPullExtras(const PullExtras& extras, Session& s) {
  Model& m = s.model;
  ModelHeader& h = m.Header;
  Draw draw(extras.seed);
  MakeList(m.CurveOverrides, h.MaxCurveOverrides, h.CurveOverrideCount, extras.curveOverrides, 5, 40, extras, m, draw);
  MakeList(m.ImageOverrides, h.MaxImageOverrides, h.ImageOverrideCount, extras.imageOverrides, 30, 200, extras, m,
           draw);
  MakeList(m.RadiusOverrides, h.MaxRadiusOverrides, h.RadiusOverrideCount, extras.radiusOverrides, 1, 9, extras, m,
           draw);
  if (extras.lifestyleScheme1) {
    // Schemes 0 and 1 share their segments, so the generator's codes and indexes stay valid.
    h.LifestyleScheme = 1;
    // Comes before the weights, after the header's scheme has changed.
    SetLifestyleDims(m.Lifestyle, h);
    LifestyleWeightArray& w = m.LifestyleWeights;
    for (size_t f = 1; f <= static_cast<size_t>(h.FacilityCount) && f <= w.facilities(); ++f) {
      int16_t* row = w.facility(f);
      for (size_t g = 0; g < w.firstCount() * w.secondCount(); ++g) row[g] = static_cast<int16_t>(50 + draw.Int(251));
    }
  }
  // Earlier pulls and volumes were made without these extras.
  s.calc.PullCalculated = false;
  s.calc.MarketCalculated = false;
}

}  // namespace tavri
