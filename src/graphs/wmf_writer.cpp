/*
 * Records a chart's drawing calls as the 16-bit words of a Windows metafile and saves them with a
 * placeable header. DrawChart drives a WmfPainter, whose methods append to words_ through Record;
 * pens, brushes and fonts pass through UseObject, which mirrors the object table a player will
 * build. SetFont only notes its values and Text creates the font, because the angle belongs to it.
 * Bytes adds the headers last, when the sizes, the object count and the largest record are known.
 */
#include "graphs/wmf_writer.h"

#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "base/paths.h"
#include "base/records.h"

namespace tavri {
namespace {

// Record function numbers of the metafile format.
constexpr uint16_t kSetWindowOrg = 0x020B;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kSetBkMode = 0x0102;
constexpr uint16_t kSetTextAlign = 0x012E;
constexpr uint16_t kSetTextColor = 0x0209;
constexpr uint16_t kSelectObject = 0x012D;
constexpr uint16_t kDeleteObject = 0x01F0;
constexpr uint16_t kCreatePen = 0x02FA;
constexpr uint16_t kCreateBrush = 0x02FC;
constexpr uint16_t kCreateFont = 0x02FB;
constexpr uint16_t kPolygon = 0x0324;
constexpr uint16_t kPolyline = 0x0325;
constexpr uint16_t kTextOut = 0x0521;

constexpr uint16_t kPenSolid = 0;
constexpr uint16_t kPenNull = 5;
constexpr uint16_t kBrushSolid = 0;
constexpr uint16_t kBrushNull = 1;

// Rounds to a signed 16-bit word: 40000 is held at 32767 and -1 becomes 0xFFFF. A NaN passes
// through the clamp and ends as 0.
uint16_t S16(double v) {
  const double r = std::round(std::clamp(v, -32768.0, 32767.0));
  return static_cast<uint16_t>(static_cast<int16_t>(std::isfinite(r) ? r : 0));
}

// Red takes the lowest byte, so red 255, green 128, blue 0 gives 0x000080FF.
uint32_t ColorRef(Rgb c) {
  return static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16);
}

// The low word goes first: 0x00020001 is stored as 0x0001, 0x0002.
void Put32(std::vector<uint16_t>& w, uint32_t v) {
  w.push_back(static_cast<uint16_t>(v & 0xFFFF));
  w.push_back(static_cast<uint16_t>(v >> 16));
}

// Bytes packed two to a word, low byte first, padded with a zero.
void PutBytes(std::vector<uint16_t>& w, const std::string& bytes) {
  // "ABC" becomes 0x4241, 0x0043. The cast to uint8_t keeps characters above 127 from spreading
  // their sign into the high byte.
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const uint16_t lo = static_cast<uint8_t>(bytes[i]);
    const uint16_t hi = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : 0;
    w.push_back(static_cast<uint16_t>(lo | (hi << 8)));
  }
}

constexpr const char* kFontFace = "Arial";

}  // namespace

WmfPainter::WmfPainter(int width, int height, WmfTextMeasure measure)
    : width_(std::clamp(width, 1, 32767)), height_(std::clamp(height, 1, 32767)), measure_(std::move(measure)) {
  Record(kSetWindowOrg, {0, 0});
  // Metafile parameters run in the reverse order of the drawing call's arguments, so height comes
  // before width here and y before x in Text.
  Record(kSetWindowExt, {static_cast<uint16_t>(height_), static_cast<uint16_t>(width_)});
  Record(kSetBkMode, {1});     // transparent text background
  Record(kSetTextAlign, {0});  // the reference point is the text's top-left corner
}

void WmfPainter::Record(uint16_t function, const std::vector<uint16_t>& params) {
  // The size is in words and counts its own two and the function number, so a record with two
  // parameters has size 5.
  const uint32_t size = static_cast<uint32_t>(3 + params.size());
  Put32(words_, size);
  words_.push_back(function);
  words_.insert(words_.end(), params.begin(), params.end());
  maxRecord_ = std::max(maxRecord_, size);
}

