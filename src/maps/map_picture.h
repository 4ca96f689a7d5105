// MapPicture: a map display's picture as the map drawing sees it, played over any Canvas.
//
// The picture keeps the drawing state that map routines set and read back: the scale given by
// its four edges (Y runs upward when top > bottom), pen width in pixels and style, draw mode,
// fore, fill colour and fill style, font, and the pen position. Lines and boxes leave the pen at
// their second corner, circles at their centre; Print hangs the text from the pen position and
// then moves it one line down, back to the left edge. Text heights and widths are signed like
// the scale, so a map scaled upward reports negative heights.
#pragma once

#include <string>

#include "base/canvas.h"
#include "base/sheet_types.h"

namespace tavri {

// The font of every map picture.
FontSpec MapFont();

class MapPicture {
 public:
  explicit MapPicture(Canvas& canvas);

  Canvas& Device() { return canvas_; }

  // The user scale: (left, top) is the upper-left corner, (right, bottom) the lower-right one.
  void Scale(double left, double top, double right, double bottom);
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleWidth() const { return right_ - left_; }
  double ScaleHeight() const { return bottom_ - top_; }

  // Sends the scale, font and draw mode to the canvas again, after the device behind it changed.
  void Reapply();

  // Clears to white; the pen goes to the upper-left corner.
  void Cls();

  void SetDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
  int DrawWidth() const { return drawWidth_; }
  void SetDrawStyle(PenStyle style) { drawStyle_ = style; }
  PenStyle DrawStyle() const { return drawStyle_; }
  void SetDrawMode(DrawMode mode);
  DrawMode Mode() const { return mode_; }
  void SetForeColor(Rgb c) { fore_ = c; }
  Rgb ForeColor() const { return fore_; }
  void SetFillColor(Rgb c) { fill_ = c; }
  Rgb FillColor() const { return fill_; }
  void SetFillStyle(FillStyle s) { fillStyle_ = s; }
  FillStyle FillStyleNow() const { return fillStyle_; }
  void SetFont(const FontSpec& font);
  const FontSpec& Font() const { return font_; }

  double CurrentX = 0;
  double CurrentY = 0;

  // A line in the colour; the pen ends at (x2, y2).
  void Line(double x1, double y1, double x2, double y2, Rgb colour);
  // A box outlined in the colour and painted inside by the fill style and colour.
  void Box(double x1, double y1, double x2, double y2, Rgb colour);
  // A box painted wholly in the colour.
  void FilledBox(double x1, double y1, double x2, double y2, Rgb colour);
  // A circle whose radius is measured along X; the pen ends at the centre.
  void Circle(double cx, double cy, double radius, Rgb colour);
  // The text in the fore colour from the pen position; then the pen starts the next line.
  void Print(const std::string& text);

  double TextHeight(const std::string& text);
  double TextWidth(const std::string& text);

 private:
  void ApplyPen(Rgb colour);
  PenStyle EffectiveStyle() const;

  Canvas& canvas_;
  double left_ = 0;
  double top_ = 0;
  double right_ = 1;
  double bottom_ = 1;
  int drawWidth_ = 1;
  PenStyle drawStyle_ = PenStyle::Solid;
  DrawMode mode_ = DrawMode::Copy;
  Rgb fore_;
  Rgb fill_;
  FillStyle fillStyle_ = FillStyle::Transparent;
  FontSpec font_;
};

}  // namespace tavri
