// The Graphics menu's lifestyle pies: population (G12) and potential (G11) by lifestyle segment,
// the small segments pooled into "Other", and the population of the segments around one facility
// (G13), each slice coloured by the band of that facility's weight for the segment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphs/chain_graphs.h"

namespace tavri {

struct ThemeFacilState;

inline constexpr const char* kNoPopulation = "This report is not possible without population";

// Shows frmThemeFacil modal over Session::theme; true when it closed by OK.
using ThemeFacilChooser = std::function<bool()>;

struct PieSlice {
  float value = 0;
  std::string label;
  int16_t colour = -1;  // palette number, -1 the chart's own
};
struct LifestylePie {
  std::string title;
  int points = 0;  // the pie's number of points
  std::vector<PieSlice> slices;
};

// The pies' figures from the model and the market totals, as the commands draw them.
LifestylePie PopulationBySegment(const Session& s);
LifestylePie PotentialBySegment(const Session& s);
LifestylePie FacilityLifestylePopulation(const Session& s, const ThemeFacilState& theme);

// Bands of the single-facility pie, by the facility's weight for a segment against the limits.
inline constexpr const char* kBandNames[4] = {"Best - ", "Above Avg - ", "Below Avg - ", "Poor - "};
inline constexpr int16_t kBandColours[4] = {4, 12, 9, 1};
// The band (1..4) of a weight: the first whose limit it exceeds, else the last.
int WeightBand(int weight, const ThemeFacilState& theme);

void GraphLifestylePop(GraphContext& c);                                      // G12
void GraphLifestylePot(GraphContext& c);                                      // G11
void GraphFacLifestylePop(GraphContext& c, const ThemeFacilChooser& choose);  // G13

}  // namespace tavri
