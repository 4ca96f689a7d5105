/*
 * Compares the fonts and text sizes that sheets get through Qt with Qt's own figures. ToQFont
 * turns a FontSpec into a QFont, and QtTextMeasure measures text in such a font on a given widget,
 * answering in twips. The last test hands the measure to a Sheet, whose character unit and fitted
 * column widths then follow from it.
 */
#include "ui/qt_text_measure.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QWidget>

namespace tavri {
namespace {

TEST(QtTextMeasureTest, SheetFontsAreDrawnWithTheLiberationFonts) {
  struct Case {
    const char* name;
    const char* family;
  };
  constexpr Case kCases[] = {
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
  };
  for (const Case& c : kCases) {
    FontSpec spec;
    spec.name = c.name;
    spec.size = 10;
    // QFontInfo names the font really used, so this also fails when the fonts are not installed.
    EXPECT_EQ(QFontInfo(ToQFont(spec)).family().toStdString(), c.family) << c.name;
  }
}

TEST(QtTextMeasureTest, FontAttributesAndSizeCarryOver) {
  FontSpec spec;
  // 8.25 is exact in binary, so passing from float to double adds no rounding error.
  spec.size = 8.25f;
  spec.bold = true;
  spec.italic = true;
  spec.underline = true;
  spec.strikeout = true;
  const QFont f = ToQFont(spec);
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 8.25);
  EXPECT_TRUE(f.bold() && f.italic() && f.underline() && f.strikeOut());
}

TEST(QtTextMeasureTest, WidthsAndHeightsAreTheDevicePixelsInTwips) {
  QWidget device;
  const QtTextMeasure measure(&device);
  FontSpec spec;
  spec.name = "Arial";
  spec.size = 12;
  const QFontMetricsF fm(ToQFont(spec), &device);
  // An inch has 1440 twips, so at 96 dots per inch, for example, a pixel is 15 twips.
  const double twipsPerPixel = 1440.0 / device.logicalDpiX();
  EXPECT_DOUBLE_EQ(measure.TextWidth("0", spec), fm.horizontalAdvance(QStringLiteral("0")) * twipsPerPixel);
  EXPECT_DOUBLE_EQ(measure.TextWidth("Zürich 42", spec),
                   fm.horizontalAdvance(QStringLiteral("Zürich 42")) * twipsPerPixel);
  EXPECT_DOUBLE_EQ(measure.LineHeight(spec), fm.lineSpacing() * twipsPerPixel);
  EXPECT_EQ(measure.TextWidth("", spec), 0);
  // A proportional font: "W" is wider than "i", unlike the core's fixed-pitch fake.
  EXPECT_GT(measure.TextWidth("WWWW", spec), measure.TextWidth("iiii", spec));
  spec.bold = true;
  EXPECT_GE(measure.TextWidth("WWWW", spec), measure.TextWidth("WWWW", FontSpec{"Arial", 12}));
}

TEST(QtTextMeasureTest, ACharacterUnitIsTheWidthOfZeroInTheSheetFont) {
  QWidget device;
  // The widget and the measure are declared before the sheet, so they outlive it.
  const QtTextMeasure measure(&device);
  Sheet sheet(3, 3);
  sheet.SetSheetFont(FontSpec{"Courier New", 10});
  sheet.SetTextMeasure(&measure);
  EXPECT_DOUBLE_EQ(sheet.CharUnitTwips(), measure.TextWidth("0", FontSpec{"Courier New", 10}));
  // "Widest text plus n": ten characters of a fixed-pitch font and two more units.
  sheet.SetText(1, 1, "0123456789");
  sheet.SetColHeadersVisible(false);
  // All ten digits are as wide as "0", so the text takes 10 units, and the 2 added make the width
  // 12.
  sheet.FitColWidth(1, 2, false);
  EXPECT_NEAR(sheet.ColWidth(1), 12, 1e-6);
  sheet.SetTextMeasure(nullptr);
}

}  // namespace
}  // namespace tavri
