// A Canvas for tests: logs every call with the state it drew in, and measures text with a
// fixed-pitch fake (each character half an em wide, lines 1.2 em high, as the sheet's
// FixedPitchMeasure), so that
// layouts are the same on every machine.
#pragma once

#include <string>
#include <vector>

#include "base/canvas.h"

namespace tavri {

enum class CanvasOp {
  Scale,
  Pen,
  Fill,
  Mode,
  Font,
  TextColour,
  Line,
  Box,
  FillBox,
  Circle,
  Text,
  Clip,
  ClearClip,
  NewPage,
  Picture
};

struct CanvasCall {
  CanvasOp op = CanvasOp::Line;
  int page = 1;              // from 1; NewPage() starts the next
  std::vector<double> args;  // the call's numbers, in its order
  std::string text;          // Text(); Picture(): the picture's bytes
  Rgb colour;                // the colour given, or for Text() the text colour
  double penWidth = 1;       // the pen's width at the call
  Rgb fillColour;            // the fill colour at the call
  FontSpec font;             // the font current at the call
  PenStyle penStyle = PenStyle::Solid;
  FillStyle fillStyle = FillStyle::Transparent;
  DrawMode mode = DrawMode::Copy;
  // The scale in effect and the device's size, to place the call on the device.
  double scaleLeft = 0;
  double scaleTop = 0;
  double scaleWidth = 1;
  double scaleHeight = 1;
  double deviceWidth = 1;
  double deviceHeight = 1;
  double DeviceX(double x) const { return (x - scaleLeft) * deviceWidth / scaleWidth; }
  double DeviceY(double y) const { return (y - scaleTop) * deviceHeight / scaleHeight; }
};

class RecordingCanvas : public Canvas {
 public:
  // The device: its size in device units and how many of them make a point (twips by default,
  // a Letter page).
  explicit RecordingCanvas(double deviceWidth = 12240, double deviceHeight = 15840, double unitsPerPoint = 20);

  void SetScale(double left, double top, double width, double height) override;
  void SetPen(Rgb colour, double width = 1, PenStyle style = PenStyle::Solid) override;
  void SetFill(FillStyle style, Rgb colour = kRgbBlack) override;
  void SetDrawMode(DrawMode mode) override;
  void SetFont(const FontSpec& font) override;
  void SetTextColour(Rgb colour) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Box(double x1, double y1, double x2, double y2) override;
  void FillBox(double x1, double y1, double x2, double y2, Rgb colour) override;
  void Circle(double cx, double cy, double radius) override;
  void Text(double x, double y, const std::string& text) override;
  double TextWidth(const std::string& text) override;
  double TextHeight() override;
  void Picture(double x1, double y1, double x2, double y2, const SheetPicture& picture) override;
  void SetClip(double x1, double y1, double x2, double y2) override;
  void ClearClip() override;
  void NewPage() override;

  std::vector<CanvasCall> calls;

  int pageCount() const { return page_; }
  // The calls of one kind, on one page (0: every page).
  std::vector<CanvasCall> Calls(CanvasOp op, int page = 0) const;
  // The texts drawn, in drawing order.
  std::vector<std::string> Texts(int page = 0) const;
  // The first Text() call drawing exactly this text on the page (0: any), or nullptr.
  const CanvasCall* FindText(const std::string& text, int page = 0) const;
  // User units to device units, on the current scale.
  double DeviceX(double x) const { return (x - left_) * deviceWidth_ / width_; }
  double DeviceY(double y) const { return (y - top_) * deviceHeight_ / height_; }

 private:
  CanvasCall& Log(CanvasOp op, std::vector<double> args);
  double UserPerDeviceX() const { return width_ / deviceWidth_; }
  double UserPerDeviceY() const { return height_ / deviceHeight_; }

  double deviceWidth_;
  double deviceHeight_;
  double unitsPerPoint_;
  double left_ = 0;
  double top_ = 0;
  double width_;
  double height_;
  Rgb pen_;
  Rgb textColour_;
  Rgb fillColour_;
  double penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  FillStyle fillStyle_ = FillStyle::Transparent;
  DrawMode mode_ = DrawMode::Copy;
  FontSpec font_;
  int page_ = 1;
};

}  // namespace tavri
