/*
 * Draws charts through Qt and finds the pie slice under a click. DrawChart issues pens, brushes,
 * shapes and texts to a QtChartPainter, which passes them to a QPainter and measures texts on a
 * separately given device. ChartImage does this on a new raster picture, ChartWidget on a picture
 * it keeps and copies to the screen. Clicks are resolved with a painter that only measures, on the
 * same widget, so they follow the layout that was drawn.
 */
#include "graphs/forms/chart_widget.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace tavri {
namespace {

QColor ToQt(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

QFont ChartFont(double points, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QtChartPainter::QtChartPainter(QPainter* painter, QPaintDevice* device)
    : painter_(painter), device_(device), font_(ChartFont(10, false)) {}

// A point is 1/72 inch, so a device of 96 dots per inch gives 1.333 units per point.
double QtChartPainter::UnitsPerPoint() const { return device_->logicalDpiY() / 72.0; }

// A width of zero or less means no outline at all; Qt itself would draw a pen of width 0 as a
// hairline.
void QtChartPainter::SetPen(Rgb colour, double width) {
  if (!painter_) return;
  if (width > 0) {
    QPen pen(ToQt(colour), width);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_->setPen(pen);
  } else {
    painter_->setPen(Qt::NoPen);
  }
}

void QtChartPainter::SetBrush(bool filled, Rgb colour) {
  if (!painter_) return;
  if (filled)
    painter_->setBrush(ToQt(colour));
  else
    painter_->setBrush(Qt::NoBrush);
}

void QtChartPainter::Polygon(const std::vector<ChartPoint>& points) {
  if (!painter_) return;
  QPolygonF poly;
  poly.reserve(static_cast<int>(points.size()));
  for (const ChartPoint& p : points) poly << QPointF(p.x, p.y);
  painter_->drawPolygon(poly);
}

void QtChartPainter::Polyline(const std::vector<ChartPoint>& points) {
  if (!painter_) return;
  QPolygonF poly;
  poly.reserve(static_cast<int>(points.size()));
  for (const ChartPoint& p : points) poly << QPointF(p.x, p.y);
  painter_->drawPolyline(poly);
}

void QtChartPainter::SetFont(double points, bool bold) { font_ = ChartFont(points, bold); }

// (x, y) is the top-left corner of the text, while Qt places text by its baseline, hence the
// ascent added below. Moving the origin first makes the text turn about that corner, and the minus
// sign makes positive angles counterclockwise. Save and restore keep the pen chosen by SetPen.
void QtChartPainter::Text(double x, double y, const std::string& text, Rgb colour, double angle) {
  if (!painter_) return;
  painter_->save();
  painter_->setFont(font_);
  painter_->setPen(ToQt(colour));
  painter_->translate(x, y);
  if (angle != 0) painter_->rotate(-angle);
  const QFontMetricsF metrics(font_, device_);
  painter_->drawText(QPointF(0, metrics.ascent()), QString::fromStdString(text));
  painter_->restore();
}

double QtChartPainter::TextWidth(const std::string& text) {
  return QFontMetricsF(font_, device_).horizontalAdvance(QString::fromStdString(text));
}

double QtChartPainter::TextHeight() { return QFontMetricsF(font_, device_).height(); }

QImage ChartImage(const ChartArea& chart, int width, int height) {
  // At least one pixel each way, because QPainter cannot paint on a null image.
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QtChartPainter p(&painter, &image);
  DrawChart(chart, p, image.width(), image.height());
  return image;
}

ChartWidget::ChartWidget(const ChartArea& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
  setObjectName(QString::fromStdString(chart.name));
  // Qt no longer clears the background, so paintEvent has to cover the whole widget; the white
  // fill of the kept picture does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  // The kept picture is in device pixels: a widget of 400 by 300 at a ratio of 1.5 needs 600 by
  // 450.
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (drawn_.size() != pixels || drawn_.devicePixelRatio() != ratio || !(drawnChart_ == chart_)) {
    // Drawn as on the widget: its resolution for the texts, its metrics for the layout.
    drawn_ = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that DrawChart can work in the widget's own coordinates.
    drawn_.setDevicePixelRatio(ratio);
    drawn_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    drawn_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    drawn_.fill(Qt::white);
    QPainter painter(&drawn_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QtChartPainter p(&painter, this);
    DrawChart(chart_, p, width(), height());
    drawnChart_ = chart_;
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), drawn_);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !chart_.slicesReportClicks || !onSliceClicked) return;
  QtChartPainter measure(nullptr, this);
  const QPointF at = event->position();
  if (auto slice = PieSliceAt(chart_, measure, width(), height(), at.x(), at.y())) onSliceClicked(*slice);
}

}  // namespace tavri
