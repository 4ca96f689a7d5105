// The hand-computed market: three facilities and four sectors whose pulls, shares, demand and
// volumes were worked out on paper, for the engine's tests and every later test that needs a
// known market.
//
// Planar, map scale 1, miles, square feet, default radius 1, pull cut-off 100, no overrides,
// lifestyle scheme 0, Balance mode, field date January 2007, 2nd and 3rd populations at 5 and
// 10 years. Distances are not yet calculated.
//   F1 (0,0) size 1000 image 100 curve 10 radius 0, observed 15,000, draw 80
//   F2 (4,0) size 2000 image 50  curve 20 radius 2, observed 20,000, draw 75
//   F3 (2,3) size 1500 image 100 curve 10 radius 0, observed  5,000, draw 50, closed
//   S1 (0,0)   pop 1000 PCE 10 float 10
//   S2 (2,0)   pop 2000 PCE 5  float 0
//   S3 (4,0)   pop 500  PCE 20 float 20, sector radius 0.5
//   S4 (150,0) pop 800  PCE 10 float 0, beyond every facility's cut-off
#pragma once

#include <array>
#include <optional>

#include "session/session.h"

namespace tavri {

// Fills s with the market; maxima of 8 facilities and 8 sectors leave room to add more (none in a
// full-arrays run). A test that adds facilities or sectors asks for the room it needs: spareRows
// above both counts in every run.
void BuildHandMarket(Session& s, std::optional<int> spareRows = {});
Session MakeHandMarket(std::optional<int> spareRows = {});

// The results, to 6 significant digits: [facility][sector], facilities and sectors from 0.
inline constexpr std::array<std::array<double, 4>, 3> kHandPull = {{
    {454.545, 291.925, 38.8613, 0},
    {162.521, 291.925, 454.545, 0},
    {276.239, 331.850, 78.5605, 0},
}};
inline constexpr std::array<double, 4> kHandTotalPull = {617.067, 583.849, 493.407, 0};
inline constexpr std::array<std::array<double, 4>, 3> kHandShare = {{
    {66.2960, 50, 6.30090, 0},
    {23.7040, 50, 73.6991, 0},
    {0, 0, 0, 0},
}};
inline constexpr std::array<double, 4> kHandDemand = {9000, 10000, 8000, 8000};
inline constexpr std::array<double, 3> kHandVolume = {12259.69, 14740.31, 0};

}  // namespace tavri
