// The project's one deterministic market generator: every engine benchmark, the engine's tests
// and tools build their markets with it. A seed gives the same market, bit for bit, on every
// machine: only the raw output of std::mt19937_64 is used (the standard distributions differ
// between libraries) and no libm function beyond the correctly rounded square root.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tavri {

struct Session;
struct Model;

struct MarketSpec {
  uint64_t seed = 1;
  bool latLong = false;  // else planar x,y in miles; both well inside the 316-unit search bound
  int facilities = 40;
  int sectors = 300;
  int barriers = 0;
  int sisterPairs = 0;           // pairs of same-chain neighbours, nearest first
  int chains = 4;                // facilities are spread over this many chain names
  double closedShare = 0.05;     // facilities closed
  double weightedShare = 0.4;    // barriers with a side point and two weights
  double crosspointShare = 0.6;  // barriers with 1-10 crosspoints
  double barrierLength = 0.1;    // mean barrier length, as a share of the market's shorter side
  int surveys = 0;               // customer surveys, spread over the facilities in turn
  int surveyRows = 500;          // rows of each survey, on random sectors with demand
};

// Replaces the session's model by a new Balance market: header, facilities with texts, sizes,
// images, curves, radii, observed volumes and draw %; sectors with populations, PCE, float %,
// radii, lifestyle codes; barriers; sister pairs with their bars and member marks; surveys. The observed
// volumes stay well below the market's potential. The calculation flags are cleared.
void GenerateMarket(const MarketSpec& spec, Session& s);

// FNV-1a over the encoded header and every record in use, with the closed flags, sizes and
// member marks: two markets with equal checksums are the same market.
uint64_t MarketChecksum(const Session& s);

// The sister pairs of facilities 1..facilities: same chain, nearest first (equal distances by
// position), each facility in one pair at most, at most `pairs` of them; each pair's facilities
// in ascending order. PickSisterPairsByListing lists and sorts every same-chain pair, quadratic
// in the facilities: the reference the tests and benchmarks hold the other to.
std::vector<std::pair<int, int>> PickSisterPairs(const Model& m, int facilities, int pairs);
std::vector<std::pair<int, int>> PickSisterPairsByListing(const Model& m, int facilities, int pairs);

}  // namespace tavri
