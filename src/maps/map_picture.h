// MapPicture: a map display's picture as the map drawing sees it, played over any Canvas.
//
// The picture keeps the drawing state that map routines set and read back: the scale given by
// its four edges (Y runs upward when top > bottom), pen width in pixels and style, draw mode,
// fore, fill colour and fill style, font, and the pen position. Lines and boxes leave the pen at
// their second corner, circles at their centre; Print hangs the text from the pen position and
// then moves it one line down, back to the left edge. Text heights and widths are signed like
// the scale, so a map scaled upward reports negative heights.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/canvas.h"
#include "base/sheet_types.h"

namespace tavri {

// The font of every map picture.
FontSpec MapFont();

// A copy of the pixels under a picture that the device can take and put back (a map window's
// image). A picture without one draws everything every time.
class PixelStore {
 public:
  virtual ~PixelStore() = default;
  virtual void Take() = 0;
  // False when nothing was taken or the picture's size changed since.
  virtual bool Put() = 0;
};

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

  // A drawing kept under a key that names all it was drawn from: Keep takes the pixels and the
  // drawing state now, PutKept puts both back when asked with the same key (false otherwise, or
  // when the picture has no store or changed size).
  void SetPixelStore(PixelStore* store) {
    store_ = store;
    kept_.reset();
  }
  bool CanKeep() const { return store_ != nullptr; }
  void Keep(uint64_t key);
  bool PutKept(uint64_t key);
  bool HasKept(uint64_t key) const { return store_ && kept_ && kept_->key == key; }
  void DropKept() { kept_.reset(); }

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
  // The lines joining the vertices in order, each as Line draws it; a vertex that is no number
  // breaks the run. The pen ends at the last vertex.
  void Polyline(const float* xs, const float* ys, size_t count, Rgb colour);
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
  void Restore();
  void ApplyPen(Rgb colour);
  PenStyle EffectiveStyle() const;

  struct DrawState {
    uint64_t key;
    double left, top, right, bottom, currentX, currentY;
    int drawWidth;
    PenStyle drawStyle;
    DrawMode mode;
    Rgb fore, fill;
    FillStyle fillStyle;
    FontSpec font;
  };

  Canvas& canvas_;
  PixelStore* store_ = nullptr;
  std::optional<DrawState> kept_;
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