// Makes an object current for its kind, writing nothing when the same one is selected already.
// Records refer to objects by slot number alone, so slots_ must follow the player's numbering
// exactly.
void WmfPainter::UseObject(Kind kind, uint16_t function, const std::vector<uint16_t>& params) {
  if (selected_[kind] >= 0 && current_[kind] == params) return;
  // A new object takes the lowest free slot of the object table.
  size_t slot = 0;
  while (slot < slots_.size() && slots_[slot]) ++slot;
  if (slot == slots_.size()) slots_.push_back(false);
  slots_[slot] = true;
  Record(function, params);
  Record(kSelectObject, {static_cast<uint16_t>(slot)});
  // The old object is deleted only after the new one is selected, since a selected object must not
  // be deleted. With a pen in slot 0, its successor takes slot 1, and slot 0 is then free for the
  // next object.
  if (selected_[kind] >= 0) {
    Record(kDeleteObject, {static_cast<uint16_t>(selected_[kind])});
    slots_[static_cast<size_t>(selected_[kind])] = false;
  }
  selected_[kind] = static_cast<int>(slot);
  current_[kind] = params;
}

void WmfPainter::SetPen(Rgb colour, double width) {
  // A width of 0 or less selects the null pen, which draws no outline. The 0 after the width is
  // the second half of a point whose y the pen does not use.
  std::vector<uint16_t> p{width > 0 ? kPenSolid : kPenNull, S16(std::max(width, 0.0)), 0};
  Put32(p, ColorRef(colour));
  UseObject(kPen, kCreatePen, p);
}

void WmfPainter::SetBrush(bool filled, Rgb colour) {
  std::vector<uint16_t> p{filled ? kBrushSolid : kBrushNull};
  // Hollow brushes all carry colour 0, so asking for one after another in different colours writes
  // no new object.
  Put32(p, filled ? ColorRef(colour) : 0);
  p.push_back(0);
  UseObject(kBrush, kCreateBrush, p);
}

void WmfPainter::Points(uint16_t function, const std::vector<ChartPoint>& points) {
  if (points.size() < 2) return;
  // A record's point count is 16-bit; a longer figure goes in pieces that share their ends.
  const size_t chunk = 8000;
  // For 10000 points the pieces are 0 to 8000 and 8000 to 9999; the shared point keeps the line
  // unbroken. The loop condition prevents a last piece of one point.
  for (size_t start = 0; start + 1 < points.size(); start += chunk) {
    const size_t end = std::min(points.size(), start + chunk + 1);
    std::vector<uint16_t> p{static_cast<uint16_t>(end - start)};
    for (size_t i = start; i < end; ++i) {
      p.push_back(S16(points[i].x));
      p.push_back(S16(points[i].y));
    }
    Record(function, p);
    if (function == kPolygon) break;
  }
}

void WmfPainter::Polygon(const std::vector<ChartPoint>& points) {
  if (points.size() > 8000) {
    std::vector<ChartPoint> fewer;
    // A polygon cannot be split without changing its shape, so it is thinned to fit one piece:
    // 20000 points give a step of 3 and keep 6667.
    const size_t step = points.size() / 8000 + 1;
    for (size_t i = 0; i < points.size(); i += step) fewer.push_back(points[i]);
    Points(kPolygon, fewer);
    return;
  }
  Points(kPolygon, points);
}

void WmfPainter::Polyline(const std::vector<ChartPoint>& points) { Points(kPolyline, points); }

void WmfPainter::SetFont(double points, bool bold) {
  fontPoints_ = points;
  fontBold_ = bold;
  fontMade_ = false;
}

