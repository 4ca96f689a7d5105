/*
 * Holds the data behind one chart: values and x positions per series, and labels, colours and
 * exploded flags per point. The two resizing methods keep all these lists in step with the counts,
 * and the setters and getters rely on that while taking numbers that start at 1. A write outside
 * the range is dropped, and a read outside it gives 0, false or empty text. Values and x positions
 * are written to the current series, so a caller selects that before filling in points.
 */
#include "graphs/chart_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavri {
namespace {

// Entries already present are kept; just the added ones get the fill value, and a negative count
// empties the list.
template <typename T>
void Fit(std::vector<T>& v, int n, const T& fill) {
  v.resize(static_cast<size_t>(std::max(n, 0)), fill);
}

bool In(int i, size_t n) { return i >= 1 && static_cast<size_t>(i) <= n; }

}  // namespace

ChartArea::ChartArea() { SetNumSeries(1); }

ChartArea::ChartArea(std::string areaName) : name(std::move(areaName)) { SetNumSeries(1); }

// There is at least one series. A series added here gets 0 as the x position of points that
// already exist; counting up from 1 is done in SetNumPoints.
void ChartArea::SetNumSeries(int n) {
  numSeries = std::max(n, 1);
  values.resize(static_cast<size_t>(numSeries));
  xPos.resize(static_cast<size_t>(numSeries));
  for (auto& v : values) Fit(v, numPoints, 0.0f);
  for (auto& v : xPos) Fit(v, numPoints, 0.0f);
  Fit(legend, numSeries, std::string());
  Fit(seriesColour, numSeries, int16_t{-1});
  // SetValue and SetXPos use the current series as an index without checking it, so it must not
  // point past a reduced count.
  thisSeries = std::clamp(thisSeries, 1, numSeries);
}

void ChartArea::SetNumPoints(int n) {
  numPoints = std::max(n, 0);
  for (auto& v : values) Fit(v, numPoints, 0.0f);
  for (size_t s = 0; s < xPos.size(); ++s) {
    const size_t old = xPos[s].size();
    Fit(xPos[s], numPoints, 0.0f);
    // New points are numbered on from the old ones: going from 2 points to 4 gives the new ones x
    // 3 and 4, while positions already set stay.
    for (size_t p = old; p < xPos[s].size(); ++p) xPos[s][p] = static_cast<float>(p + 1);
  }
  Fit(labels, numPoints, std::string());
  Fit(pointColour, numPoints, int16_t{-1});
  Fit(exploded, numPoints, int16_t{0});
  thisPoint = std::clamp(thisPoint, 1, std::max(numPoints, 1));
}

void ChartArea::SetValue(int point, float value) {
  if (In(point, static_cast<size_t>(numPoints)))
    values[static_cast<size_t>(thisSeries - 1)][static_cast<size_t>(point - 1)] = value;
}

void ChartArea::SetXPos(int point, float x) {
  if (In(point, static_cast<size_t>(numPoints)))
    xPos[static_cast<size_t>(thisSeries - 1)][static_cast<size_t>(point - 1)] = x;
}

void ChartArea::SetLabel(int point, std::string text) {
  if (In(point, labels.size())) labels[static_cast<size_t>(point - 1)] = std::move(text);
}

void ChartArea::SetLegend(int series, std::string text) {
  if (In(series, legend.size())) legend[static_cast<size_t>(series - 1)] = std::move(text);
}

void ChartArea::SetSeriesColour(int series, int16_t palette) {
  if (In(series, seriesColour.size())) seriesColour[static_cast<size_t>(series - 1)] = palette;
}

void ChartArea::SetExploded(int point, bool out) {
  if (In(point, exploded.size())) exploded[static_cast<size_t>(point - 1)] = out ? 1 : 0;
}

bool ChartArea::Exploded(int point) const {
  return In(point, exploded.size()) && exploded[static_cast<size_t>(point - 1)] != 0;
}

float ChartArea::Value(int series, int point) const {
  if (!In(series, values.size()) || !In(point, values[static_cast<size_t>(series - 1)].size())) return 0;
  return values[static_cast<size_t>(series - 1)][static_cast<size_t>(point - 1)];
}

float ChartArea::XPos(int series, int point) const {
  if (!In(series, xPos.size()) || !In(point, xPos[static_cast<size_t>(series - 1)].size())) return 0;
  return xPos[static_cast<size_t>(series - 1)][static_cast<size_t>(point - 1)];
}

std::string ChartArea::Label(int point) const {
  return In(point, labels.size()) ? labels[static_cast<size_t>(point - 1)] : std::string();
}

std::string ChartArea::Legend(int series) const {
  return In(series, legend.size()) ? legend[static_cast<size_t>(series - 1)] : std::string();
}

double ChartArea::Extra(int setting) const {
  auto it = extras.find(setting);
  return it == extras.end() ? 0 : it->second;
}

// Dropping to no points first means that points added later start afresh, with value 0 and x from
// 1. The number of series, their colours, the title and the style remain.
void ChartArea::Clear() {
  SetNumPoints(0);
  for (auto& l : legend) l.clear();
  axisLabels.clear();
}

// The setting is a percentage of 8 points, its sign ignored: 150 and -150 both give 12. Small
// settings are held at the minimum.
double TextPoints(int16_t size) { return std::max(std::abs(static_cast<double>(size)) * 8 / 100, kMinTextPoints); }

Rgb PaletteColour(int number) {
  static constexpr Rgb kPalette[16] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                       {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                       {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                       {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
  // Numbers outside 0 to 15 wrap round, negative ones too: 17 gives entry 1 and -1 gives entry 15.
  return kPalette[static_cast<size_t>(((number % 16) + 16) % 16)];
}

// Takes a position counted from 0 and starts over after 14 colours, so position 14 gets 9 again.
// Black and white are left out of the order, as the drawing uses them for outlines and background.
int DefaultPaletteNumber(int n) {
  static constexpr int kOrder[] = {9, 12, 10, 14, 11, 13, 1, 4, 2, 6, 3, 5, 7, 8};
  constexpr int count = static_cast<int>(sizeof(kOrder) / sizeof(kOrder[0]));
  return kOrder[((n % count) + count) % count];
}

// These limits match the ranges to which the drawing code clamps pie and bar styles, so they have
// to change together.
int MaxStyle(ChartType type) {
  switch (type) {
    case ChartType::Pie: return 3;
    case ChartType::Bar: return 11;
    default: return 0;
  }
}

}  // namespace tavri
