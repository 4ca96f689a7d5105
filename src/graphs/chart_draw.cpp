/*
 * Lays out and paints one chart area through an abstract painter, and tells which pie slice lies
 * under a point. Bar and line charts shrink a box step by step: the title takes its strip, then
 * the legend, and what is left is split into axis room, label room and the plot. Pies take another
 * path: a layout step computes centre, radius and slice angles without painting, and both the
 * drawing and the hit test start from it, so a click lands on the slice that was painted. Font,
 * pen and brush are state held by the painter, and text is measured in the current font, so the
 * order of font changes and measurements matters throughout.
 */
#include "graphs/chart_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/number_format.h"

namespace tavri {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrid{210, 210, 210};
constexpr Rgb kShadow{160, 160, 160};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// NaN and infinity count as 0, so one bad value cannot spoil the minimum, maximum or total from
// which the whole chart is scaled.
double Finite(float v) { return std::isfinite(v) ? static_cast<double>(v) : 0.0; }

// Series count from 1. A stored number of 0 or more is the palette colour to use; -1, or a series
// beyond the stored list, falls back to the default order, so series 1 gets palette number 9,
// blue.
Rgb SeriesColour(const ChartArea& c, int series) {
  const int16_t set =
      static_cast<size_t>(series) <= c.seriesColour.size() ? c.seriesColour[static_cast<size_t>(series - 1)] : -1;
  return PaletteColour(set >= 0 ? set : DefaultPaletteNumber(series - 1));
}

Rgb PointColour(const ChartArea& c, int point) {
  const int16_t set =
      static_cast<size_t>(point) <= c.pointColour.size() ? c.pointColour[static_cast<size_t>(point - 1)] : -1;
  return PaletteColour(set >= 0 ? set : DefaultPaletteNumber(point - 1));
}

// Leaves its own pen and brush set on the painter, so a caller that draws lines afterwards has to
// set its pen again.
void FillRect(ChartPainter& p, double x1, double y1, double x2, double y2, Rgb fill, Rgb pen, double penWidth) {
  p.SetPen(pen, penWidth);
  p.SetBrush(true, fill);
  p.Polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

// Splits a label where it has two blanks or " - ", so a long label can stand in lines.
std::vector<std::string> LabelParts(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t a = text.find("  ", start);
    size_t b = text.find(" - ", start);
    // npos is the largest size_t, so min picks whichever separator comes first and gives npos when
    // neither is left. "Mill  12% - North" is cut into "Mill", "12%" and "North".
    size_t cut = std::min(a, b);
    if (cut == std::string::npos) break;
    parts.push_back(text.substr(start, cut - start));
    start = cut + (cut == a ? 2 : 3);
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The box left below the title; draws the title when asked.
Box TitleBox(const ChartArea& c, ChartPainter& p, Box area, double unit, bool draw) {
  if (c.title.empty()) return area;
  p.SetFont(TextPoints(c.textSize[0]), true);
  const double h = p.TextHeight();
  const double w = p.TextWidth(c.title);
  if (draw) p.Text(area.left + std::max((area.Width() - w) / 2, 0.0), area.top + 4 * unit, c.title, kBlack);
  area.top += h + 8 * unit;
  return area;
}

// The series legend at the bottom, as many rows as it needs; returns the box left above it.
Box DrawLegend(const ChartArea& c, ChartPainter& p, Box area, double unit) {
  std::vector<int> shown;
  for (int s = 1; s <= c.numSeries; ++s) {
    if (!c.Legend(s).empty()) shown.push_back(s);
  }
  if (shown.empty()) return area;
  p.SetFont(TextPoints(c.textSize[3]), false);
  const double h = p.TextHeight();
  const double swatch = h * 0.8;
  const double gap = 12 * unit;
  // Rows of entries that fit the width.
  std::vector<std::vector<int>> rows(1);
  double x = 0;
  for (int s : shown) {
    const double w = swatch + 4 * unit + p.TextWidth(c.Legend(s)) + gap;
    // The test on x keeps an entry wider than the whole area from leaving an empty first row: it
    // gets a row to itself and overruns.
    if (x > 0 && x + w > area.Width()) {
      rows.emplace_back();
      x = 0;
    }
    rows.back().push_back(s);
    x += w;
  }
  // The rows are stacked up from the bottom edge. With two rows, a text height of 10 and a unit of
  // 1, the first row starts 28 above the bottom, and the box handed back ends 4 higher still.
  double y = area.bottom - static_cast<double>(rows.size()) * (h + 2 * unit) - 4 * unit;
  const double legendTop = y;
  for (const auto& row : rows) {
    double rowWidth = 0;
    for (int s : row) rowWidth += swatch + 4 * unit + p.TextWidth(c.Legend(s)) + gap;
    // Each entry's width includes the gap after it; adding one gap back leaves the last one out,
    // so the visible row is what gets centred.
    double lx = area.left + std::max((area.Width() - rowWidth + gap) / 2, 0.0);
    for (int s : row) {
      FillRect(p, lx, y + (h - swatch) / 2, lx + swatch, y + (h + swatch) / 2, SeriesColour(c, s), kBlack, unit * 0.5);
      lx += swatch + 4 * unit;
      p.Text(lx, y, c.Legend(s), kBlack);
      lx += p.TextWidth(c.Legend(s)) + gap;
    }
    y += h + 2 * unit;
  }
  area.bottom = legendTop - 4 * unit;
  return area;
}

// A step of 1, 2 or 5 times a power of ten giving at most about `ticks` intervals.
double NiceStep(double range, int ticks) {
  // A range that is zero, negative, infinite or NaN would break the logarithm below, so it gets a
  // step of 1.
  if (!(range > 0) || !std::isfinite(range)) return 1;
  const double raw = range / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // For a range of 49 and 6 ticks, raw is about 8.17 and power is 1; 1, 2 and 5 are too small, so
  // the step is 10.
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

std::string TickText(double v, double step) {
  // Adding the step again and again can leave a tiny remainder where the axis crosses zero;
  // anything under a billionth of a step is set to exactly 0 before it is formatted.
  if (std::abs(v) < step * 1e-9) v = 0;
  return FormatPicture(v, step >= 1 ? "#,##0" : step >= 0.1 ? "#,##0.0" : "#,##0.00");
}

struct Axis {
  double low = 0, high = 1, step = 1;
};

// Zero is kept on the axis because bars grow from it, and both ends are moved outwards to whole
// steps. Values from -12 to 37 give a step of 10 and an axis from -20 to 40. When all values are 0
// the axis runs from 0 to 1 in steps of 0.2, so the divisions by high - low stay valid.
Axis ValueAxis(double low, double high) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (high - low <= 0) high = low + 1;
  Axis a;
  a.step = NiceStep(high - low, 6);
  a.low = std::floor(low / a.step) * a.step;
  a.high = std::ceil(high / a.step) * a.step;
  if (a.high <= a.low) a.high = a.low + a.step;
  return a;
}

// The plot box's left edge after the value labels and the left-axis title; draws both.
double DrawValueAxis(const ChartArea& c, ChartPainter& p, const Box& plot, const Axis& a, double unit, bool grid) {
  p.SetFont(TextPoints(c.textSize[2]), false);
  const double h = p.TextHeight();
  // The half step of slack lets the top tick through when rounding has carried v slightly past
  // high, without admitting one tick more.
  for (double v = a.low; v <= a.high + a.step * 0.5; v += a.step) {
    const double y = plot.bottom - (v - a.low) / (a.high - a.low) * plot.Height();
    // The lowest tick gets no grid line, since it would lie on the bottom edge of the plot.
    if (grid && v > a.low + a.step * 0.5) {
      p.SetPen(kGrid, unit * 0.5);
      p.Polyline({{plot.left, y}, {plot.right, y}});
    }
    p.SetPen(kBlack, unit * 0.5);
    p.Polyline({{plot.left - 3 * unit, y}, {plot.left, y}});
    const std::string t = TickText(v, a.step);
    p.Text(plot.left - 5 * unit - p.TextWidth(t), y - h / 2, t, kBlack);
  }
  return plot.left;
}

// Walks the same ticks in the same font as DrawValueAxis, because the plot's left edge must be
// known before the axis can be drawn. A change to the tick loop, font or text there has to be made
// here too, or the labels no longer fit their room.
double ValueLabelWidth(const ChartArea& c, ChartPainter& p, const Axis& a) {
  p.SetFont(TextPoints(c.textSize[2]), false);
  double w = 0;
  for (double v = a.low; v <= a.high + a.step * 0.5; v += a.step) w = std::max(w, p.TextWidth(TickText(v, a.step)));
  return w;
}

// The left-axis title turned upright beside the axis, and the bottom title under the plot.
void DrawAxisTitles(const ChartArea& c, ChartPainter& p, const Box& plot, const Box& area, double unit) {
  p.SetFont(TextPoints(c.textSize[1]), true);
  if (!c.leftTitle.empty()) {
    const double w = p.TextWidth(c.leftTitle);
    // Text turned by 90 degrees reads upwards from its starting corner, so it starts half its
    // width below the middle of the plot.
    p.Text(area.left + 2 * unit, plot.top + (plot.Height() + w) / 2, c.leftTitle, kBlack, 90);
  }
  if (!c.bottomTitle.empty()) {
    const double w = p.TextWidth(c.bottomTitle);
    p.Text(plot.left + (plot.Width() - w) / 2, area.bottom - p.TextHeight(), c.bottomTitle, kBlack);
  }
}

// Must use the same font as DrawAxisTitles, as this is the space that title is later drawn into; a
// missing title takes no room. The call changes the painter's current font.
double AxisTitleRoom(const ChartArea& c, ChartPainter& p, bool left, double unit) {
  const std::string& t = left ? c.leftTitle : c.bottomTitle;
  if (t.empty()) return 0;
  p.SetFont(TextPoints(c.textSize[1]), true);
  return p.TextHeight() + 6 * unit;
}

// ---- bars

struct CategoryLabel {
  std::vector<std::string> lines;
  double width = 0;  // of the widest line
};

void DrawBars(const ChartArea& c, ChartPainter& p, Box area, double unit) {
  const BarStyle style = BarStyleOf(c.style);
  const int points = c.numPoints;
  const int series = std::max(c.numSeries, 1);
  // Starting both at 0 puts the zero line inside the range even when all values have the same
  // sign.
  double low = 0, high = 0;
  for (int s = 1; s <= series; ++s) {
    for (int i = 1; i <= points; ++i) {
      low = std::min(low, Finite(c.Value(s, i)));
      high = std::max(high, Finite(c.Value(s, i)));
    }
  }
  const Axis axis = ValueAxis(low, high);
  const double leftRoom = AxisTitleRoom(c, p, true, unit) + ValueLabelWidth(c, p, axis) + 8 * unit;
  const double bottomTitle = AxisTitleRoom(c, p, false, unit);
  // Category labels: whole when they fit their slot, else in lines, turned by the rotation.
  p.SetFont(TextPoints(c.textSize[2]), false);
  // Measured only now because the helpers that work out the axis room set fonts of their own, and
  // the painter measures in whichever font was set last.
  const double lineH = p.TextHeight();
  const double plotWidth = std::max(area.Width() - leftRoom - 10 * unit, 1.0);
  const double slot = points > 0 ? plotWidth / points : plotWidth;
  const double angle = c.rotation;
  const double rad = angle * std::numbers::pi / 180;
  std::vector<CategoryLabel> labels(static_cast<size_t>(std::max(points, 0)));
  double labelRoom = 0;
  for (int i = 1; i <= points; ++i) {
    CategoryLabel& l = labels[static_cast<size_t>(i - 1)];
    const std::string& text = c.Label(i);
    // A turned label is kept in one piece, and the drawing code below relies on that by painting
    // just the first line of such a label.
    if (angle != 0 || p.TextWidth(text) <= slot * 0.95)
      l.lines = {text};
    else
      l.lines = LabelParts(text);
    for (const auto& line : l.lines) l.width = std::max(l.width, p.TextWidth(line));
    const double h = lineH * static_cast<double>(l.lines.size());
    // This is the height of the label's box once turned. A label 60 wide and 10 high needs 10 when
    // level, 60 when upright and about 49.5 at 45 degrees.
    const double room = std::abs(std::sin(rad)) * l.width + std::abs(std::cos(rad)) * h;
    labelRoom = std::max(labelRoom, room);
  }
  // Long turned labels may take at most 45 percent of the height, so that they cannot squeeze out
  // the plot; beyond that they run past their room.
  labelRoom = std::min(labelRoom, area.Height() * 0.45);
  Box plot{area.left + leftRoom, area.top + 6 * unit, area.right - 10 * unit,
           area.bottom - bottomTitle - labelRoom - 8 * unit};
  // In a very small area the plot's height could reach zero or less, which would turn the value
  // scale upside down. The top edge is moved up, so the bottom edge keeps its place above the
  // labels.
  if (plot.Height() < 10 * unit) plot.top = plot.bottom - 10 * unit;
  DrawValueAxis(c, p, plot, axis, unit, style.gridLines);
  auto yOf = [&](double v) { return plot.bottom - (v - axis.low) / (axis.high - axis.low) * plot.Height(); };
  const double zero = yOf(0);
  // The bars of one point share a group centred in the slot. With a slot of 100, wide bars and two
  // series, the group is 80 wide, each bar 40, and 10 stays free on either side.
  const double groupWidth = slot * (style.wide ? 0.8 : 0.55);
  const double barWidth = groupWidth / series;
  for (int i = 1; i <= points; ++i) {
    const double x0 = plot.left + slot * (i - 1) + (slot - groupWidth) / 2;
    for (int s = 1; s <= series; ++s) {
      const double v = Finite(c.Value(s, i));
      const double x1 = x0 + barWidth * (s - 1);
      const double x2 = x1 + barWidth;
      const double y = yOf(v);
      // A bar spans from the zero line to its value, so negative values hang below the line;
      // sorting the two edges keeps top above bottom in both cases.
      const double top = std::min(y, zero), bottom = std::max(y, zero);
      if (style.shadow) {
        // The shadow is painted before its bar, which then covers all but the strip at the right
        // and top. Its offset is capped at a quarter of the bar so that it stays small on narrow
        // bars.
        const double d = std::min(4 * unit, barWidth / 4);
        FillRect(p, x1 + d, top - d, x2 + d, bottom, kShadow, kShadow, 0);
      }
      const Rgb colour = SeriesColour(c, s);
      if (style.filled) {
        FillRect(p, x1, top, x2, bottom, colour, kBlack, unit * 0.5);
      } else {
        FillRect(p, x1, top, x2, bottom, kWhite, colour, unit * 1.5);
        // Hatching in the series colour.
        p.SetPen(colour, unit * 0.5);
        const double stepH = 5 * unit;
        // The lines rise from the base every 5 units and stop short of the top: a bar 18 units
        // high gets them at 5, 10 and 15.
        for (double hy = bottom - stepH; hy > top; hy -= stepH) p.Polyline({{x1, hy}, {x2, hy}});
      }
    }
    // The category label, centred under its bars (turned about its top-left corner).
    const CategoryLabel& l = labels[static_cast<size_t>(i - 1)];
    const double cx = plot.left + slot * (i - 0.5);
    double y = plot.bottom + 4 * unit;
    if (angle == 0) {
      for (const auto& line : l.lines) {
        p.Text(cx - p.TextWidth(line) / 2, y, line, kBlack);
        y += lineH;
      }
    } else {
      const std::string& text = l.lines.front();
      const double w = p.TextWidth(text);
      // The text ends under its bar: its right end (positive angles) hangs from the bar's centre.
      const double sx = angle > 0 ? cx - std::cos(rad) * w : cx;
      const double sy = angle > 0 ? y + std::sin(rad) * w : y;
      p.Text(sx, sy, text, kBlack, angle);
    }
  }
  // The axis lines come after the bars so that no bar covers them. The horizontal one lies at
  // zero, which is above the plot's bottom edge when there are negative values.
  p.SetPen(kBlack, unit);
  p.Polyline({{plot.left, plot.top}, {plot.left, plot.bottom}});
  p.Polyline({{plot.left, zero}, {plot.right, zero}});
  DrawAxisTitles(c, p, plot, area, unit);
}

// ---- lines

// A line chart whose points carry labels is a category chart: point i stands in the middle of the
// i-th of as many slots as the largest x position, its label (in lines when it is wider than the
// slot) under it and a marker on it. Without labels the x positions run from 0 to the largest.
void DrawLines(const ChartArea& c, ChartPainter& p, Box area, double unit) {
  const int points = c.numPoints;
  double high = 0, low = 0, xHigh = 0;
  bool labelled = false;
  for (int s = 1; s <= c.numSeries; ++s) {
    for (int i = 1; i <= points; ++i) {
      high = std::max(high, Finite(c.Value(s, i)));
      low = std::min(low, Finite(c.Value(s, i)));
      xHigh = std::max(xHigh, Finite(c.XPos(s, i)));
    }
  }
  for (int i = 1; i <= points; ++i) labelled = labelled || !c.Label(i).empty();
  if (points == 0) xHigh = 10;
  const Axis axis = ValueAxis(low, high);
  const double leftRoom = AxisTitleRoom(c, p, true, unit) + ValueLabelWidth(c, p, axis) + 8 * unit;
  p.SetFont(TextPoints(c.textSize[2]), false);
  const double lineH = p.TextHeight();
  const double plotLeft = area.left + leftRoom;
  // The wider right margin leaves space for the last axis label, which is centred on the plot's
  // right end and so hangs over it by half its width.
  const double plotRight = area.right - 20 * unit;
  const double xSpan = xHigh > 0 ? xHigh : 1;
  const double slot = std::max(plotRight - plotLeft, 1.0) / xSpan;
  std::vector<std::vector<std::string>> pointLabels(static_cast<size_t>(labelled ? points : 0));
  size_t labelLines = 1;
  for (size_t k = 0; k < pointLabels.size(); ++k) {
    const std::string text = c.Label(static_cast<int>(k) + 1);
    if (p.TextWidth(text) <= slot * 0.95) {
      pointLabels[k] = {text};
    } else {
      for (std::string& part : LabelParts(text)) {
        // Separators in a row or at the ends of a label produce empty parts, which are dropped
        // here so they do not take up a line.
        if (!part.empty()) pointLabels[k].push_back(std::move(part));
      }
    }
    labelLines = std::max(labelLines, pointLabels[k].size());
  }
  const double bottomRoom = AxisTitleRoom(c, p, false, unit) + lineH * static_cast<double>(labelLines) + 8 * unit;
  Box plot{plotLeft, area.top + 6 * unit, plotRight, area.bottom - bottomRoom};
  if (plot.Height() < 10 * unit) plot.top = plot.bottom - 10 * unit;
  DrawValueAxis(c, p, plot, axis, unit, true);
  // With a largest x of 5 and a plot 500 wide, labelled points at 1 and 5 stand at 50 and 450, the
  // middles of their slots; unlabelled ones stand at 100 and 500.
  auto X = [&](double x) { return labelled ? plot.left + (x - 0.5) * slot : plot.left + x / xSpan * plot.Width(); };
  auto Y = [&](double v) { return plot.bottom - (v - axis.low) / (axis.high - axis.low) * plot.Height(); };
  // The bottom axis's labels spread evenly from the left end to the right end.
  p.SetFont(TextPoints(c.textSize[2]), false);
  const size_t n = c.axisLabels.size();
  for (size_t k = 0; k < n; ++k) {
    // The first label sits on the left end and the last on the right, so n labels span n - 1 gaps;
    // a single label goes to the left end, which avoids dividing by zero.
    const double x = n > 1 ? plot.left + plot.Width() * static_cast<double>(k) / static_cast<double>(n - 1) : plot.left;
    p.SetPen(kBlack, unit * 0.5);
    p.Polyline({{x, plot.bottom}, {x, plot.bottom + 3 * unit}});
    p.Text(x - p.TextWidth(c.axisLabels[k]) / 2, plot.bottom + 4 * unit, c.axisLabels[k], kBlack);
  }
  for (size_t k = 0; k < pointLabels.size(); ++k) {
    // The labels take their places from the first series; points of other series are drawn at
    // their own x positions and need not stand above them.
    const double x = X(Finite(c.XPos(1, static_cast<int>(k) + 1)));
    p.SetPen(kBlack, unit * 0.5);
    p.Polyline({{x, plot.bottom}, {x, plot.bottom + 3 * unit}});
    double y = plot.bottom + 4 * unit;
    for (const std::string& line : pointLabels[k]) {
      p.Text(x - p.TextWidth(line) / 2, y, line, kBlack);
      y += lineH;
    }
  }
  for (int s = 1; s <= c.numSeries && points > 0; ++s) {
    std::vector<ChartPoint> line;
    line.reserve(static_cast<size_t>(points));
    for (int i = 1; i <= points; ++i) line.push_back({X(Finite(c.XPos(s, i))), Y(Finite(c.Value(s, i)))});
    p.SetPen(SeriesColour(c, s), 2 * unit);
    p.Polyline(line);
    if (labelled) {
      const double m = 3 * unit;
      for (const ChartPoint& pt : line)
        FillRect(p, pt.x - m, pt.y - m, pt.x + m, pt.y + m, SeriesColour(c, s), kBlack, unit * 0.5);
    }
  }
  p.SetPen(kBlack, unit);
  p.Polyline({{plot.left, plot.top}, {plot.left, plot.bottom}, {plot.right, plot.bottom}});
  DrawAxisTitles(c, p, plot, area, unit);
}

// ---- pies

struct PieLayout {
  double cx = 0, cy = 0, r = 0;
  double total = 0;
  std::vector<double> start, sweep;  // radians, per point; sweep 0 for no slice
  Box area;
};

// Does the measuring for DrawPie and PieSliceAt and paints nothing, though it does change the
// painter's font. The same chart, size and text metrics give the same layout.
PieLayout LayOutPie(const ChartArea& c, ChartPainter& p, double width, double height) {
  const double unit = p.UnitsPerPoint();
  Box area{0, 0, width, height};
  area = TitleBox(c, p, area, unit, false);
  PieLayout L;
  L.area = area;
  p.SetFont(TextPoints(c.textSize[2]), false);
  double labelWidth = 0;
  for (int i = 1; i <= c.numPoints; ++i) labelWidth = std::max(labelWidth, p.TextWidth(c.Label(i)));
  const double lineH = p.TextHeight();
  const double side = labelWidth + 16 * unit;
  const double byWidth = (area.Width() - 2 * side) / 2;
  const double byHeight = (area.Height() - 2 * lineH - 16 * unit) / 2;
  // Dividing by 1.12 leaves room for an exploded slice, which moves out by a tenth of the radius.
  // When long labels eat up the width, the radius still keeps a fifth of the area's shorter side,
  // so it cannot become zero or negative through them.
  L.r = std::max(std::min(byWidth, byHeight) / 1.12, std::min(area.Width(), area.Height()) * 0.2);
  L.cx = area.left + area.Width() / 2;
  L.cy = area.top + area.Height() / 2;
  for (int i = 1; i <= c.numPoints; ++i) L.total += std::max(Finite(c.Value(1, i)), 0.0);
  double angle = std::numbers::pi / 2;  // the first slice starts at twelve o'clock, clockwise
  for (int i = 1; i <= c.numPoints; ++i) {
    const double v = std::max(Finite(c.Value(1, i)), 0.0);
    // Values 30 and 10 give sweeps of 270 and 90 degrees: the first slice runs from twelve o'clock
    // round to nine, the second from there back to twelve. Negative values were raised to 0 and
    // get no slice.
    const double sweep = L.total > 0 ? v / L.total * 2 * std::numbers::pi : 0;
    L.start.push_back(angle);
    L.sweep.push_back(sweep);
    angle -= sweep;
  }
  return L;
}

std::vector<ChartPoint> Wedge(double cx, double cy, double r, double inner, double start, double sweep) {
  std::vector<ChartPoint> pts;
  // One segment for about every 2 degrees keeps the arc looking round, with at least two segments
  // for the thinnest slice.
  const int steps = std::max(2, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 90))));
  for (int k = 0; k <= steps; ++k) {
    const double a = start - sweep * k / steps;
    // Angles run counter-clockwise while y grows downwards on the page, hence the minus sign.
    pts.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  if (inner > 0) {
    // For a ring the outline returns along the inner arc in the opposite direction, so that the
    // polygon closes without crossing itself.
    for (int k = steps; k >= 0; --k) {
      const double a = start - sweep * k / steps;
      pts.push_back({cx + inner * std::cos(a), cy - inner * std::sin(a)});
    }
  } else {
    pts.push_back({cx, cy});
  }
  return pts;
}

void DrawPie(const ChartArea& c, ChartPainter& p, double width, double height) {
  const double unit = p.UnitsPerPoint();
  const PieLayout L = LayOutPie(c, p, width, height);
  const auto style = static_cast<PieStyle>(std::clamp<int>(c.style, 0, 3));
  const double inner = style == PieStyle::Ring ? L.r * 0.45 : 0;
  const int n = c.numPoints;
  // An exploded slice is moved along its middle direction by a tenth of the radius. PieSliceAt
  // repeats this shift, so the two must change together.
  auto centre = [&](int i) {
    const double mid = L.start[static_cast<size_t>(i - 1)] - L.sweep[static_cast<size_t>(i - 1)] / 2;
    const double off = c.Exploded(i) ? L.r * 0.1 : 0;
    return ChartPoint{L.cx + off * std::cos(mid), L.cy - off * std::sin(mid)};
  };
  // With nothing above zero there are no slices to show, so an empty circle stands in for the pie
  // and no labels are drawn.
  if (L.total <= 0) {
    p.SetPen(kBlack, unit * 0.5);
    p.SetBrush(false);
    p.Polygon(Wedge(L.cx, L.cy, L.r, 0, 0, 2 * std::numbers::pi - 1e-9));
    return;
  }
  if (style == PieStyle::Shadowed) {
    // All shadows are painted in a pass of their own before any slice, so a shadow cannot fall on
    // a neighbour that is already painted.
    for (int i = 1; i <= n; ++i) {
      if (L.sweep[static_cast<size_t>(i - 1)] <= 0) continue;
      const ChartPoint o = centre(i);
      p.SetPen(kShadow, 0);
      p.SetBrush(true, kShadow);
      p.Polygon(Wedge(o.x + 5 * unit, o.y + 5 * unit, L.r, 0, L.start[static_cast<size_t>(i - 1)],
                      L.sweep[static_cast<size_t>(i - 1)]));
    }
  }
  for (int i = 1; i <= n; ++i) {
    const double sweep = L.sweep[static_cast<size_t>(i - 1)];
    if (sweep <= 0) continue;
    const ChartPoint o = centre(i);
    switch (style) {
      case PieStyle::Outlined: p.SetPen(kBlack, unit * 0.75); break;
      case PieStyle::Separated: p.SetPen(kWhite, unit * 2.5); break;
      case PieStyle::Ring: p.SetPen(kBlack, unit * 0.5); break;
      case PieStyle::Shadowed: p.SetPen(kBlack, 0); break;
    }
    p.SetBrush(true, PointColour(c, i));
    p.Polygon(Wedge(o.x, o.y, L.r, inner, L.start[static_cast<size_t>(i - 1)], sweep));
  }
  // Labels outside the pie, each side kept from overlapping; a label that finds no room is left off.
  p.SetFont(TextPoints(c.textSize[2]), false);
  const double lineH = p.TextHeight();
  double lastRight = -1e300, lastLeft = -1e300;
  struct Placed {
    int i;
    double mid;
  };
  std::vector<Placed> order;
  for (int i = 1; i <= n; ++i) {
    if (L.sweep[static_cast<size_t>(i - 1)] <= 0 || c.Label(i).empty()) continue;
    order.push_back({i, L.start[static_cast<size_t>(i - 1)] - L.sweep[static_cast<size_t>(i - 1)] / 2});
  }
  // Top to bottom on each side.
  std::stable_sort(order.begin(), order.end(),
                   [](const Placed& a, const Placed& b) { return std::sin(a.mid) > std::sin(b.mid); });
  // Labels are only ever pushed down, which is why the top to bottom order is needed. With a line
  // height of 12, a label due at 94 moves to 100 if the one before it on that side ended there.
  for (const Placed& pl : order) {
    const ChartPoint o = centre(pl.i);
    const double ca = std::cos(pl.mid), sa = std::sin(pl.mid);
    const bool right = ca >= 0;
    const double ex = o.x + L.r * 1.06 * ca, ey = o.y - L.r * 1.06 * sa;
    double ty = ey - lineH / 2;
    double& last = right ? lastRight : lastLeft;
    if (ty < last) ty = last;
    if (ty + lineH > L.area.bottom) continue;
    last = ty + lineH;
    const std::string& text = c.Label(pl.i);
    const double w = p.TextWidth(text);
    const double tx = right ? ex + 4 * unit : ex - 4 * unit - w;
    p.SetPen(kBlack, unit * 0.5);
    // The line starts on the slice's rim and ends at the label's middle height, so it slants when
    // the label had to move down.
    p.Polyline({{o.x + L.r * ca, o.y - L.r * sa}, {ex, ty + lineH / 2}});
    p.Text(std::max(tx, 0.0), ty, text, kBlack);
  }
}

}  // namespace