void WmfPainter::Text(double x, double y, const std::string& text, Rgb colour, double angle) {
  if (text.empty()) return;
  if (!fontMade_ || fontAngle_ != angle) {
    const double escapement = std::round(angle * 10);
    // The negative height asks for the size of the characters rather than of the whole cell. Both
    // angles are in tenths of a degree, so 90 degrees is 900.
    std::vector<uint16_t> p{S16(-fontPoints_ * UnitsPerPoint()), 0, S16(escapement), S16(escapement),
                            static_cast<uint16_t>(fontBold_ ? 700 : 400)};
    // Italic, underline, strike-out, character set; precisions, quality, pitch and family.
    p.push_back(0);                                       // not italic, not underlined
    p.push_back(0);                                       // not struck out, ANSI characters
    p.push_back(static_cast<uint16_t>(0 | (0x10 << 8)));  // the clip precision that lets text turn
    p.push_back(0);                                       // default quality, pitch and family
    std::string face(kFontFace);
    // The face name fills a fixed 32 bytes, the rest being zeros.
    face.resize(32, '\0');
    PutBytes(p, face);
    UseObject(kFont, kCreateFont, p);
    fontMade_ = true;
    fontAngle_ = angle;
  }
  if (ColorRef(colour) != textColour_) {
    std::vector<uint16_t> p;
    Put32(p, ColorRef(colour));
    Record(kSetTextColor, p);
    textColour_ = ColorRef(colour);
  }
  // Encoded before it is counted, because the record holds the number of bytes. The cut at 32000
  // keeps that number within a signed 16-bit word.
  const std::string bytes = EncodeCp1252(text).substr(0, 32000);
  std::vector<uint16_t> p{static_cast<uint16_t>(bytes.size())};
  PutBytes(p, bytes);
  p.push_back(S16(y));
  p.push_back(S16(x));
  Record(kTextOut, p);
}

double WmfPainter::TextWidth(const std::string& text) {
  if (measure_.width) return measure_.width(text, fontPoints_, fontBold_);
  // An estimate for when no measuring function is given: 10 bytes at 10 points count as 55 points
  // wide.
  return static_cast<double>(text.size()) * fontPoints_ * UnitsPerPoint() * 0.55;
}

double WmfPainter::TextHeight() {
  if (measure_.height) return measure_.height(fontPoints_, fontBold_);
  return fontPoints_ * UnitsPerPoint() * 1.2;
}

std::vector<uint8_t> WmfPainter::Bytes() const {
  // Works on a copy, so the end record does not enter words_ and the painter can still draw
  // afterwards.
  std::vector<uint16_t> body = words_;
  Put32(body, 3);  // the end record
  body.push_back(0);
  std::vector<uint16_t> head;
  // The placeable header: key, handle, bounding box, units per inch, reserved, checksum.
  Put32(head, kWmfPlaceableKey);
  head.push_back(0);
  for (int v : {0, 0, width_, height_}) head.push_back(static_cast<uint16_t>(v));
  head.push_back(kWmfUnitsPerInch);
  Put32(head, 0);
  uint16_t checksum = 0;
  // Covers the ten words pushed so far, so it must run before the metafile header is added to the
  // same vector.
  for (uint16_t w : head) checksum ^= w;
  head.push_back(checksum);
  // The metafile header: in memory, 9 words, version 3.0, size in words, objects, largest record.
  head.push_back(1);
  head.push_back(9);
  head.push_back(0x0300);
  // Counts the 9 words of this header and the records, but not the placeable header.
  Put32(head, static_cast<uint32_t>(9 + body.size()));
  head.push_back(static_cast<uint16_t>(std::max<size_t>(slots_.size(), 1)));
  // The end record is added without Record, so its size of 3 is allowed for here.
  Put32(head, std::max<uint32_t>(maxRecord_, 3));
  head.push_back(0);
  std::vector<uint8_t> bytes;
  bytes.reserve((head.size() + body.size()) * 2);
  for (const auto* part : {&head, &body}) {
    // Written low byte first by hand, so the result does not depend on the machine's byte order.
    for (uint16_t w : *part) {
      bytes.push_back(static_cast<uint8_t>(w & 0xFF));
      bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
  }
  return bytes;
}

std::vector<uint8_t> ChartMetafile(const ChartArea& chart, int width, int height, const WmfTextMeasure& measure) {
  WmfPainter painter(width, height, measure);
  DrawChart(chart, painter, width, height);
  return painter.Bytes();
}

void WriteChartMetafile(const std::string& path, const ChartArea& chart, int width, int height,
                        const WmfTextMeasure& measure) {
  // The whole metafile is built in memory before saving starts, so a failure while drawing leaves
  // an existing file alone.
  const std::vector<uint8_t> bytes = ChartMetafile(chart, width, height, measure);
  SaveFileAtomic(path, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); });
}

}  // namespace tavri
