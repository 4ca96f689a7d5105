/*
 * Keeps the current drawing state and copies it into a CanvasCall for each drawing or state call,
 * so a test can examine any call without replaying those before it. Everything goes through Log,
 * and callers then adjust the entry it returns. The measuring methods log nothing.
 */
#include "support/recording_canvas.h"

#include <cmath>

namespace tavri {

namespace {
// Counts the bytes that do not continue a UTF-8 character, so a two-byte "é" counts once.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

RecordingCanvas::RecordingCanvas(double deviceWidth, double deviceHeight, double unitsPerPoint)
    : deviceWidth_(deviceWidth),
      deviceHeight_(deviceHeight),
      unitsPerPoint_(unitsPerPoint),
      width_(deviceWidth),
      height_(deviceHeight) {}

// The reference points into calls and holds only until the next entry is added. The colour starts
// as the pen's; callers that were given another overwrite it.
CanvasCall& RecordingCanvas::Log(CanvasOp op, std::vector<double> args) {
  CanvasCall c;
  c.op = op;
  c.page = page_;
  c.args = std::move(args);
  c.font = font_;
  c.penStyle = penStyle_;
  c.fillStyle = fillStyle_;
  c.mode = mode_;
  c.colour = pen_;
  c.penWidth = penWidth_;
  c.fillColour = fillColour_;
  c.scaleLeft = left_;
  c.scaleTop = top_;
  c.scaleWidth = width_;
  c.scaleHeight = height_;
  c.deviceWidth = deviceWidth_;
  c.deviceHeight = deviceHeight_;
  calls.push_back(std::move(c));
  return calls.back();
}

void RecordingCanvas::SetScale(double left, double top, double width, double height) {
  // Logged before the change, so the entry carries the old scale and its args the new one. The
  // other setters store first and log the new state.
  Log(CanvasOp::Scale, {left, top, width, height});
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void RecordingCanvas::SetPen(Rgb colour, double width, PenStyle style) {
  pen_ = colour;
  penWidth_ = width;
  penStyle_ = style;
  Log(CanvasOp::Pen, {width});
}

void RecordingCanvas::SetFill(FillStyle style, Rgb colour) {
  fillStyle_ = style;
  fillColour_ = colour;
  Log(CanvasOp::Fill, {}).colour = colour;
}

void RecordingCanvas::SetDrawMode(DrawMode mode) {
  mode_ = mode;
  Log(CanvasOp::Mode, {});
}

void RecordingCanvas::SetFont(const FontSpec& font) {
  font_ = font;
  Log(CanvasOp::Font, {});
}

void RecordingCanvas::SetTextColour(Rgb colour) {
  textColour_ = colour;
  Log(CanvasOp::TextColour, {}).colour = colour;
}

void RecordingCanvas::Line(double x1, double y1, double x2, double y2) { Log(CanvasOp::Line, {x1, y1, x2, y2}); }
void RecordingCanvas::Box(double x1, double y1, double x2, double y2) { Log(CanvasOp::Box, {x1, y1, x2, y2}); }
void RecordingCanvas::FillBox(double x1, double y1, double x2, double y2, Rgb colour) {
  Log(CanvasOp::FillBox, {x1, y1, x2, y2}).colour = colour;
}
void RecordingCanvas::Circle(double cx, double cy, double radius) { Log(CanvasOp::Circle, {cx, cy, radius}); }

void RecordingCanvas::Text(double x, double y, const std::string& text) {
  CanvasCall& c = Log(CanvasOp::Text, {x, y});
  c.text = text;
  c.colour = textColour_;
}

void RecordingCanvas::Picture(double x1, double y1, double x2, double y2, const SheetPicture& picture) {
  Log(CanvasOp::Picture, {x1, y1, x2, y2}).text = picture.bytes;
}

// In user units: four characters at size 10 on the default device are 4 * 0.5 * 10 * 20 = 400
// wide, or 200 once the scale's width is halved to 6120. The absolute value keeps widths positive
// on a reversed axis.
double RecordingCanvas::TextWidth(const std::string& text) {
  return static_cast<double>(CodePoints(text)) * 0.5 * font_.size * unitsPerPoint_ * std::fabs(UserPerDeviceX());
}

double RecordingCanvas::TextHeight() { return 1.2 * font_.size * unitsPerPoint_ * std::fabs(UserPerDeviceY()); }

// The clip is only logged; later calls are recorded even where they fall outside it.
void RecordingCanvas::SetClip(double x1, double y1, double x2, double y2) { Log(CanvasOp::Clip, {x1, y1, x2, y2}); }
void RecordingCanvas::ClearClip() { Log(CanvasOp::ClearClip, {}); }

void RecordingCanvas::NewPage() {
  // Logged first, so the entry belongs to the page it ends.
  Log(CanvasOp::NewPage, {});
  ++page_;
}

std::vector<CanvasCall> RecordingCanvas::Calls(CanvasOp op, int page) const {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : calls)
    if (c.op == op && (page == 0 || c.page == page)) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingCanvas::Texts(int page) const {
  std::vector<std::string> out;
  for (const CanvasCall& c : calls)
    if (c.op == CanvasOp::Text && (page == 0 || c.page == page)) out.push_back(c.text);
  return out;
}

// The pointer is into calls, so drawing anything more may invalidate it.
const CanvasCall* RecordingCanvas::FindText(const std::string& text, int page) const {
  for (const CanvasCall& c : calls)
    if (c.op == CanvasOp::Text && c.text == text && (page == 0 || c.page == page)) return &c;
  return nullptr;
}

}  // namespace tavri
