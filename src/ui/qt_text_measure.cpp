#include "ui/qt_text_measure.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QString>

namespace tavri {

namespace {
constexpr double kTwipsPerInch = 1440.0;
}

QtTextMeasure::QtTextMeasure(const QPaintDevice* device) : device_(device), dpi_(96) {
  if (device_) {
    dpi_ = device_->logicalDpiX();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    dpi_ = screen->logicalDotsPerInchX();
  }
  if (dpi_ <= 0) dpi_ = 96;
}

const QFontMetricsF& QtTextMeasure::Metrics(const FontSpec& font) const {
  if (!cachedMetrics_ || cachedFont_ != font) {
    const QFont q = ToQFont(font);
    cachedMetrics_ = device_ ? std::make_unique<QFontMetricsF>(q, device_) : std::make_unique<QFontMetricsF>(q);
    cachedFont_ = font;
  }
  return *cachedMetrics_;
}

double QtTextMeasure::TextWidth(std::string_view line, const FontSpec& font) const {
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  return Metrics(font).horizontalAdvance(text) * kTwipsPerInch / dpi_;
}

double QtTextMeasure::LineHeight(const FontSpec& font) const {
  return Metrics(font).lineSpacing() * kTwipsPerInch / dpi_;
}

}  // namespace tavri
