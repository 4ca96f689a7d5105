// The sheet's text measure on Qt: widths and line heights of the fonts a Sheet names, in twips.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <memory>
#include <optional>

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
  double LineHeight(const FontSpec& font) const override;
  double Dpi() const { return dpi_; }

 private:
  const QFontMetricsF& Metrics(const FontSpec& font) const;

  const QPaintDevice* device_;
  double dpi_;
  // Fitting a column measures every cell of it, nearly always in one font.
  mutable std::optional<FontSpec> cachedFont_;
  mutable std::unique_ptr<QFontMetricsF> cachedMetrics_;
};

}  // namespace tavri
