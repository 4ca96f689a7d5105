/*
 * Draws on a Canvas while holding its own copy of the scale, pen, colours, font and draw mode in
 * st_, so that they can be sent again when the device changes and stored beside a kept drawing.
 * Shapes take pen and fill from that copy just before they are drawn, and one with a non-finite
 * coordinate is skipped. For kept drawings and layers the PixelStore holds the pixels, while this
 * class holds key, state and pen position. One layer pass can be open at a time, from BeginLayer
 * to EndLayer, marked by layerSlot_.
 */
#include "maps/map_picture.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "maps/drawing_key.h"

namespace tavri {

namespace {
// A model read from a file may hold coordinates that are no numbers; such an item is not drawn.
bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}
}  // namespace

FontSpec MapFont() {
  FontSpec f;
  f.name = "Liberation Sans";
  f.size = 8.25f;
  return f;
}

MapPicture::MapPicture(Canvas& canvas) : canvas_(canvas) {
  st_.font = MapFont();
  canvas_.SetFont(st_.font);
  canvas_.SetDrawMode(st_.mode);
}

void MapPicture::Scale(double left, double top, double right, double bottom) {
  if (left == right || top == bottom) return;  // no scale maps the picture onto nothing
  st_.left = left;
  st_.top = top;
  st_.right = right;
  st_.bottom = bottom;
  canvas_.SetScale(left, top, right - left, bottom - top);
}

void MapPicture::Reapply() {
  canvas_.SetScale(st_.left, st_.top, st_.right - st_.left, st_.bottom - st_.top);
  canvas_.SetFont(st_.font);
  canvas_.SetDrawMode(st_.mode);
}

void MapPicture::Cls() {
  const DrawMode kept = st_.mode;
  // Under Xor or NotXor the white would mix with the old pixels instead of covering them.
  canvas_.SetDrawMode(DrawMode::Copy);
  canvas_.FillBox(st_.left, st_.top, st_.right, st_.bottom, kRgbWhite);
  canvas_.SetDrawMode(kept);
  CurrentX = st_.left;
  CurrentY = st_.top;
}

void MapPicture::Keep(uint64_t key) {
  if (!store_) return;
  store_->Take();
  kept_ = KeepNow(key);
}

bool MapPicture::PutKept(uint64_t key) {
  if (!HasKept(key) || !store_->Put()) return false;
  Restore(*kept_);
  return true;
}

void MapPicture::Restore(const Kept& k) {
  st_ = k.state;
  CurrentX = k.currentX;
  CurrentY = k.currentY;
  Reapply();
}

// The pen position is not part of the key, so a pass must place its own pen before it prints.
uint64_t MapPicture::LayerKey(uint64_t key) const {
  DrawingKey k;
  k.Add(key);
  for (double v : {st_.left, st_.top, st_.right, st_.bottom}) k.Add(v);
  k.Add(st_.drawWidth);
  k.Add(st_.drawStyle);
  k.Add(st_.mode);
  k.Add(st_.fore);
  k.Add(st_.fill);
  k.Add(st_.fillStyle);
  AddFont(k, st_.font);
  return k.Value();
}

int MapPicture::FindLayer(uint64_t key) {
  // While a pass is open nothing is found, so PutLayer and WipeLayer return false inside it.
  if (!store_ || layerSlot_ >= 0) return -1;
  const uint64_t full = LayerKey(key);
  for (int i = 0; i < kLayerSlots; ++i) {
    Layer& layer = layers_[static_cast<size_t>(i)];
    if (layer.kept && layer.kept->key == full) {
      layer.used = ++uses_;
      return i;
    }
  }
  return -1;
}

bool MapPicture::PutLayer(uint64_t key) {
  const int slot = FindLayer(key);
  if (slot < 0 || !store_->PutLayer(slot)) return false;
  Restore(*layers_[static_cast<size_t>(slot)].kept);
  return true;
}

bool MapPicture::WipeLayer(uint64_t key) {
  const int slot = FindLayer(key);
  if (slot < 0 || !store_->WipeLayer(slot)) return false;
  // The same figures drawn again leave the pen where the pass left it.
  const Kept& kept = *layers_[static_cast<size_t>(slot)].kept;
  CurrentX = kept.currentX;
  CurrentY = kept.currentY;
  return true;
}

