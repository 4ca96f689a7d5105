/*
 * Draws into small in-memory images through QtCanvas and compares pixels, text metrics and font
 * names with what is expected. A QPainter on a QImage goes to a canvas together with the device
 * rectangle, and the test then sets a user scale, pen, font or draw mode before it draws. The
 * painter is ended before the picture is read or compared, so that the painting is finished by
 * then.
 */
#include "ui/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace tavri {
namespace {

// A 100 x 100 white image under a canvas whose user scale is chosen per test.
struct ImageCanvas {
  // QImage leaves new pixels uninitialised, so the fill has to come before any pixel is compared
  // with white.
  ImageCanvas() : image(100, 100, QImage::Format_RGB32) {
    image.fill(Qt::white);
    painter.begin(&image);
  }
  ~ImageCanvas() { painter.end(); }
  // Ends the painter for the reading and begins it again so that the test can go on drawing.
  // QPainter::begin resets pen, font and the other painter settings to their defaults.
  QRgb At(int x, int y) {
    painter.end();
    QRgb p = image.pixel(x, y);
    painter.begin(&image);
    return p;
  }
  // Declared before the painter and so destroyed after it: a paint device must outlive its
  // painter.
  QImage image;
  QPainter painter;
};

TEST(QtCanvas, UserScaleMapsOntoTheDeviceEitherWayUp) {
  ImageCanvas img;
  QtCanvas canvas(img.painter, QRectF(0, 0, 100, 100));
  canvas.SetScale(0, 0, 1000, 1000);
  // Ten units make a pixel here, so the box covers pixels 10 to 30 each way: (20, 20) lies inside
  // it and (50, 50) outside.
  canvas.FillBox(100, 100, 300, 300, Rgb{255, 0, 0});
  EXPECT_EQ(img.At(20, 20), qRgb(255, 0, 0));
  EXPECT_EQ(img.At(50, 50), qRgb(255, 255, 255));
  // y upward, as maps draw: the bottom-left quarter.
  canvas.SetScale(0, 1000, 1000, -1000);
  // The top edge is now 1000 and the bottom 0, so y from 0 to 500 falls on pixel rows 50 to 100
  // and (10, 90) is inside.
  canvas.FillBox(0, 0, 500, 500, Rgb{0, 0, 255});
  EXPECT_EQ(img.At(10, 90), qRgb(0, 0, 255));
  EXPECT_EQ(img.At(70, 20), qRgb(255, 255, 255));
}

// With a black pen, not-XOR inverts the pixels under the line, so a second identical line inverts
// them back.
TEST(QtCanvas, NotXorDrawnTwiceLeavesThePictureAsItWas) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The line crosses from this colour into white at (50, 50), so both backgrounds must be
  // restored.
  painter.fillRect(0, 0, 100, 50, QColor(10, 200, 30));
  painter.end();
  const QImage before = image.copy();
  auto differing = [&] {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) n += image.pixel(x, y) != before.pixel(x, y);
    return n;
  };
  auto drawLine = [&] {
    QPainter p(&image);
    QtCanvas canvas(p, QRectF(0, 0, 100, 100));
    canvas.SetScale(0, 0, 100, 100);
    canvas.SetDrawMode(DrawMode::NotXor);
    canvas.SetPen(kRgbBlack, 3);
    canvas.Line(0, 25, 100, 75);
  };
  drawLine();
  EXPECT_GT(differing(), 100);
  drawLine();
  EXPECT_EQ(differing(), 0);
}

TEST(QtCanvas, TextMetricsAreInUserUnits) {
  ImageCanvas img;
  QtCanvas canvas(img.painter, QRectF(0, 0, 100, 100));
  FontSpec font;
  font.name = "Arial";
  font.size = 10;
  canvas.SetFont(font);
  canvas.SetScale(0, 0, 100, 100);
  double w = canvas.TextWidth("0000");
  double h = canvas.TextHeight();
  EXPECT_GT(w, 0);
  // The same 100 pixels now span 200 by 400 units, so a pixel is 2 units wide and 4 high. The font
  // set earlier stays in force.
  canvas.SetScale(0, 0, 200, 400);
  EXPECT_NEAR(canvas.TextWidth("0000"), 2 * w, 1e-9);
  EXPECT_NEAR(canvas.TextHeight(), 4 * h, 1e-9);
}

