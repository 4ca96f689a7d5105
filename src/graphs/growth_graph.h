// Graphics > Three Year Growth (G10): one facility's year-end sales of the first three years of a
// forecast strategy as a line of three points in the graph window's growth chart, each labelled
// with its year and its growth over the year before.
#pragma once

#include <array>
#include <string>

#include "base/notice.h"

namespace tavri {

struct Session;
struct GraphContext;

inline constexpr const char* kGrowthKeyTitle = "Growth Pattern - Total & Sales";

struct GrowthPoints {
  std::array<double, 3> values{};
  std::array<std::string, 3> labels;
  Notices notices;  // FindPop's, for the command to show
};

// The three year-end forecasts (End 1 to End 3 at the market date and one and two years later,
// whatever the strategy's Years) and their labels: the year, then "    Growth=" and the change
// over the year before as "0.00%" when that year sold more than 0, else the text before. A
// forecast that is no finite number plots 0.
GrowthPoints GrowthGraphPoints(const Session& s, int facility, int forecast);

// "Three Year Growth Chart - Facility 12.5    (method 2)": the strategy's number, not its method.
std::string GrowthGraphTitle(const Session& s, int facility, int forecast);

// The menu command (mnuGraphGrowth).
void GraphGrowth(GraphContext& c);

}  // namespace tavri
