// A canvas that draws nothing, for benchmarks that time the drawing code without a picture.
#pragma once

#include <string>

#include "base/canvas.h"

namespace tavri {

class NullCanvas : public Canvas {
 public:
  // Text is measured as charWidth per character and textHeight high, in the picture's units.
  explicit NullCanvas(double charWidth = 0, double textHeight = 0.02)
      : charWidth_(charWidth), textHeight_(textHeight) {}
  void SetScale(double, double, double, double) override {}
  void SetPen(Rgb, double, PenStyle) override {}
  void SetFill(FillStyle, Rgb) override {}
  void SetDrawMode(DrawMode) override {}
  void SetFont(const FontSpec&) override {}
  void SetTextColour(Rgb) override {}
  void Line(double, double, double, double) override {}
  void Polyline(const float*, const float*, size_t) override {}
  void Box(double, double, double, double) override {}
  void FillBox(double, double, double, double, Rgb) override {}
  void Circle(double, double, double) override {}
  void Text(double, double, const std::string&) override {}
  double TextWidth(const std::string& t) override { return charWidth_ * static_cast<double>(t.size()); }
  double TextHeight() override { return textHeight_; }
  void SetClip(double, double, double, double) override {}
  void ClearClip() override {}

 private:
  double charWidth_;
  double textHeight_;
};

}  // namespace tavri
