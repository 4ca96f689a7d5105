// The dirt-value chart's data for the whole run: what the chart shows, where its labels stand and
// the two mode flags. The dirt-value commands refill it for each new chart; the window's commands
// change the axes, the label positions and the modes, and redraw from it.
#pragma once

#include <cstdint>
#include <string>

#include "base/arrays.h"
#include "base/sheet_types.h"

namespace tavri {

struct DirtValueChart {
  float MarketAvgX = 0;  // explained volume over size of the qualifying facilities
  float MarginX = 0;     // the X unit of margins and text offsets
  float MarginY = 0;
  float TitleGapY = 0;
  // Whole numbers; held in 32 bits (a zoom out stops short of +-1,000,000,000).
  float AxisMaxY = 0;
  float AxisMinY = 0;
  float AxisMinX = 0;
  float AxisMaxX = 0;
  int16_t PointCount = 0;
  Vec1<std::string> PointLabel;
  Vec1<std::string> PointKeyLabel;
  bool LabelsPlaced = false;
  Vec1<double> PointY;
  Vec1<double> PointX;  // only points with X above 0 are drawn
  float DotRadius = 0;
  std::string ChartTitle;
  Vec1<float> LabelX;  // the label's top-left corner, chart units
  Vec1<float> LabelY;
  bool MoveLabelsMode = false;
  bool ColorChainsOn = false;
  Vec1<Rgb> PointColor;
  int16_t LegendChainCount = 0;
  Vec1<std::string> LegendChainNames;
  Vec1<Rgb> LegendChainColors;
  Vec1<int16_t> FacilityLegendChain;
};

}  // namespace tavri
