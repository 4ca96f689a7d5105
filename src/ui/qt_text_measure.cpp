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
// Design widths are read from the font set this many times larger and without hinting, where the
// rounding to whole pixels no longer counts.
constexpr double kPrintScale = 16;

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

QtTextMeasure::FontCache& QtTextMeasure::Cache(const FontSpec& font, bool print) const {
  std::unique_ptr<FontCache>& cache = print ? printCache_ : cache_;
  std::optional<FontSpec>& cached = print ? cachedPrintFont_ : cachedFont_;
  if (!cache || cached != font) {
    QFont q = ToQFont(font);
    if (print) {
      q.setHintingPreference(QFont::PreferNoHinting);
      q.setPointSizeF(q.pointSizeF() * kPrintScale);
    }
    cache = std::make_unique<FontCache>();
    cache->metrics = device_ ? std::make_unique<QFontMetricsF>(q, device_) : std::make_unique<QFontMetricsF>(q);
    cache->advance.fill(-1);
    cached = font;
  }
  return *cache;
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

double QtTextMeasure::Pixels(FontCache& cache, std::string_view line) const {
  double sum = 0;
  for (unsigned char ch : line) {
    if (!SumsItsAdvances(ch)) return Shaped(cache, line);
    double& advance = cache.advance[ch];
    if (advance < 0) advance = cache.metrics->horizontalAdvance(QChar(ch));
    sum += advance;
  }
  return sum;
}

double QtTextMeasure::TextWidth(std::string_view line, const FontSpec& font) const {
  return Pixels(Cache(font, false), line) * kTwipsPerInch / dpi_;
}

double QtTextMeasure::PrintWidth(std::string_view line, const FontSpec& font) const {
  // Two pixels more, for the rounding of column widths to whole twips and pixels, which adds up
  // over the columns a text runs on across.
  return (Pixels(Cache(font, true), line) / kPrintScale + 2) * kTwipsPerInch / dpi_;
}

double QtTextMeasure::LineHeight(const FontSpec& font) const {
  return Cache(font, false).metrics->lineSpacing() * kTwipsPerInch / dpi_;
}

double QtTextMeasure::CellMargin(bool heading) const {
  return (heading ? headingMargin_ : cellMargin_) * kTwipsPerInch / dpi_;
}

void QtTextMeasure::SetMargins(int cellPixels, int headingPixels) {
  cellMargin_ = cellPixels;
  headingMargin_ = headingPixels;
}

}  // namespace tavri