BarStyle BarStyleOf(int style) {
  const int s = std::clamp(style, 0, 11);
  // Numbers 0-5 without grid lines, 6-11 with; within each six: filled, hatched, filled with a
  // shadow, each wide then narrow.
  const int kind = (s % 6) / 2;
  // Style 9 is hatched with grid lines and narrow bars; style 4 is filled with a shadow, wide,
  // without grid lines.
  return BarStyle{kind != 1, s >= 6, s % 2 == 0, kind == 2};
}

void DrawChart(const ChartArea& c, ChartPainter& p, double width, double height) {
  const double unit = p.UnitsPerPoint();
  FillRect(p, 0, 0, width, height, kWhite, kWhite, 0);
  if (c.type == ChartType::Pie) {
    TitleBox(c, p, Box{0, 0, width, height}, unit, true);
    // Gets the full size, not the box below the title, because the layout reserves the title's
    // strip itself; passing a reduced size would also part the drawing from the hit test.
    DrawPie(c, p, width, height);
    return;
  }
  Box area{4 * unit, 0, width - 4 * unit, height - 4 * unit};
  area = TitleBox(c, p, area, unit, true);
  area = DrawLegend(c, p, area, unit);
  if (c.type == ChartType::Bar)
    DrawBars(c, p, area, unit);
  else
    DrawLines(c, p, area, unit);
}

