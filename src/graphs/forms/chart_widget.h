// A chart area on screen, and the QPainter form of the chart painter that screen, printer and
// raster pictures draw through.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>

#include "graphs/chart_draw.h"

class QPainter;
class QPaintDevice;

namespace tavri {

class QtChartPainter : public ChartPainter {
 public:
  // painter may be null to only measure texts on the device.
  QtChartPainter(QPainter* painter, QPaintDevice* device);

  double UnitsPerPoint() const override;
  void SetPen(Rgb colour, double width) override;
  void SetBrush(bool filled, Rgb colour = Rgb{}) override;
  void Polygon(const std::vector<ChartPoint>& points) override;
  void Polyline(const std::vector<ChartPoint>& points) override;
  void SetFont(double points, bool bold) override;
  void Text(double x, double y, const std::string& text, Rgb colour, double angle = 0) override;
  double TextWidth(const std::string& text) override;
  double TextHeight() override;

 private:
  QPainter* painter_;
  QPaintDevice* device_;
  QFont font_;
};

// The font every chart text is drawn in.
QFont ChartFont(double points, bool bold);

// The chart drawn on a white picture of that many pixels.
QImage ChartImage(const ChartArea& chart, int width, int height);

// Keeps the chart it drew as a picture and paints from it until the chart or the size changes:
// a pie of thousands of slices is not drawn again for every expose.
class ChartWidget : public QWidget {
 public:
  ChartWidget(const ChartArea& chart, QWidget* parent);
  // A click on a pie slice reports its point number.
  std::function<void(int point)> onSliceClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const ChartArea& chart_;
  ChartArea drawnChart_;
  QImage drawn_;
};

}  // namespace tavri
