// MapPicture: a map display's picture as the map drawing sees it, played over any Canvas.
//
// The picture keeps the drawing state that map routines set and read back: the scale given by
// its four edges (Y runs upward when top > bottom), pen width in pixels and style, draw mode,
// fore, fill colour and fill style, font, and the pen position. Lines and boxes leave the pen at
// their second corner, circles at their centre; Print hangs the text from the pen position and
// then moves it one line down, back to the left edge. Text heights and widths are signed like
// the scale, so a map scaled upward reports negative heights.
#pragma once

#include <array>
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

  // Layers: a pass of drawing made on a clear sheet of the picture's size, laid over the picture
  // when it ends and kept in the slot given (0 .. kLayerSlots - 1; the picture chooses). A store without them draws
  // straight on the picture (BeginLayer false) and keeps nothing.
  virtual bool BeginLayer() { return false; }
  virtual void EndLayer(int slot) { (void)slot; }
  // False when the slot holds nothing or the picture's size changed since.
  virtual bool PutLayer(int slot) { return (void)slot, false; }
  // Every pixel the layer covers becomes white.
  virtual bool WipeLayer(int slot) { return (void)slot, false; }
};

inline constexpr int kLayerSlots = 4;

class MapPicture {
 public:
  explicit MapPicture(Canvas& canvas);

  Canvas& Device() { return canvas_; }

  // The user scale: (left, top) is the upper-left corner, (right, bottom) the lower-right one.
  void Scale(double left, double top, double right, double bottom);
  double ScaleLeft() const { return st_.left; }
  double ScaleTop() const { return st_.top; }
  double ScaleWidth() const { return st_.right - st_.left; }
  double ScaleHeight() const { return st_.bottom - st_.top; }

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
    layers_ = {};
  }
  bool CanKeep() const { return store_ != nullptr; }
  void Keep(uint64_t key);
  bool PutKept(uint64_t key);
  bool HasKept(uint64_t key) const { return store_ && kept_ && kept_->key == key; }
  void DropKept() { kept_.reset(); }

  // A pass of drawing kept as a layer under a key of all it was drawn from; the picture's
  // drawing state when the pass starts counts in the key too. A pass is kept only in copy mode,
  // where each pixel it draws replaces the one under it, so that laying the layer over the
  // picture shows what drawing the pass again shows. The picture keeps the last few layers.
  //   if (!pic.PutLayer(key)) { pic.BeginLayer(key); ...draw...; pic.EndLayer(); }
  // PutLayer lays the layer kept with that key over the picture and leaves the drawing state as
  // the pass left it; WipeLayer whitens every pixel of it (what drawing the pass again in white
  // does, and the pen goes where the pass left it); both false when nothing is kept with the key.
  bool PutLayer(uint64_t key);
  bool WipeLayer(uint64_t key);
  // Begin sends the drawing to a clear layer (false, and the drawing goes straight on the
  // picture, without a store that has layers or outside copy mode); End lays it over the picture
  // and keeps it unless told not to (a pass that something stopped part way).
  bool BeginLayer(uint64_t key);
  void EndLayer(bool keep = true);

  void SetDrawWidth(int pixels) { st_.drawWidth = pixels < 1 ? 1 : pixels; }
  int DrawWidth() const { return st_.drawWidth; }
  void SetDrawStyle(PenStyle style) { st_.drawStyle = style; }
  PenStyle DrawStyle() const { return st_.drawStyle; }
  void SetDrawMode(DrawMode mode);
  DrawMode Mode() const { return st_.mode; }
  void SetForeColor(Rgb c) { st_.fore = c; }
  Rgb ForeColor() const { return st_.fore; }
  void SetFillColor(Rgb c) { st_.fill = c; }
  Rgb FillColor() const { return st_.fill; }
  void SetFillStyle(FillStyle s) { st_.fillStyle = s; }
  FillStyle FillStyleNow() const { return st_.fillStyle; }
  void SetFont(const FontSpec& font);
  const FontSpec& Font() const { return st_.font; }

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
  void ApplyPen(Rgb colour);
  PenStyle EffectiveStyle() const;

  // Everything a drawing leaves set but the pen position.
  struct DrawState {
    double left = 0, top = 0, right = 1, bottom = 1;
    int drawWidth = 1;
    PenStyle drawStyle = PenStyle::Solid;
    DrawMode mode = DrawMode::Copy;
    Rgb fore, fill;
    FillStyle fillStyle = FillStyle::Transparent;
    FontSpec font;
  };
  // A drawing kept with the state and pen position it left.
  struct Kept {
    uint64_t key = 0;
    DrawState state;
    double currentX = 0, currentY = 0;
  };
  Kept KeepNow(uint64_t key) const { return {key, st_, CurrentX, CurrentY}; }
  void Restore(const Kept& k);
  // The key with the state a pass starts from.
  uint64_t LayerKey(uint64_t key) const;

  Canvas& canvas_;
  PixelStore* store_ = nullptr;
  std::optional<Kept> kept_;
  struct Layer {
    std::optional<Kept> kept;
    uint64_t used = 0;  // when it was last drawn or put back
  };
  // The slot of the layer kept with the key, now counted as used; -1 for none.
  int FindLayer(uint64_t key);
  std::array<Layer, kLayerSlots> layers_;
  uint64_t uses_ = 0;
  int layerSlot_ = -1;  // the layer being drawn
  uint64_t layerKey_ = 0;
  DrawState st_;
};

}  // namespace tavri
