// The chart model: what one chart area of the graph window holds, by the roles the chart
// commands give its settings. The commands write it; the renderer (chart_draw.h) draws it on any
// ChartPainter, so screen, printer and picture files show the same chart.
//
// Settings that only a number names are kept as numbered extras: the renderer ignores them, tests
// read them to see that a command set them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/sheet_types.h"

namespace tavri {

enum class ChartType : int16_t { Pie = 2, Bar = 4, Line = 6, Scatter = 9 };

// Text elements whose size a chart keeps.
enum class ChartText : int { Title = 0, AxisTitles = 1, Labels = 2, Legend = 3 };

// Window positions in twips, from the top-left corner of the window's client area.
struct TwipRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

struct ChartArea {
  std::string name;  // "Graph1" .. "Graph4"
  bool visible = false;
  ChartType type = ChartType::Bar;
  int16_t style = 0;
  std::string title;
  std::string leftTitle;
  std::string bottomTitle;
  // Element 0 title, 1 axis titles, 2 labels, 3 legend; a negative size is drawn as its magnitude.
  std::array<int16_t, 4> textSize{200, 150, 100, 100};
  int numSeries = 1;
  int numPoints = 0;
  int thisSeries = 1;  // 1-based: the series and point that the unindexed settings address
  int thisPoint = 1;
  std::vector<std::vector<float>> values;  // [series - 1][point - 1]
  std::vector<std::vector<float>> xPos;    // [series - 1][point - 1]; line charts
  std::vector<std::string> labels;         // [point - 1]: text at a slice or under a bar
  std::vector<std::string> legend;         // [series - 1]
  std::vector<int16_t> seriesColour;       // [series - 1]: palette number, -1 the style's own
  std::vector<int16_t> pointColour;        // [point - 1]: palette number, -1 the style's own
  std::vector<int16_t> exploded;           // [point - 1]: 1 pulled out of the pie
  std::vector<std::string> axisLabels;     // the bottom axis's labels, spread evenly (line charts)
  bool slicesReportClicks = false;
  int16_t rotation = 0;  // bar charts: the angle of the category labels, whole degrees
  TwipRect place;
  std::string pictureFile;
  std::map<int, double> extras;  // setting number -> value
  int draws = 0;                 // draw commands given since the area was made

  ChartArea();
  explicit ChartArea(std::string areaName);

  void SetNumSeries(int n);
  void SetNumPoints(int n);
  // Point value, x position and label of a point of the current series (1-based).
  void SetValue(int point, float value);
  void SetXPos(int point, float x);
  void SetLabel(int point, std::string text);
  // Label of the current point.
  void SetThisLabel(std::string text) { SetLabel(thisPoint, std::move(text)); }
  void SetLegend(int series, std::string text);
  void SetSeriesColour(int series, int16_t palette);
  void SetExploded(int point, bool out);
  bool Exploded(int point) const;
  float Value(int series, int point) const;
  float XPos(int series, int point) const;
  std::string Label(int point) const;
  std::string Legend(int series) const;
  double Extra(int setting) const;
  void Set(int setting, double value) { extras[setting] = value; }
  // The clear command: every point's data goes, the settings stay.
  void Clear();
  void Draw() { ++draws; }

  friend bool operator==(const ChartArea&, const ChartArea&) = default;
};

// Points of a text element: |size| x 8 / 100 (200 gives 16 pt, -95 gives 7.6 pt), never below 4.
double TextPoints(int16_t size);
inline constexpr double kMinTextPoints = 4;

// The 16 colours of the chart palette, numbered as the chart settings number them:
// 0 black, 1 dark blue, 2 dark green, 3 dark cyan, 4 dark red, 5 dark magenta, 6 olive,
// 7 light grey, 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 yellow, 15 white.
Rgb PaletteColour(int number);
// The colour of the n-th series or slice (0-based) when none is set: the bright colours first.
int DefaultPaletteNumber(int n);

// Style ranges per chart type: pie 0-3, bar 0-11, line 0.
int MaxStyle(ChartType type);

}  // namespace tavri
