#include "ui/qt_text_measure.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QString>

namespace tavri {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// Shaped texts kept per font before the store starts again; a column rarely has more distinct
// texts than this, and the store must not grow without end.
constexpr size_t kShapedLimit = 1 << 16;

// Characters that numbers are written with: no kerning pair of the program's fonts joins two
// of them, so a number's width is the sum of its characters' advances.
bool SumsItsAdvances(unsigned char ch) {
  return (ch >= '0' && ch <= '9') || ch == ',' || ch == '.' || ch == '-' || ch == '+' || ch == '$' || ch == '%' ||
         ch == ' ';
}

}  // namespace

QtTextMeasure::QtTextMeasure(const QPaintDevice* device) : device_(device), dpi_(96) {
  if (device_) {
    dpi_ = device_->logicalDpiX();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    dpi_ = screen->logicalDotsPerInchX();
  }
  if (dpi_ <= 0) dpi_ = 96;
}

QtTextMeasure::FontCache& QtTextMeasure::Cache(const FontSpec& font) const {
  if (!cache_ || cachedFont_ != font) {
    const QFont q = ToQFont(font);
    cache_ = std::make_unique<FontCache>();
    cache_->metrics = device_ ? std::make_unique<QFontMetricsF>(q, device_) : std::make_unique<QFontMetricsF>(q);
    cache_->advance.fill(-1);
    cachedFont_ = font;
  }
  return *cache_;
}

double QtTextMeasure::Shaped(FontCache& cache, std::string_view line) const {
  std::string key(line);
  auto it = cache.shaped.find(key);
  if (it != cache.shaped.end()) return it->second;
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  const double width = cache.metrics->horizontalAdvance(text);
  if (cache.shaped.size() >= kShapedLimit) cache.shaped.clear();
  cache.shaped.emplace(std::move(key), width);
  return width;
}

double QtTextMeasure::TextWidth(std::string_view line, const FontSpec& font) const {
  FontCache& cache = Cache(font);
  double sum = 0;
  for (unsigned char ch : line) {
    if (!SumsItsAdvances(ch)) return Shaped(cache, line) * kTwipsPerInch / dpi_;
    double& advance = cache.advance[ch];
    if (advance < 0) advance = cache.metrics->horizontalAdvance(QChar(ch));
    sum += advance;
  }
  return sum * kTwipsPerInch / dpi_;
}

double QtTextMeasure::LineHeight(const FontSpec& font) const {
  return Cache(font).metrics->lineSpacing() * kTwipsPerInch / dpi_;
}

double QtTextMeasure::CellMargin(bool heading) const {
  return (heading ? headingMargin_ : cellMargin_) * kTwipsPerInch / dpi_;
}

void QtTextMeasure::SetMargins(int cellPixels, int headingPixels) {
  cellMargin_ = cellPixels;
  headingMargin_ = headingPixels;
}

}  // namespace tavri
