// The sample market that ships with the program: Riverton, an invented town of about 40 stores in
// seven chains and 250 sectors, with every input grid filled, balanced at the even float.
//
// The build writes it with the program's own model writer (tools/make_sample_market) into
// data/examples/ beside the executable; tests make it at smaller sizes. A seed gives the same
// records on every machine: only the engine's raw output is drawn (base/uniform_draw.h) and no
// libm function beyond the correctly rounded sqrt and floor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavri {

struct Session;

inline constexpr uint64_t kSampleMarketSeed = 20070601;
// Relative to the program folder.
inline constexpr std::string_view kSampleMarketFolder = "data/examples/";
inline constexpr std::string_view kSampleMarketFileName = "riverton.bal";
// The street-map market the sample model names (its street layers ship beside it).
inline constexpr int16_t kSampleStreetMarket = 13;

struct SampleMarketSpec {
  uint64_t seed = kSampleMarketSeed;
  int facilities = 40;  // held to 10..2000, so that surveys, pairs and a closed store always fit
  int sectors = 250;    // held to 16..2000, so that the sector keys and group texts fit their fields
};

// Replaces the session's model and calculation state by the sample market, in Balance mode:
// header with lat/long coordinates, lifestyle scheme 1 and two named extra sector columns;
// facilities with texts, cross streets, sizes, draw, image, curve, ratings, non-neutral lifestyle
// weights and observed volumes (draw-weighted, about 65 % of the potential), one of them closed;
// sectors with tracts, three populations, PCE, demographics, lifestyle codes and extra values;
// a river and a highway as barriers with crosspoints, and one complete weighted barrier; curve,
// image and radius overrides in key order; sister pairs of close same-chain stores with their
// bars; facility and sector groups; two surveys; two site evaluations; model history; region
// figures. Every sector's float % is the even float, so the market totals succeed and float
// dollars equal potential less volume.
void MakeSampleMarket(const SampleMarketSpec& spec, Session& s);

// Where the program finds the shipped file; programFolder ends in "/".
std::string SampleMarketPath(const std::string& programFolder);

}  // namespace tavri
