// The sheet's text measure on Qt: widths and line heights of the fonts a Sheet names, in twips,
// and the margins the view that shows the sheet puts beside a cell's text.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/sheet.h"
#include "ui/qt_canvas.h"  // ToQFont: the Liberation fonts that stand in for the sheet's font names

class QPaintDevice;

namespace tavri {

class QtTextMeasure : public TextMeasure {
 public:
  // Pixels become twips at the device's resolution (the widget that shows the sheet), so that a
  // column made as wide as its widest text fits that text on that device.
  explicit QtTextMeasure(const QPaintDevice* device = nullptr);

  double TextWidth(std::string_view line, const FontSpec& font) const override;
  double PrintWidth(std::string_view line, const FontSpec& font) const override;
  double LineHeight(const FontSpec& font) const override;
  double CellMargin(bool heading) const override;
  // The pixels a view puts beside the text of a cell and of a heading, both sides together.
  void SetMargins(int cellPixels, int headingPixels);
  double Dpi() const { return dpi_; }

 private:
  struct FontCache {
    std::unique_ptr<QFontMetricsF> metrics;
    // Advances of the printable ASCII characters, measured when first met (negative before).
    std::array<double, 128> advance{};
    // Whole texts Qt has shaped, for those the table cannot sum.
    std::unordered_map<std::string, double> shaped;
  };
  // The screen's metrics, or the design widths for paper (print).
  FontCache& Cache(const FontSpec& font, bool print) const;
  double Shaped(FontCache& cache, std::string_view line) const;
  // The line's width in the cache's pixels.
  double Pixels(FontCache& cache, std::string_view line) const;

  const QPaintDevice* device_;
  double dpi_;
  int cellMargin_ = 0;
  int headingMargin_ = 0;
  // Fitting a column measures every cell of it, nearly always in one font.
  mutable std::optional<FontSpec> cachedFont_;
  mutable std::unique_ptr<FontCache> cache_;
  mutable std::optional<FontSpec> cachedPrintFont_;
  mutable std::unique_ptr<FontCache> printCache_;
};

}  // namespace tavri
