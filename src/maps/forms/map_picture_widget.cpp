/*
 * Keeps a map drawing in an off-screen image and copies it to the screen on each paint. MapPicture
 * draws through ImageCanvas, which sends each call to the layer sheet between BeginLayer and
 * EndLayer and to the picture's own canvas otherwise. KeptImage holds copies of the whole drawing
 * and of single layers, usable only while their size equals the picture's. A resize replaces
 * image, painter and canvas together, after which MapPicture reapplies its state. Mouse events are
 * turned into user coordinates and go to the current tool.
 */
#include "maps/forms/map_picture_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include <array>

namespace tavri {

class MapPictureWidget::ImageCanvas : public Canvas {
 public:
  explicit ImageCanvas(MapPictureWidget& w) : w_(w) {}
  void SetScale(double l, double t, double wd, double h) override { C().SetScale(l, t, wd, h); }
  void SetPen(Rgb c, double width, PenStyle style) override { C().SetPen(c, width, style); }
  void SetFill(FillStyle style, Rgb c) override { C().SetFill(style, c); }
  void SetDrawMode(DrawMode mode) override { C().SetDrawMode(mode); }
  void SetFont(const FontSpec& font) override { C().SetFont(font); }
  void SetTextColour(Rgb c) override { C().SetTextColour(c); }
  void Line(double x1, double y1, double x2, double y2) override { C().Line(x1, y1, x2, y2); }
  void Polyline(const float* xs, const float* ys, size_t count) override { C().Polyline(xs, ys, count); }
  void Box(double x1, double y1, double x2, double y2) override { C().Box(x1, y1, x2, y2); }
  void FillBox(double x1, double y1, double x2, double y2, Rgb c) override { C().FillBox(x1, y1, x2, y2, c); }
  void Circle(double cx, double cy, double r) override { C().Circle(cx, cy, r); }
  void Text(double x, double y, const std::string& text) override { C().Text(x, y, text); }
  double TextWidth(const std::string& text) override { return C().TextWidth(text); }
  double TextHeight() override { return C().TextHeight(); }
  void SetClip(double x1, double y1, double x2, double y2) override { C().SetClip(x1, y1, x2, y2); }
  void ClearClip() override { C().ClearClip(); }

 private:
  // The target is looked up at each call and not stored, because NewImage may replace canvas_
  // between two calls of one redraw.
  QtCanvas& C() { return w_.layerCanvas_ ? *w_.layerCanvas_ : *w_.canvas_; }
  MapPictureWidget& w_;
};

// The model's drawing the picture keeps, for a redraw of the same model, view and options, and
// the layers: each drawn on a clear image whose drawn pixels are all opaque (nothing is smoothed),
// so that laying it over the picture puts down just the pixels the pass drew.
class MapPictureWidget::KeptImage : public PixelStore {
 public:
  explicit KeptImage(MapPictureWidget& w) : w_(w) {}
  // copy() gives the store pixels of its own, which later drawing on the picture does not touch.
  void Take() override { image_ = w_.image_.copy(); }
  bool Put() override {
    // False, when nothing was taken or the size has changed, tells the caller that the picture is
    // as it was.
    if (image_.isNull() || image_.size() != w_.image_.size()) return false;
    w_.PutImage(image_);
    return true;
  }

  bool BeginLayer() override {
    // One sheet for every pass, made again for a new size: its canvas keeps the texts it laid
    // out, as the picture's own does.
    if (sheet_.size() != w_.image_.size()) {
      // Taken down from the top: the canvas is built on the painter and the painter is active on
      // the sheet, so both must go before the sheet is replaced.
      sheetCanvas_.reset();
      sheetPainter_.reset();
      sheet_ = QImage(w_.image_.size(), QImage::Format_ARGB32_Premultiplied);
      sheetPainter_ = std::make_unique<QPainter>(&sheet_);
      sheetCanvas_ = std::make_unique<QtCanvas>(*sheetPainter_, QRectF(0, 0, sheet_.width(), sheet_.height()));
    }
    // Smoothed as the picture is (that is, not at all).
    sheetPainter_->setRenderHints(~QPainter::RenderHints(), false);
    // This call only adds hints; without the clearing before it, one left on by an earlier pass
    // would stay.
    sheetPainter_->setRenderHints(w_.painter_->renderHints(), true);
    sheetPainter_->save();
    // Source mode writes the clear pixels themselves. In the default mode a transparent fill
    // changes nothing, and the last pass would show through.
    sheetPainter_->setCompositionMode(QPainter::CompositionMode_Source);
    sheetPainter_->fillRect(sheet_.rect(), Qt::transparent);
    sheetPainter_->restore();
    w_.layerCanvas_ = sheetCanvas_.get();
    return true;
  }
  void EndLayer(int slot) override {
    // Reset ahead of the size test, so that drawing goes back to the picture even when the sheet
    // is dropped.
    w_.layerCanvas_ = nullptr;
    // A resize while the pass drew leaves a sheet of the old size: it is not laid over.
    if (sheet_.size() != w_.image_.size()) return;
    w_.LayImage(sheet_);
    // Copied because the next pass clears and reuses the sheet. A slot out of range, such as -1,
    // has its layer laid over the picture but not kept.
    if (slot >= 0 && slot < kLayerSlots) kept_[static_cast<size_t>(slot)] = sheet_.copy();
  }
  bool PutLayer(int slot) override {
    const QImage* layer = Kept(slot);
    if (!layer) return false;
    w_.LayImage(*layer);
    return true;
  }
  // Whitens each picture pixel the kept layer had drawn: alpha 255 in the layer turns the pixel
  // white, alpha 0 leaves it. Whatever another pass drew at those same pixels goes white too. The
  // slot keeps its layer.
  bool WipeLayer(int slot) override {
    const QImage* layer = Kept(slot);
    if (!layer) return false;
    QImage& image = w_.image_;
    for (int y = 0; y < image.height(); ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(layer->constScanLine(y));
      auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(from[x]) != 0) to[x] = 0xffffffffu;
    }
    w_.update();
    return true;
  }

