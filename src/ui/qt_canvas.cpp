#include "ui/qt_canvas.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>

namespace tavri {

namespace {
QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
}  // namespace

QString QtFontFamily(const std::string& name) {
  QString n = QString::fromStdString(name).trimmed();
  QString key = n.toLower();
  if (key == "times new roman" || key == "times" || key == "ms serif") return QStringLiteral("Liberation Serif");
  if (key == "courier new" || key == "courier") return QStringLiteral("Liberation Mono");
  if (key == "arial" || key == "ms sans serif" || key == "helvetica" || key.isEmpty())
    return QStringLiteral("Liberation Sans");
  return n;
}

QFont ToQFont(const FontSpec& f) {
  QFont q(QtFontFamily(f.name));
  q.setPointSizeF(f.size > 0 ? f.size : 1);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeout);
  return q;
}

QtCanvas::QtCanvas(QPainter& painter, const QRectF& area, double penPixel)
    : painter_(painter), area_(area), penPixel_(penPixel) {
  // An empty device still needs a scale that divides.
  if (area_.width() <= 0) area_.setWidth(1);
  if (area_.height() <= 0) area_.setHeight(1);
  width_ = area_.width();
  height_ = area_.height();
  font_ = ToQFont(FontSpec{});
  painter_.setRenderHint(QPainter::Antialiasing, false);
  ApplyPen();
  painter_.setBrush(brush_);
}

QPointF QtCanvas::Map(double x, double y) const {
  return {area_.left() + (x - left_) * area_.width() / width_, area_.top() + (y - top_) * area_.height() / height_};
}

QRectF QtCanvas::MapRect(double x1, double y1, double x2, double y2) const {
  return QRectF(Map(x1, y1), Map(x2, y2)).normalized();
}

void QtCanvas::SetScale(double left, double top, double width, double height) {
  if (width == 0 || height == 0) return;  // no scale can map a device onto nothing
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void QtCanvas::ApplyPen() {
  Qt::PenStyle s = Qt::SolidLine;
  switch (penStyle_) {
    case PenStyle::Solid: s = Qt::SolidLine; break;
    case PenStyle::Dash: s = Qt::DashLine; break;
    case PenStyle::Dot: s = Qt::DotLine; break;
    case PenStyle::DashDot: s = Qt::DashDotLine; break;
    case PenStyle::DashDotDot: s = Qt::DashDotDotLine; break;
    case PenStyle::Invisible: s = Qt::NoPen; break;
  }
  pen_ = QPen(penColour_, std::max(1.0, penWidth_) * penPixel_, s, Qt::FlatCap, Qt::MiterJoin);
  painter_.setPen(pen_);
}

void QtCanvas::SetPen(Rgb colour, double width, PenStyle style) {
  penColour_ = ToQColor(colour);
  penWidth_ = width;
  penStyle_ = style;
  ApplyPen();
}

void QtCanvas::SetFill(FillStyle style, Rgb colour) {
  brush_ = style == FillStyle::Solid ? QBrush(ToQColor(colour)) : QBrush(Qt::NoBrush);
  painter_.setBrush(brush_);
}

void QtCanvas::SetDrawMode(DrawMode mode) {
  switch (mode) {
    case DrawMode::Copy: painter_.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case DrawMode::NotXor: painter_.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case DrawMode::Xor: painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
  }
}

void QtCanvas::SetFont(const FontSpec& font) {
  font_ = ToQFont(font);
  textFontReady_ = false;
  lineHeight_ = -1;
}

const QFont& QtCanvas::TextFont() {
  const bool smooth = painter_.testRenderHint(QPainter::TextAntialiasing);
  if (!textFontReady_ || smooth != textFontSmooth_) {
    textFont_ = font_;
    if (!smooth) textFont_.setStyleStrategy(QFont::NoAntialias);
    textAscent_ = QFontMetricsF(font_, painter_.device()).ascent();
    textFontSmooth_ = smooth;
    textFontReady_ = true;
    laidOut_.clear();
  }
  return textFont_;
}

void QtCanvas::SetTextColour(Rgb colour) { textColour_ = ToQColor(colour); }

bool QtCanvas::CutToDevice(QPointF& a, QPointF& b) const {
  // A zoomed map hands lines whose ends lie far outside the device; the raster engine turns
  // them into whole pixels, which overflow. Cut the line to the device (with a margin for the
  // pen) in double first; a line that misses it draws nothing.
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return false;
  const double margin = 4 + std::max(1.0, penWidth_) * penPixel_;
  const QRectF device =
      painter_.device() ? QRectF(0, 0, painter_.device()->width(), painter_.device()->height()) : area_;
  const QRectF box = device.adjusted(-margin, -margin, margin, margin);
  double t0 = 0;
  double t1 = 1;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  if (!std::isfinite(t0) || !std::isfinite(t1)) return false;
  const QPointF from(a.x() + t0 * dx, a.y() + t0 * dy);
  b = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
  a = from;
  return true;
}

void QtCanvas::Line(double x1, double y1, double x2, double y2) {
  QPointF a = Map(x1, y1);
  QPointF b = Map(x2, y2);
  if (CutToDevice(a, b)) painter_.drawLine(a, b);
}

void QtCanvas::Box(double x1, double y1, double x2, double y2) { painter_.drawRect(MapRect(x1, y1, x2, y2)); }

void QtCanvas::FillBox(double x1, double y1, double x2, double y2, Rgb colour) {
  painter_.fillRect(MapRect(x1, y1, x2, y2), ToQColor(colour));
}

void QtCanvas::Picture(double x1, double y1, double x2, double y2, const SheetPicture& picture) {
  const QRectF target = MapRect(x1, y1, x2, y2);
  if (target.isEmpty() || OffDevice(target)) return;
  const QImage image =
      QImage::fromData(QByteArray::fromRawData(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size())));
  if (image.isNull()) return;
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.drawImage(target, image);
  painter_.restore();
}

