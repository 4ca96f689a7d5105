// The Canvas port: drawing in user coordinates on a screen widget, a printer page or a picture.
//
// The core draws through it and never sees the device: the program wraps a QPainter in a
// QtCanvas, tests use a RecordingCanvas that logs each call. SetScale() chooses the user
// coordinates of the device's corners, as a picture box's scale does; a negative height turns
// the y axis upward (maps). Lengths given to the other calls are in those units, except pen
// widths (device pixels, as a picture box's draw width) and font sizes (points on the device).
#pragma once

#include <cstddef>
#include <string>

#include "base/sheet_types.h"  // Rgb, FontSpec and SheetPicture

namespace tavri {

// Copy paints the pen's colour; NotXor (a picture box's mode 10) inverts what lies below where
// the pen's colour is black, and Xor (mode 7) where it is white, so drawing the same figure
// twice in either leaves the picture as it was.
enum class DrawMode { Copy, NotXor, Xor };

// Numbered as a picture box numbers its draw styles (0 solid, 2 dotted, 3 dash-dot, ...).
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Invisible = 5 };

// How the inside of a box or circle is painted: not at all, or in the fill colour.
enum class FillStyle { Transparent, Solid };

class Canvas {
 public:
  virtual ~Canvas() = default;

  // (left, top) is the device's top-left corner, (left + width, top + height) its bottom-right.
  virtual void SetScale(double left, double top, double width, double height) = 0;

  virtual void SetPen(Rgb colour, double width = 1, PenStyle style = PenStyle::Solid) = 0;
  virtual void SetFill(FillStyle style, Rgb colour = kRgbBlack) = 0;
  virtual void SetDrawMode(DrawMode mode) = 0;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void SetTextColour(Rgb colour) = 0;

  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  // The lines from each vertex (xs[i], ys[i]) to the next, as Line draws them one by one; a device
  // may draw them in one stroke where that gives the same pixels.
  virtual void Polyline(const float* xs, const float* ys, size_t count) {
    for (size_t i = 1; i < count; ++i) Line(xs[i - 1], ys[i - 1], xs[i], ys[i]);
  }
  // Outlined with the pen, filled by the fill style.
  virtual void Box(double x1, double y1, double x2, double y2) = 0;
  // A solid rectangle in the colour, without outline; the pen and fill stay as they were.
  virtual void FillBox(double x1, double y1, double x2, double y2, Rgb colour) = 0;
  virtual void Circle(double cx, double cy, double radius) = 0;
  // The text's line box has its top-left corner at (x, y).
  virtual void Text(double x, double y, const std::string& text) = 0;

  // Metrics of the current font, in user units.
  virtual double TextWidth(const std::string& text) = 0;
  virtual double TextHeight() = 0;

  // The picture stretched to fill the rectangle; a device that cannot decode its bytes draws
  // nothing there. Callers that keep proportions fit the rectangle first (FitPicture).
  virtual void Picture(double x1, double y1, double x2, double y2, const SheetPicture& picture) {
    (void)x1, (void)y1, (void)x2, (void)y2, (void)picture;
  }

  // Drawing is cut to the rectangle until ClearClip().
  virtual void SetClip(double x1, double y1, double x2, double y2) = 0;
  virtual void ClearClip() = 0;

  // Ends the page and starts a fresh one on a paged device (a printer, a PDF file); a device
  // without pages ignores it. The scale, pen, fill, font and mode carry over.
  virtual void NewPage() {}
};

}  // namespace tavri
