#include "maps/forms/map_picture_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

namespace tavri {

MapPictureWidget::MapPictureWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  NewImage(QSize(1, 1));
}

MapPictureWidget::~MapPictureWidget() {
  picture_.reset();
  canvas_.reset();
  if (painter_) painter_->end();
}

void MapPictureWidget::NewImage(const QSize& size) {
  // The old picture's scale and drawing state carry over to the new image, as a picture box
  // keeps them when it is resized.
  std::unique_ptr<MapPicture> old = std::move(picture_);
  canvas_.reset();
  if (painter_) painter_->end();
  image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(Qt::white);
  painter_ = std::make_unique<QPainter>(&image_);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, false);
  canvas_ = std::make_unique<QtCanvas>(*painter_, QRectF(0, 0, image_.width(), image_.height()));
  picture_ = std::make_unique<MapPicture>(*canvas_);
  if (old) {
    picture_->Scale(old->ScaleLeft(), old->ScaleTop(), old->ScaleLeft() + old->ScaleWidth(),
                    old->ScaleTop() + old->ScaleHeight());
    picture_->SetFont(old->Font());
    picture_->SetDrawWidth(old->DrawWidth());
    picture_->SetDrawStyle(old->DrawStyle());
    picture_->SetDrawMode(old->Mode());
    picture_->SetForeColor(old->ForeColor());
    picture_->SetFillColor(old->FillColor());
    picture_->SetFillStyle(old->FillStyleNow());
  }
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
  const MapMouse m = ToMap(event);
  const bool click = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tool_) tool_->Release(m);
  if (click && tool_) tool_->Click(m);
}

}  // namespace tavri
