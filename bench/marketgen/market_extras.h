// What the engine's pull adds to a generated market: override lists and lifestyle weights.
// Deterministic like the generator itself: the same settings give the same bits on every machine.
#pragma once

#include <cstdint>

namespace tavri {

struct Session;

struct PullExtras {
  uint64_t seed = 7;
  int curveOverrides = 0;  // entries per list, each for a random facility and sector
  int imageOverrides = 0;
  int radiusOverrides = 0;
  double unsetShare = 0.1;        // entries whose value is below 0.001, which counts as not set
  bool sorted = true;             // sorted by facility key, then sector key, as the override grid keeps them
  bool lifestyleScheme1 = false;  // scheme 1: the sectors' codes and the facilities' weights act
};

// Adds the override lists (their maxima and counts set) and, with lifestyleScheme1, switches the
// model to scheme 1 with weights of 50 to 300 and every sector's code checked. Run it after
// GenerateMarket; clears PullCalculated and MarketCalculated.
void AddPullExtras(const PullExtras& extras, Session& s);

}  // namespace tavri
