/*
 * Builds small planar models for the map tests and reads back what a redraw left on a recording
 * canvas. A test first builds a model from points, may append barriers, lets the map code draw,
 * and then measures calls with DeviceCover or turns the recording into text with Shown. Two
 * pictures are the same when their texts are equal. LogStore stands in for saved pixels by copying
 * the call list and putting it back.
 */
#include "map_test_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "session/session.h"

namespace tavri {

// Grows the rectangle to take in o. Start from an inverted one, such as 1e9, 1e9, -1e9, -1e9: a
// default Px would keep the corner (0, 0) in the result.
void Px::Add(const Px& o) {
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

std::optional<Px> DeviceCover(const CanvasCall& c) {
  const double sx = c.deviceWidth / c.scaleWidth;
  switch (c.op) {
    case CanvasOp::Text: {
      const double x = c.DeviceX(c.args[0]), y = c.DeviceY(c.args[1]);
      return Px{x, y, x + 0.5 * c.font.size * static_cast<double>(c.text.size()), y + 1.2 * c.font.size};
    }
    case CanvasOp::Circle: {
      // The radius is in scale units, so the horizontal scale turns it into pixels; fabs keeps it
      // positive when the scale runs backwards.
      const double x = c.DeviceX(c.args[0]), y = c.DeviceY(c.args[1]), r = std::fabs(c.args[2] * sx);
      return Px{x - r, y - r, x + r, y + r};
    }
    case CanvasOp::Box:
    case CanvasOp::FillBox: {
      // The corners may come in either order, and a scale whose top is the larger value turns them
      // over, so they are sorted after conversion.
      const double xa = c.DeviceX(c.args[0]), xb = c.DeviceX(c.args[2]);
      const double ya = c.DeviceY(c.args[1]), yb = c.DeviceY(c.args[3]);
      return Px{std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
    }
    default: return std::nullopt;
  }
}

void BuildMapModel(Session& s, const std::vector<MapPoint>& facilities, const std::vector<MapPoint>& sectors,
                   std::optional<int> spareRows) {
  SmallModelSpec spec;
  spec.facilities = static_cast<int>(facilities.size());
  spec.sectors = static_cast<int>(sectors.size());
  spec.sisterPairs = 0;
  spec.spareRows = spareRows;
  BuildSmallModel(s, spec);
  // Model records count from 1 and the points from 0, hence f - 1.
  for (size_t f = 1; f <= facilities.size(); ++f) {
    s.model.Facilities[f].X = facilities[f - 1].x;
    s.model.Facilities[f].Y = facilities[f - 1].y;
    s.model.ClosedFlag[f] = false;
  }
  for (size_t k = 1; k <= sectors.size(); ++k) {
    s.model.Sectors[k].X = sectors[k - 1].x;
    s.model.Sectors[k].Y = sectors[k - 1].y;
  }
  s.model.Header.BarrierCount = 0;
}

BarrierRec& AddBarrier(Session& s, int32_t key, float x1, float y1, float x2, float y2) {
  ModelHeader& h = s.model.Header;
  const auto n = static_cast<size_t>(h.BarrierCount) + 1;
  if (s.model.Barriers.size() < n) s.model.Barriers.resize(n);
  h.MaxBarriers = static_cast<int16_t>(std::max<size_t>(static_cast<size_t>(h.MaxBarriers), n));
  h.BarrierCount = static_cast<int16_t>(n);
  BarrierRec& b = s.model.Barriers[n];
  // The slot may hold a barrier from before BarrierCount was last set to 0, so it is emptied
  // before the new values go in.
  b = BarrierRec{};
  b.BarrierKey = key;
  b.X1 = x1;
  b.Y1 = y1;
  b.X2 = x2;
  b.Y2 = y2;
  return b;
}

namespace {

size_t LastClearing(const std::vector<CanvasCall>& calls) {
  size_t from = 0;
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].op == CanvasOp::FillBox && calls[i].colour == kRgbWhite) from = i;
  return from;
}

}  // namespace

void LogStore::Take() {
  kept_ = canvas_.calls;
  taken_ = true;
}

bool LogStore::Put() {
  // The flag, not an empty list, tells that nothing was taken: an empty recording can be kept and
  // put back.
  if (!taken_) return false;
  canvas_.calls = kept_;
  ++puts;
  return true;
}

std::string Shown(const std::vector<CanvasCall>& calls, bool drawingOnly) {
  std::string out;
  auto colour = [](Rgb k) { return " " + std::to_string(k.r) + "," + std::to_string(k.g) + "," + std::to_string(k.b); };
  // The clearing itself fills the whole picture whatever scale it was given in.
  for (size_t i = LastClearing(calls) + 1; i < calls.size(); ++i) {
    const CanvasCall& c = calls[i];
    const bool pen = c.op == CanvasOp::Line || c.op == CanvasOp::Box || c.op == CanvasOp::Circle;
    const bool filled = c.op == CanvasOp::Box || c.op == CanvasOp::Circle;
    const bool text = c.op == CanvasOp::Text;
    // State calls are left out here, yet their effect still shows, because each drawing call
    // carries the state it drew in.
    if (drawingOnly && !pen && !text && c.op != CanvasOp::FillBox) continue;
    out += std::to_string(static_cast<int>(c.op)) + " " + c.text;
    for (double a : c.args) out += " " + std::to_string(a);
    // Only the state that decides the call's pixels.
    out += colour(c.colour) + " mode " + std::to_string(static_cast<int>(c.mode));
    if (pen) out += " pen " + std::to_string(c.penWidth) + " " + std::to_string(static_cast<int>(c.penStyle));
    if (filled) out += c.fillStyle == FillStyle::Solid ? " filled" + colour(c.fillColour) : " hollow";
    if (text) out += " font " + c.font.name + std::to_string(c.font.size) + (c.font.bold ? " bold" : "");
    out += " scale " + std::to_string(c.scaleLeft) + " " + std::to_string(c.scaleTop) + " " +
           std::to_string(c.scaleWidth) + " " + std::to_string(c.scaleHeight) + "\n";
  }
  return out;
}

}  // namespace tavri