bool MapPicture::BeginLayer(uint64_t key) {
  // Only a pass in copy mode covers what lies under it whatever that is.
  if (!store_ || layerSlot_ >= 0 || st_.mode != DrawMode::Copy || !store_->BeginLayer()) return false;
  // The layer used longest ago gives its place.
  layerSlot_ = 0;
  // An unfilled slot has used 0 and goes first. With uses 5, 0, 3, 0 slot 1 is taken, as the
  // strict comparison keeps the lower index on a tie.
  for (int i = 1; i < kLayerSlots; ++i)
    if (layers_[static_cast<size_t>(i)].used < layers_[static_cast<size_t>(layerSlot_)].used) layerSlot_ = i;
  // Made before the pass can change the state that goes into it; EndLayer files the layer under
  // this value.
  layerKey_ = LayerKey(key);
  Reapply();
  return true;
}

void MapPicture::EndLayer(bool keep) {
  if (layerSlot_ < 0) return;
  // Without keep the entry in layers_ stays as it was.
  store_->EndLayer(keep ? layerSlot_ : -1);
  Reapply();
  if (keep) {
    Layer& layer = layers_[static_cast<size_t>(layerSlot_)];
    layer.kept = KeepNow(layerKey_);
    layer.used = ++uses_;
  }
  layerSlot_ = -1;
}

void MapPicture::SetDrawMode(DrawMode mode) {
  st_.mode = mode;
  canvas_.SetDrawMode(mode);
}

void MapPicture::SetFont(const FontSpec& font) {
  st_.font = font;
  canvas_.SetFont(font);
}

PenStyle MapPicture::EffectiveStyle() const {
  // Dotted and dashed patterns exist only for the thinnest pen.
  return st_.drawWidth > 1 ? PenStyle::Solid : st_.drawStyle;
}

void MapPicture::ApplyPen(Rgb colour) { canvas_.SetPen(colour, st_.drawWidth, EffectiveStyle()); }

void MapPicture::Line(double x1, double y1, double x2, double y2, Rgb colour) {
  ApplyPen(colour);
  if (Finite({x1, y1, x2, y2})) canvas_.Line(x1, y1, x2, y2);
  // The pen moves even when the line was skipped, perhaps to a point that is no number, so Print
  // tests it again.
  CurrentX = x2;
  CurrentY = y2;
}

void MapPicture::Polyline(const float* xs, const float* ys, size_t count, Rgb colour) {
  if (count == 0) return;
  ApplyPen(colour);
  size_t start = 0;
  // Index count closes the last run as a bad vertex would. With 5 vertices and number 2 bad, 0-1
  // and 3-4 are drawn; a lone vertex draws nothing.
  for (size_t i = 0; i <= count; ++i) {
    if (i < count && std::isfinite(xs[i]) && std::isfinite(ys[i])) continue;
    if (i - start >= 2) canvas_.Polyline(xs + start, ys + start, i - start);
    start = i + 1;
  }
  CurrentX = xs[count - 1];
  CurrentY = ys[count - 1];
}

void MapPicture::Box(double x1, double y1, double x2, double y2, Rgb colour) {
  ApplyPen(colour);
  canvas_.SetFill(st_.fillStyle, st_.fill);
  if (Finite({x1, y1, x2, y2})) canvas_.Box(x1, y1, x2, y2);
  CurrentX = x2;
  CurrentY = y2;
}

void MapPicture::FilledBox(double x1, double y1, double x2, double y2, Rgb colour) {
  // These values bypass st_, so the fill that callers read back is unchanged, and Box and Circle
  // send theirs again.
  canvas_.SetPen(colour, st_.drawWidth, PenStyle::Solid);
  canvas_.SetFill(FillStyle::Solid, colour);
  if (Finite({x1, y1, x2, y2})) canvas_.Box(x1, y1, x2, y2);
  CurrentX = x2;
  CurrentY = y2;
}

void MapPicture::Circle(double cx, double cy, double radius, Rgb colour) {
  ApplyPen(colour);
  canvas_.SetFill(st_.fillStyle, st_.fill);
  if (Finite({cx, cy, radius})) canvas_.Circle(cx, cy, radius);
  CurrentX = cx;
  CurrentY = cy;
}

void MapPicture::Print(const std::string& text) {
  canvas_.SetTextColour(st_.fore);
  if (Finite({CurrentX, CurrentY})) canvas_.Text(CurrentX, CurrentY, text);
  CurrentX = st_.left;
  // The height is signed: on an upward scale a line of 2 takes CurrentY from 8 to 6.
  CurrentY += TextHeight(text);
}

double MapPicture::TextHeight(const std::string&) {
  const double h = canvas_.TextHeight();
  return st_.bottom < st_.top ? -h : h;
}

double MapPicture::TextWidth(const std::string& text) {
  const double w = canvas_.TextWidth(text);
  return st_.right < st_.left ? -w : w;
}

}  // namespace tavri