void QtCanvas::Circle(double cx, double cy, double radius) {
  // The radius is measured along x, so a circle stays round whatever the y scale.
  double r = std::fabs(radius * area_.width() / width_);
  const QPointF c = Map(cx, cy);
  const double reach = r + std::max(1.0, penWidth_) * penPixel_ + 1;
  if (OffDevice(QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach))) return;
  painter_.drawEllipse(c, r, r);
}

bool QtCanvas::OffDevice(const QRectF& r) const {
  // Shapes wholly off the device are dropped before the painter builds their outlines, so a map
  // of thousands of points draws only what shows.
  const QPaintDevice* d = painter_.device();
  if (!d || !painter_.combinedTransform().isIdentity()) return false;
  return r.left() > d->width() || r.top() > d->height() || r.right() < 0 || r.bottom() < 0;
}

bool QtCanvas::OffDevice(QPointF p, size_t chars) const {
  // Text runs right and down from its top-left corner; two ems a character bound any glyph.
  const QPaintDevice* d = painter_.device();
  if (!d) return false;
  const double em = 2.0 * std::max(1.0, font_.pointSizeF()) * d->logicalDpiY() / 72.0;
  return OffDevice(QRectF(p.x(), p.y(), em * static_cast<double>(chars), em));
}

void QtCanvas::Text(double x, double y, const std::string& text) {
  if (OffDevice(Map(x, y), text.size())) return;
  // A painter told not to smooth text gets plain pixels, so that text drawn again in white
  // leaves nothing behind. The painter keeps the text font (nothing else it draws uses one); the
  // pen is put back after.
  const QFont& font = TextFont();
  if (painter_.font() != font) painter_.setFont(font);
  painter_.setPen(textColour_);
  const QPointF p = Map(x, y);
  if (laidOut_.size() >= laidOutLimit_) laidOut_.clear();
  auto [it, added] = laidOut_.try_emplace(text);
  if (added) {
    it->second.setText(QString::fromStdString(text));
    it->second.setTextFormat(Qt::PlainText);
    it->second.setPerformanceHint(QStaticText::AggressiveCaching);
  }
  painter_.drawStaticText(p, it->second);
  painter_.setPen(pen_);
}

double QtCanvas::TextWidth(const std::string& text) {
  QFontMetricsF fm(font_, painter_.device());
  return fm.horizontalAdvance(QString::fromStdString(text)) * std::fabs(width_ / area_.width());
}

double QtCanvas::TextHeight() {
  // Asked once per text printed on a map (the pen moves down a line): measured once per font.
  if (!(lineHeight_ >= 0)) lineHeight_ = QFontMetricsF(font_, painter_.device()).height();
  return lineHeight_ * std::fabs(height_ / area_.height());
}

void QtCanvas::SetClip(double x1, double y1, double x2, double y2) { painter_.setClipRect(MapRect(x1, y1, x2, y2)); }

void QtCanvas::ClearClip() { painter_.setClipping(false); }

void QtCanvas::NewPage() {
  if (auto* paged = dynamic_cast<QPagedPaintDevice*>(painter_.device())) paged->newPage();
}

}  // namespace tavri
