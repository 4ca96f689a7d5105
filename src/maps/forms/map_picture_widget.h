// Picture1 of a map window: a picture that keeps what is drawn on it.
//
// The map routines erase in white and draw rubber figures in XOR, so the picture cannot be
// repainted from the model: the widget owns an image of its size, the MapPicture draws on it
// through a QtCanvas (no antialiasing, so that a figure drawn again in white leaves only white),
// and the paint handler copies the image to the screen. Mouse events reach the window's current
// tool in user coordinates.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "maps/map_picture.h"
#include "base/map_view.h"
#include "ui/qt_canvas.h"

namespace tavri {

// A mouse event on the map, in user coordinates.
struct MapMouse {
  double x = 0;
  double y = 0;
  Qt::MouseButton button = Qt::NoButton;
  bool shift = false;
};

// What a mouse mode of a map window does with the picture's events.
class MapTool {
 public:
  virtual ~MapTool() = default;
  virtual void Press(const MapMouse&) {}
  virtual void Move(const MapMouse&) {}
  virtual void Release(const MapMouse&) {}
  virtual void Click(const MapMouse&) {}
};

class MapPictureWidget : public QWidget {
  Q_OBJECT
 public:
  explicit MapPictureWidget(QWidget* parent = nullptr);
  ~MapPictureWidget() override;

  MapPicture& Picture() { return *picture_; }
  const QImage& Image() const { return image_; }
  // The picture's scale as a view with its size in pixels.
  MapView View() const;

  // Puts a picture taken earlier (a copy of Image()) back in place of the drawing.
  void PutImage(const QImage& image);
  // Lays an image with clear pixels over the drawing: its opaque pixels replace the picture's.
  void LayImage(const QImage& layer);

  void SetTool(MapTool* tool) { tool_ = tool; }
  MapTool* Tool() const { return tool_; }

  enum class Pointer { Arrow, Hourglass, Custom };
  void SetPointer(Pointer pointer, const QPixmap& custom = QPixmap());

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void NewImage(const QSize& size);
  MapMouse ToMap(const QMouseEvent* event) const;

  // The picture outlives its images: a resize in the middle of a redraw (which yields) must not
  // pull the picture from under the drawing, so it draws through a canvas that forwards to the
  // present image's.
  class ImageCanvas;
  class KeptImage;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QtCanvas> canvas_;
  std::unique_ptr<ImageCanvas> forward_;
  std::unique_ptr<KeptImage> kept_;
  QtCanvas* layerCanvas_ = nullptr;  // while a layer is drawn, the canvas it draws on
  std::unique_ptr<MapPicture> picture_;
  MapTool* tool_ = nullptr;
  bool pressed_ = false;
};

}  // namespace tavri