TEST(QtCanvas, TheProgramsFontNamesMapToTheLiberationFonts) {
  EXPECT_EQ(QtFontFamily("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(QtFontFamily("Courier New"), "Liberation Mono");
  EXPECT_EQ(QtFontFamily("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(QtFontFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(QtFontFamily("DejaVu Sans"), "DejaVu Sans");
}

TEST(QtCanvas, ShapesAndTextThatCannotReachTheDeviceAreLeftOutAndThoseAtItsEdgeAreDrawn) {
  FontSpec font;
  font.name = "Arial";
  font.size = 10;
  // Counts the pixels that are no longer white after one text or circle on a fresh image; 0 means
  // nothing was drawn.
  auto drawn = [&](double x, double y, bool text = true) {
    ImageCanvas img;
    QtCanvas canvas(img.painter, QRectF(0, 0, 100, 100));
    canvas.SetScale(0, 0, 100, 100);
    canvas.SetFont(font);
    canvas.SetPen(kRgbBlack, 3);
    if (text)
      canvas.Text(x, y, "WWWW");
    else
      canvas.Circle(x, y, 10);
    img.painter.end();
    int n = 0;
    for (int py = 0; py < 100; ++py)
      for (int px = 0; px < 100; ++px) n += img.image.pixel(px, py) != qRgb(255, 255, 255);
    // Begun again because the ImageCanvas destructor ends the painter.
    img.painter.begin(&img.image);
    return n;
  };
  EXPECT_GT(drawn(40, 40), 0);
  // Starting left of or above the device, the text still reaches into it.
  EXPECT_GT(drawn(-20, 40), 0);
  EXPECT_GT(drawn(40, -5), 0);
  for (auto [x, y] : {std::pair{101.0, 40.0}, {40.0, 101.0}, {-500.0, 40.0}, {40.0, -200.0}}) EXPECT_EQ(drawn(x, y), 0);
  // A circle whose outline just reaches the device is drawn; one beyond its pen is not.
  EXPECT_GT(drawn(-10.5, 50, false), 0);
  // The circle's top is at 110.5 - 10 = 100.5, just off the device, but half of the 3-wide pen
  // brings it to 99.
  EXPECT_GT(drawn(50, 110.5, false), 0);
  EXPECT_EQ(drawn(-20, 50, false), 0);
  EXPECT_EQ(drawn(50, 130, false), 0);
}

// A polyline gives the very pixels of its lines drawn one at a time, for every pen: random walks
// (steps of a few pixels as streets have, and long ones), vertices far off the device, an
// upward scale, pens of width 1 and 3, dotted, and not-XOR.
TEST(QtCanvas, APolylineDrawsWhatItsLinesDraw) {
  // The fixed seed repeats the same walks on each run, so a failing walk number can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(-6, 6), far(-3000, 3000);
  struct Pen {
    double width;
    PenStyle style;
    DrawMode mode;
  };
  const Pen pens[] = {{1, PenStyle::Solid, DrawMode::Copy},
                      {3, PenStyle::Solid, DrawMode::Copy},
                      {1, PenStyle::DashDot, DrawMode::Copy},
                      {1, PenStyle::Solid, DrawMode::NotXor}};
  for (const Pen& pen : pens) {
    for (int walk = 0; walk < 40; ++walk) {
      std::vector<float> xs{50.5F}, ys{-40.25F};
      for (int i = 0; i < 200; ++i) {
        // Every fourth walk jumps far off at steps 0, 23, 46 and so on up to 184.
        const bool jump = walk % 4 == 0 && i % 23 == 0;
        xs.push_back(jump ? far(random) : xs.back() + step(random));
        ys.push_back(jump ? far(random) : ys.back() + step(random));
      }
      QImage one(160, 120, QImage::Format_RGB32), each(160, 120, QImage::Format_RGB32);
      for (QImage* image : {&one, &each}) {
        image->fill(QColor(230, 240, 250));
        QPainter painter(image);
        QtCanvas canvas(painter, QRectF(0, 0, 160, 120));
        canvas.SetScale(0, 0, 160, -120);
        // Under not-XOR a pixel painted twice differs from one painted once, so this mode also
        // shows how often the pixels at the vertices are painted.
        canvas.SetDrawMode(pen.mode);
        canvas.SetPen(Rgb{200, 30, 0}, pen.width, pen.style);
        if (image == &one) {
          canvas.Polyline(xs.data(), ys.data(), xs.size());
        } else {
          for (size_t i = 1; i < xs.size(); ++i) canvas.Line(xs[i - 1], ys[i - 1], xs[i], ys[i]);
        }
      }
      ASSERT_EQ(one, each) << "walk " << walk << ", pen width " << pen.width;
    }
  }
}

}  // namespace
}  // namespace tavri