// Expects the size used for drawing and a painter with the same text metrics, since label widths
// affect the radius.
std::optional<int> PieSliceAt(const ChartArea& c, ChartPainter& measure, double width, double height, double x,
                              double y) {
  if (c.type != ChartType::Pie) return std::nullopt;
  const PieLayout L = LayOutPie(c, measure, width, height);
  if (L.total <= 0) return std::nullopt;
  for (int i = 1; i <= c.numPoints; ++i) {
    const double sweep = L.sweep[static_cast<size_t>(i - 1)];
    if (sweep <= 0) continue;
    const double start = L.start[static_cast<size_t>(i - 1)];
    const double mid = start - sweep / 2;
    const double off = c.Exploded(i) ? L.r * 0.1 : 0;
    const double ox = L.cx + off * std::cos(mid), oy = L.cy - off * std::sin(mid);
    const double dx = x - ox, dy = oy - y;
    if (std::hypot(dx, dy) > L.r) continue;
    // Angle measured clockwise from the slice's start.
    double a = start - std::atan2(dy, dx);
    // With a start at 90 degrees and a sweep of 270, a point at 135 degrees gives -45, which
    // becomes 315 and misses. The next slice, starting at -180 with a sweep of 90, gives 45 and is
    // hit.
    a = std::fmod(a, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    if (a <= sweep) return i;
  }
  return std::nullopt;
}

}  // namespace tavri
