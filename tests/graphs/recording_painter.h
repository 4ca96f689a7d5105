// A chart painter for tests: fixed text metrics, every figure and text kept.
#pragma once

#include <string>
#include <vector>

#include "graphs/chart_draw.h"

namespace tavri {

class RecordingPainter : public ChartPainter {
 public:
  struct DrawnText {
    double x, y, width, height, angle;
    std::string text;
  };
  std::vector<DrawnText> texts;
  std::vector<std::vector<ChartPoint>> polygons;
  // Gets one entry with each polygon, in the same call, so both vectors share an index.
  std::vector<Rgb> polygonFills;
  std::vector<std::vector<ChartPoint>> polylines;

  double UnitsPerPoint() const override { return 96.0 / 72; }
  void SetPen(Rgb, double) override {}
  // An unfilled brush is kept as colour 1,2,3, which lets a test tell an outline from a figure
  // filled in another colour.
  void SetBrush(bool filled, Rgb colour) override { fill_ = filled ? colour : Rgb{1, 2, 3}; }
  void Polygon(const std::vector<ChartPoint>& p) override {
    polygons.push_back(p);
    polygonFills.push_back(fill_);
  }
  void Polyline(const std::vector<ChartPoint>& p) override { polylines.push_back(p); }
  void SetFont(double points, bool) override { points_ = points; }
  void Text(double x, double y, const std::string& t, Rgb, double angle) override {
    texts.push_back({x, y, TextWidth(t), TextHeight(), angle, t});
  }
  // Width depends only on the byte count and the current font size: "abcd" at 10 points is 28
  // wide, and TextHeight gives 16.
  double TextWidth(const std::string& t) override { return static_cast<double>(t.size()) * points_ * 0.7; }
  double TextHeight() override { return points_ * 1.6; }

  // Returns the first exact match, or nullptr. The pointer can go stale at the next Text call,
  // which may reallocate the vector.
  const DrawnText* Find(const std::string& t) const {
    for (const auto& d : texts) {
      if (d.text == t) return &d;
    }
    return nullptr;
  }

 private:
  double points_ = 10;
  Rgb fill_{};
};

}  // namespace tavri
