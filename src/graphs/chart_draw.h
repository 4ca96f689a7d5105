// Drawing a chart area: the one layout that screen, printer and picture files share.
//
// DrawChart lays the chart out in the painter's units over (0, 0)-(width, height): title on top,
// legend at the bottom, pie, bars or lines between. Text sizes come from the area's text-size
// settings (TextPoints); lengths that are no text scale with the painter's units per point, so a
// printer page and a screen show the same proportions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/sheet_types.h"
#include "graphs/chart_model.h"

namespace tavri {

struct ChartPoint {
  double x = 0;
  double y = 0;
};

class ChartPainter {
 public:
  virtual ~ChartPainter() = default;
  // Device units of one typographic point.
  virtual double UnitsPerPoint() const = 0;
  // width 0: figures get no outline.
  virtual void SetPen(Rgb colour, double width) = 0;
  // filled false: figures are not filled.
  virtual void SetBrush(bool filled, Rgb colour = Rgb{}) = 0;
  virtual void Polygon(const std::vector<ChartPoint>& points) = 0;
  virtual void Polyline(const std::vector<ChartPoint>& points) = 0;
  virtual void SetFont(double points, bool bold) = 0;
  // The text's line box has its top-left corner at (x, y) and turns about that corner by angle
  // degrees counter-clockwise.
  virtual void Text(double x, double y, const std::string& text, Rgb colour, double angle = 0) = 0;
  // Metrics of the current font.
  virtual double TextWidth(const std::string& text) = 0;
  virtual double TextHeight() = 0;
};

void DrawChart(const ChartArea& chart, ChartPainter& painter, double width, double height);

// The slice (1-based) under the point, as DrawChart lays the pie out; nothing off the slices.
std::optional<int> PieSliceAt(const ChartArea& chart, ChartPainter& measure, double width, double height, double x,
                              double y);

// What each bar style number looks like: bars filled or hatched in outline, horizontal grid lines,
// wide or narrow bars, a shadow behind each bar. Numbers 0..11.
struct BarStyle {
  bool filled;
  bool gridLines;
  bool wide;
  bool shadow;
};
BarStyle BarStyleOf(int style);

// Pie styles 0..3: outlined slices, white separators, a ring, slices with a shadow.
enum class PieStyle { Outlined = 0, Separated = 1, Ring = 2, Shadowed = 3 };

}  // namespace tavri
