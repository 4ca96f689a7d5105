// Windows metafiles of a chart: a ChartPainter whose drawing becomes the records of a placeable
// metafile (pens, brushes, fonts, polygons, polylines and text), in logical units of the picture's
// pixels at 96 per inch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphs/chart_draw.h"

namespace tavri {

inline constexpr uint32_t kWmfPlaceableKey = 0x9AC6CDD7;
inline constexpr uint16_t kWmfUnitsPerInch = 96;

// Text metrics in logical units for a font of that many points; the window passes the screen's.
struct WmfTextMeasure {
  std::function<double(const std::string& text, double points, bool bold)> width;
  std::function<double(double points, bool bold)> height;
};

class WmfPainter : public ChartPainter {
 public:
  // measure may be empty: then an average character width stands in.
  WmfPainter(int width, int height, WmfTextMeasure measure = {});

  double UnitsPerPoint() const override { return kWmfUnitsPerInch / 72.0; }
  void SetPen(Rgb colour, double width) override;
  void SetBrush(bool filled, Rgb colour = Rgb{}) override;
  void Polygon(const std::vector<ChartPoint>& points) override;
  void Polyline(const std::vector<ChartPoint>& points) override;
  void SetFont(double points, bool bold) override;
  void Text(double x, double y, const std::string& text, Rgb colour, double angle = 0) override;
  double TextWidth(const std::string& text) override;
  double TextHeight() override;

  // The whole file: placeable header, metafile header, the records and the end record.
  std::vector<uint8_t> Bytes() const;

 private:
  enum Kind { kPen, kBrush, kFont };
  void Record(uint16_t function, const std::vector<uint16_t>& params);
  // Makes the object described by the record, selects it and deletes the one of its kind it replaces.
  void UseObject(Kind kind, uint16_t function, const std::vector<uint16_t>& params);
  void Points(uint16_t function, const std::vector<ChartPoint>& points);

  int width_;
  int height_;
  WmfTextMeasure measure_;
  std::vector<uint16_t> words_;  // the records after the headers
  uint32_t maxRecord_ = 0;
  std::vector<bool> slots_;
  int selected_[3] = {-1, -1, -1};
  std::vector<uint16_t> current_[3];
  double fontPoints_ = 10;
  bool fontBold_ = false;
  double fontAngle_ = 0;
  bool fontMade_ = false;
  uint32_t textColour_ = 0xFFFFFFFF;
};

// Draws the chart into a metafile of width x height pixels.
std::vector<uint8_t> ChartMetafile(const ChartArea& chart, int width, int height, const WmfTextMeasure& measure);
// The file written through a temporary beside it; RuntimeError when it cannot be.
void WriteChartMetafile(const std::string& path, const ChartArea& chart, int width, int height,
                        const WmfTextMeasure& measure);

}  // namespace tavri