 private:
  // One test for the callers: null for a slot out of range, never filled, or kept at another size.
  // The pointer is to the slot itself, so it must not be held across an EndLayer.
  const QImage* Kept(int slot) const {
    if (slot < 0 || slot >= kLayerSlots) return nullptr;
    const QImage& layer = kept_[static_cast<size_t>(slot)];
    return layer.isNull() || layer.size() != w_.image_.size() ? nullptr : &layer;
  }

  MapPictureWidget& w_;
  QImage image_;
  QImage sheet_;
  std::unique_ptr<QPainter> sheetPainter_;
  std::unique_ptr<QtCanvas> sheetCanvas_;
  std::array<QImage, kLayerSlots> kept_;
};

MapPictureWidget::MapPictureWidget(QWidget* parent) : QWidget(parent) {
  // paintEvent covers its whole rectangle from the image, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  forward_ = std::make_unique<ImageCanvas>(*this);
  // The first image must exist before MapPicture is made, since forward_ passes its calls to
  // canvas_; picture_ is still null here, so NewImage skips Reapply.
  NewImage(QSize(1, 1));
  picture_ = std::make_unique<MapPicture>(*forward_);
  kept_ = std::make_unique<KeptImage>(*this);
  picture_->SetPixelStore(kept_.get());
}

// Users go before what they use: the picture draws through forward_ and holds kept_, layerCanvas_
// may point into kept_, and the painter must end before image_ is destroyed.
MapPictureWidget::~MapPictureWidget() {
  picture_.reset();
  layerCanvas_ = nullptr;
  kept_.reset();
  forward_.reset();
  canvas_.reset();
  if (painter_) painter_->end();
}

// Starts a white image and drops the old drawing. A painter cannot work on an empty image, so each
// side is at least 1: 0 by 40 becomes 1 by 40.
void MapPictureWidget::NewImage(const QSize& size) {
  canvas_.reset();
  if (painter_) painter_->end();
  image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(Qt::white);
  painter_ = std::make_unique<QPainter>(&image_);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, false);
  canvas_ = std::make_unique<QtCanvas>(*painter_, QRectF(0, 0, image_.width(), image_.height()));
  // The picture keeps its scale and drawing state over the new image, as a picture box does.
  if (picture_) picture_->Reapply();
}

MapView MapPictureWidget::View() const {
  MapView v;
  v.Left = static_cast<float>(picture_->ScaleLeft());
  v.Top = static_cast<float>(picture_->ScaleTop());
  v.Right = static_cast<float>(picture_->ScaleLeft() + picture_->ScaleWidth());
  v.Bottom = static_cast<float>(picture_->ScaleTop() + picture_->ScaleHeight());
  v.DeviceWidth = image_.width();
  v.DeviceHeight = image_.height();
  return v;
}

// save() and restore() keep the scale and clip set for map drawing; without the reset between them
// the image would be shifted, scaled or cut by them.
void MapPictureWidget::PutImage(const QImage& image) {
  painter_->save();
  painter_->resetTransform();
  painter_->setClipping(false);
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->drawImage(0, 0, image);
  painter_->restore();
  update();
}

void MapPictureWidget::LayImage(const QImage& layer) {
  painter_->save();
  painter_->resetTransform();
  painter_->setClipping(false);
  // Unlike the Source mode of PutImage, SourceOver leaves the picture as it is wherever the layer
  // is clear.
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->drawImage(0, 0, layer);
  painter_->restore();
  update();
}

void MapPictureWidget::SetPointer(Pointer pointer, const QPixmap& custom) {
  switch (pointer) {
    case Pointer::Arrow: setCursor(Qt::ArrowCursor); break;
    case Pointer::Hourglass: setCursor(Qt::WaitCursor); break;
    case Pointer::Custom: setCursor(custom.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(custom)); break;
  }
}

void MapPictureWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect(), image_, event->rect());
}

void MapPictureWidget::resizeEvent(QResizeEvent* event) {
  // An event with the size unchanged must not make a new image, which would wipe the drawing.
  if (event->size() != image_.size()) NewImage(event->size());
  QWidget::resizeEvent(event);
}

MapMouse MapPictureWidget::ToMap(const QMouseEvent* event) const {
  const MapView v = View();
  MapMouse m;
  m.x = v.ToUserX(event->position().x());
  m.y = v.ToUserY(event->position().y());
  m.button = event->button();
  if (m.button == Qt::NoButton) {  // a move: the button held, the left one first
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      if (event->buttons().testFlag(b)) {
        m.button = b;
        break;
      }
    }
  }
  m.shift = event->modifiers().testFlag(Qt::ShiftModifier);
  return m;
}

void MapPictureWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  if (tool_) tool_->Press(ToMap(event));
}

void MapPictureWidget::mouseMoveEvent(QMouseEvent* event) {
  if (tool_) tool_->Move(ToMap(event));
}

void MapPictureWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The position is worked out before the tool runs, since Release may change the picture's scale.
  const MapMouse m = ToMap(event);
  // A click is a release inside the widget after a press that began in it; dragging out and
  // letting go gives Release alone.
  const bool click = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tool_) tool_->Release(m);
  // tool_ is tested again because Release may have changed or removed the tool; the click goes to
  // the one set now.
  if (click && tool_) tool_->Click(m);
}

}  // namespace tavri
