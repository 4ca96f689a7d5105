// The Canvas port on a QPainter: widgets, printer pages, PDF files and images alike.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <string>
#include <unordered_map>

#include "base/canvas.h"

namespace tavri {

// The family the program draws a font name with: the names the grids and reports keep map to
// the metric-compatible Liberation fonts, so text measures the same on every machine.
QString QtFontFamily(const std::string& name);
QFont ToQFont(const FontSpec& font);

class QtCanvas : public Canvas {
 public:
  // `area` is the part of the device that the scale spans, in the painter's device pixels;
  // `penPixel` is how many device pixels a pen width of 1 is (more than 1 on a printer, so
  // that lines look as they do on screen).
  QtCanvas(QPainter& painter, const QRectF& area, double penPixel = 1);

  void SetScale(double left, double top, double width, double height) override;
  void SetPen(Rgb colour, double width = 1, PenStyle style = PenStyle::Solid) override;
  void SetFill(FillStyle style, Rgb colour = kRgbBlack) override;
  void SetDrawMode(DrawMode mode) override;
  void SetFont(const FontSpec& font) override;
  void SetTextColour(Rgb colour) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Box(double x1, double y1, double x2, double y2) override;
  void FillBox(double x1, double y1, double x2, double y2, Rgb colour) override;
  void Circle(double cx, double cy, double radius) override;
  void Text(double x, double y, const std::string& text) override;
  double TextWidth(const std::string& text) override;
  double TextHeight() override;
  void Picture(double x1, double y1, double x2, double y2, const SheetPicture& picture) override;
  void SetClip(double x1, double y1, double x2, double y2) override;
  void ClearClip() override;
  void NewPage() override;

  // How many laid-out texts the canvas keeps before it starts again (about half a kilobyte each):
  // enough for the keys and values of the largest map, printed again at every redraw.
  static constexpr size_t kLaidOutTexts = 65536;
  void SetLaidOutLimit(size_t texts) { laidOutLimit_ = texts; }

 private:
  QPointF Map(double x, double y) const;
  QRectF MapRect(double x1, double y1, double x2, double y2) const;
  // Whether a device rectangle, or text of that many bytes placed at device point p, cannot reach
  // the device.
  bool OffDevice(const QRectF& r) const;
  bool OffDevice(QPointF p, size_t chars) const;
  void ApplyPen();
  // The line from a to b (device points) cut to the device with a margin for the pen; false when
  // it misses the device.
  bool CutToDevice(QPointF& a, QPointF& b) const;
  // The font text is drawn in (without smoothing unless the painter smooths text) and its ascent,
  // worked out once per font: a map prints tens of thousands of labels.
  const QFont& TextFont();

  QPainter& painter_;
  QRectF area_;
  double penPixel_;
  double left_ = 0;
  double top_ = 0;
  double width_;
  double height_;
  QColor penColour_{Qt::black};
  double penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  QBrush brush_{Qt::NoBrush};
  QColor textColour_{Qt::black};
  QFont font_;
  QPen pen_;
  QFont textFont_;
  double textAscent_ = 0;
  double lineHeight_ = -1;
  std::vector<QLineF> lines_;  // a polyline's lines, kept to save allocating them per run
  bool textFontReady_ = false;
  bool textFontSmooth_ = false;
  // Laid-out texts by their bytes, for the font in use: a map repeats its value labels many times.
  std::unordered_map<std::string, QStaticText> laidOut_;
  size_t laidOutLimit_ = kLaidOutTexts;
};

}  // namespace tavri
