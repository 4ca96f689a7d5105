/*
 * Lays out a map's legend, draws and measures it, and moves the view so that the drawn content
 * stays clear of it. DrawLegend and LegendRect place everything through the same LegendFrame, so a
 * change to the layout in one has to be made in the other. MakeRoomForLegend runs before the
 * drawing: it measures legend and content at the current scale, asks ViewBesideLegend for a view,
 * and keeps the old and new views in the map state's LegendRoom for the next call.
 */
#include "maps/map_legend.h"

#include <algorithm>
#include <cmath>

#include "base/codec.h"
#include "maps/display_model.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"

namespace tavri {

namespace {

constexpr Rgb kBlack{0, 0, 0};

// The legend's frame of reference on the picture: its corner, one line (a 36th of the height),
// and the signs that turn "right" and "down" into map units.
struct LegendFrame {
  double left, top, line, right, down;
  // On a scale from top 40 to bottom 4 the height is -36, so line is 1 and down is -1: going down
  // the picture lowers y.
  explicit LegendFrame(const MapPicture& pic)
      : left(pic.ScaleLeft()),
        top(pic.ScaleTop()),
        line(std::fabs(pic.ScaleHeight()) / 36),
        right(pic.ScaleWidth() < 0 ? -1 : 1),
        down(pic.ScaleHeight() < 0 ? -1 : 1) {}
  double X(double across) const { return left + right * across; }
  // With firstRow 1.5 and rowStep 0.6, row 2 is centred 2.7 lines below the top.
  double RowY(const MapLegend& legend, size_t k) const {
    return top + down * line * (legend.firstRow + legend.rowStep * static_cast<double>(k));
  }
};

// Exact comparison of floats works because the drawn edges were copied unchanged; any difference
// means something else has set the view.
bool SameEdges(const MapView& a, const MapView& b) {
  return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right;
}

void PutEdges(const MapView& from, MapView& to) {
  to.Top = from.Top;
  to.Bottom = from.Bottom;
  to.Left = from.Left;
  to.Right = from.Right;
}

// One placement of the content inside the part of the picture right of x0 and below y0, all in
// shares of the picture: its zoom (1 = as it is) and where its box's corner goes.
struct Placement {
  double zoom = 0;
  double x = 0;
  double y = 0;
  double moved = 0;
};

}  // namespace

MapLegend ThematicLegend(const ThematicInputs& thematic, double firstRow) {
  MapLegend legend;
  legend.title = Trim(thematic.FieldCaption);
  legend.firstRow = firstRow;
  legend.rowStep = 0.6;
  // Five classes share four limits: rows 0 to 3 are above their own limit, and row 4 is at or
  // below the last one, Limits[3].
  for (size_t k = 0; k <= 4; ++k)
    legend.rows.push_back(
        {thematic.ClassColours[k], kBlack, k < 4 ? "   > " + thematic.Limits[k] : "  <= " + thematic.Limits[3]});
  return legend;
}

void DrawLegend(MapPicture& pic, const MapLegend& legend, double r) {
  const LegendFrame f(pic);
  const double th = pic.TextHeight("123");
  pic.SetForeColor(kBlack);
  pic.CurrentX = f.X(f.line / 5);
  pic.CurrentY = f.top + f.down * 0.2 * f.line;
  pic.Print(legend.title);
  pic.SetFillStyle(FillStyle::Solid);
  for (size_t k = 0; k < legend.rows.size(); ++k) {
    const LegendRow& row = legend.rows[k];
    const double cx = f.X(f.line);
    const double cy = f.RowY(legend, k);
    pic.SetFillColor(row.fill);
    pic.Circle(cx, cy, r, row.outline);
    pic.CurrentX = cx + 1.1 * r;
    pic.CurrentY = cy - th / 2;
    pic.SetForeColor(kBlack);
    pic.Print(row.text);
  }
}

MapRect LegendRect(MapPicture& pic, const MapLegend& legend, double r) {
  const LegendFrame f(pic);
  const double th = std::fabs(pic.TextHeight("123"));
  double across = f.line / 5 + std::fabs(pic.TextWidth(legend.title));
  double below = 0.2 * f.line + th;
  for (size_t k = 0; k < legend.rows.size(); ++k) {
    across = std::max(across, f.line + std::max(r, 1.1 * r + std::fabs(pic.TextWidth(legend.rows[k].text))));
    below = std::max(below, std::fabs(f.RowY(legend, k) - f.top) + std::max(r, th / 2));
  }
  // Room between the legend and what comes next to it, as the title keeps from the edge.
  across += f.line / 5;
  below += f.line / 5;
  const double x2 = f.X(across);
  const double y2 = f.top + f.down * below;
  return {std::min(f.left, x2), std::max(f.left, x2), std::min(f.top, y2), std::max(f.top, y2)};
}

std::optional<MapView> ViewBesideLegend(const MapView& view, const MapRect& legend, const MapContent& content) {
  const double W = view.ScaleWidth();
  const double H = view.ScaleHeight();
  const ModelBounds& p = content.points;
  // Bounds with a minimum above the maximum hold no points, and a zero width or height would break
  // the divisions below.
  if (W == 0 || H == 0 || !std::isfinite(W) || !std::isfinite(H) || p.MinX > p.MaxX || p.MinY > p.MaxY)
    return std::nullopt;
  // Shares of the picture from its upper-left corner.
  const auto fx = [&](double x) { return (x - view.Left) / W; };
  const auto fy = [&](double y) { return (y - view.Top) / H; };
  const double lw = std::clamp(std::max(fx(legend.MinX), fx(legend.MaxX)), 0.0, 1.0);
  const double lh = std::clamp(std::max(fy(legend.MinY), fy(legend.MaxY)), 0.0, 1.0);
  const double px0 = std::min(fx(p.MinX), fx(p.MaxX));
  const double px1 = std::max(fx(p.MinX), fx(p.MaxX));
  const double py0 = std::min(fy(p.MinY), fy(p.MaxY));
  const double py1 = std::max(fy(p.MinY), fy(p.MaxY));
  // A view zoomed into part of the content is the person's choice: left as it is.
  constexpr double kEdge = 1e-9;
  if (px0 < -kEdge || py0 < -kEdge || px1 > 1 + kEdge || py1 > 1 + kEdge) return std::nullopt;
  // Symbols and labels keep their size on the picture when the view zooms out, so these margins
  // stay fixed while only the points' extent shrinks.
  const double mL = content.left / std::fabs(W);
  const double mR = content.right / std::fabs(W);
  const double mT = content.up / std::fabs(H);
  const double mB = content.down / std::fabs(H);
  const double boxX = px0 - mL;
  const double boxY = py0 - mT;
  if (!(boxX < lw && boxY < lh)) return std::nullopt;  // clear of it already
  const double ex = px1 - px0;
  const double ey = py1 - py0;

  // Example across: points 0.9 wide, margins 0.05 each side and x0 0.25 leave room for 0.65, so
  // zoom is 0.65 / 0.9, about 0.72, and the box fills 0.25 to 1.
  const auto place = [&](double x0, double y0) -> std::optional<Placement> {
    const double roomX = 1 - x0 - mL - mR;
    const double roomY = 1 - y0 - mT - mB;
    if (!(roomX > 0) || !(roomY > 0)) return std::nullopt;
    Placement at;
    at.zoom = 1;
    // Zoom starts at 1 and can only fall, so content is never enlarged; a zero extent, as with a
    // single point, sets no limit.
    if (ex > 0) at.zoom = std::min(at.zoom, roomX / ex);
    if (ey > 0) at.zoom = std::min(at.zoom, roomY / ey);
    const double lenX = at.zoom * ex + mL + mR;
    const double lenY = at.zoom * ey + mT + mB;
    // Kept about its centre where it can be, moved no further than into the room.
    const double cx = boxX + (ex + mL + mR) / 2;
    const double cy = boxY + (ey + mT + mB) / 2;
    // The inner max keeps the upper bound from falling below x0 through rounding, which std::clamp
    // does not allow.
    at.x = std::clamp(cx - lenX / 2, x0, std::max(x0, 1 - lenX));
    at.y = std::clamp(cy - lenY / 2, y0, std::max(y0, 1 - lenY));
    at.moved = std::fabs(at.x - boxX) + std::fabs(at.y - boxY);
    return at;
  };
  const std::optional<Placement> below = place(0, lh);
  const std::optional<Placement> beside = place(lw, 0);
  const std::optional<Placement>* best = &below;
  // The larger zoom wins; on equal zooms the smaller move does, and a full tie stays below the
  // legend.
  if (!below || (beside && (beside->zoom > below->zoom + 1e-12 ||
                            (std::fabs(beside->zoom - below->zoom) <= 1e-12 && beside->moved < below->moved))))
    best = &beside;
  if (!*best || !((*best)->zoom > 0)) return std::nullopt;
  const Placement& at = **best;
  const double W2 = W / at.zoom;
  const double H2 = H / at.zoom;
  // Solves for the edge that puts the leftmost point at share at.x + mL. With Left 0, W 100, px0
  // 0.1, zoom 0.5, at.x 0.3 and no margin, W2 is 200 and left is 10 - 60 = -50.
  const double left = (view.Left + px0 * W) - (at.x + mL) * W2;
  const double top = (view.Top + py0 * H) - (at.y + mT) * H2;
  MapView out = view;
  out.Left = static_cast<float>(left);
  out.Right = static_cast<float>(left + W2);
  out.Top = static_cast<float>(top);
  out.Bottom = static_cast<float>(top + H2);
  // Edges that differ as doubles can meet once narrowed to float, and such a view would have no
  // extent.
  if (out.Left == out.Right || out.Top == out.Bottom) return std::nullopt;
  return out;
}

void MakeRoomForLegend(MapState& maps, MapPicture& pic, const std::optional<MapLegend>& legend,
                       const std::function<MapContent()>& measure) {
  LegendRoom& room = maps.Legend;
  const auto scale = [&] {
    const MapView& v = maps.View;
    pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
  };
  // Without this step each redraw would start from the already widened view and could zoom out
  // further.
  if (room.active && SameEdges(maps.View, room.drawn)) {
    PutEdges(room.fitted, maps.View);
    maps.MapWidth = room.fittedWidth;
    // The picture must be back at the restored scale before the legend, symbols and content are
    // measured below.
    scale();
  }
  room.active = false;
  if (!legend) return;
  const std::optional<MapView> beside =
      ViewBesideLegend(maps.View, LegendRect(pic, *legend, SymbolSize(pic)), measure());
  if (!beside) return;
  room.active = true;
  // The unfitted view is saved before it is overwritten, since the next call restores from it.
  room.fitted = maps.View;
  room.fittedWidth = maps.MapWidth;
  room.drawn = *beside;
  // The ratio is 1 / zoom, so a zoom of 0.8 makes MapWidth 1.25 times as large.
  const double widen = beside->ScaleWidth() / maps.View.ScaleWidth();
  maps.MapWidth = static_cast<float>(maps.MapWidth * widen);
  PutEdges(*beside, maps.View);
  scale();
}

}  // namespace tavri
