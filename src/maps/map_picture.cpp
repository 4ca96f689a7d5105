#include "maps/map_picture.h"

#include <cmath>
#include <initializer_list>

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

MapPicture::MapPicture(Canvas& canvas) : canvas_(canvas), font_(MapFont()) {
  canvas_.SetFont(font_);
  canvas_.SetDrawMode(mode_);
}

void MapPicture::Scale(double left, double top, double right, double bottom) {
  if (left == right || top == bottom) return;  // no scale maps the picture onto nothing
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  canvas_.SetScale(left, top, right - left, bottom - top);
}

void MapPicture::Reapply() {
  canvas_.SetScale(left_, top_, right_ - left_, bottom_ - top_);
  canvas_.SetFont(font_);
  canvas_.SetDrawMode(mode_);
}

void MapPicture::Cls() {
  const DrawMode kept = mode_;
  canvas_.SetDrawMode(DrawMode::Copy);
  canvas_.FillBox(left_, top_, right_, bottom_, kRgbWhite);
  canvas_.SetDrawMode(kept);
  CurrentX = left_;
  CurrentY = top_;
}

void MapPicture::Keep(uint64_t key) {
  if (!store_) return;
  store_->Take();
  kept_ = DrawState{key, left_, top_, right_, bottom_, CurrentX, CurrentY, drawWidth_, drawStyle_, mode_, fore_, fill_,
                    fillStyle_, font_};
}

bool MapPicture::PutKept(uint64_t key) {
  if (!HasKept(key) || !store_->Put()) return false;
  Restore();
  return true;
}

void MapPicture::Restore() {
  const DrawState& k = *kept_;
  left_ = k.left;
  top_ = k.top;
  right_ = k.right;
  bottom_ = k.bottom;
  CurrentX = k.currentX;
  CurrentY = k.currentY;
  drawWidth_ = k.drawWidth;
  drawStyle_ = k.drawStyle;
  mode_ = k.mode;
  fore_ = k.fore;
  fill_ = k.fill;
  fillStyle_ = k.fillStyle;
  font_ = k.font;
  Reapply();
}

void MapPicture::SetDrawMode(DrawMode mode) {
  mode_ = mode;
  canvas_.SetDrawMode(mode);
}

void MapPicture::SetFont(const FontSpec& font) {
  font_ = font;
  canvas_.SetFont(font);
}

PenStyle MapPicture::EffectiveStyle() const {
  // Dotted and dashed patterns exist only for the thinnest pen.
  return drawWidth_ > 1 ? PenStyle::Solid : drawStyle_;
}

void MapPicture::ApplyPen(Rgb colour) { canvas_.SetPen(colour, drawWidth_, EffectiveStyle()); }

void MapPicture::Line(double x1, double y1, double x2, double y2, Rgb colour) {
  ApplyPen(colour);
  if (Finite({x1, y1, x2, y2})) canvas_.Line(x1, y1, x2, y2);
  CurrentX = x2;
  CurrentY = y2;
}

void MapPicture::Polyline(const float* xs, const float* ys, size_t count, Rgb colour) {
  if (count == 0) return;
  ApplyPen(colour);
  size_t start = 0;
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
  canvas_.SetFill(fillStyle_, fill_);
  if (Finite({x1, y1, x2, y2})) canvas_.Box(x1, y1, x2, y2);
  CurrentX = x2;
  CurrentY = y2;
}

void MapPicture::FilledBox(double x1, double y1, double x2, double y2, Rgb colour) {
  canvas_.SetPen(colour, drawWidth_, PenStyle::Solid);
  canvas_.SetFill(FillStyle::Solid, colour);
  if (Finite({x1, y1, x2, y2})) canvas_.Box(x1, y1, x2, y2);
  CurrentX = x2;
  CurrentY = y2;
}

void MapPicture::Circle(double cx, double cy, double radius, Rgb colour) {
  ApplyPen(colour);
  canvas_.SetFill(fillStyle_, fill_);
  if (Finite({cx, cy, radius})) canvas_.Circle(cx, cy, radius);
  CurrentX = cx;
  CurrentY = cy;
}

void MapPicture::Print(const std::string& text) {
  canvas_.SetTextColour(fore_);
  if (Finite({CurrentX, CurrentY})) canvas_.Text(CurrentX, CurrentY, text);
  CurrentX = left_;
  CurrentY += TextHeight(text);
}

double MapPicture::TextHeight(const std::string&) {
  const double h = canvas_.TextHeight();
  return bottom_ < top_ ? -h : h;
}

double MapPicture::TextWidth(const std::string& text) {
  const double w = canvas_.TextWidth(text);
  return right_ < left_ ? -w : w;
}

}  // namespace tavri
