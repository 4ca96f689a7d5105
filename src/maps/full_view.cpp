/*
 * Turns the bounds of a model's located things into a map view that spans the same number of miles
 * both ways. BoxExtentMiles measures the bounds, SquareBox adds margins until both directions
 * reach the same distance, and MapExtentBox feeds it the model's own bounds. SetFullView stores
 * that square in the map state, from which InitPicFull scales the picture before labels and
 * redraw. SquareView does a like sum for a caller's box. Bounds whose minimum exceeds their
 * maximum mean nothing is located and yield no view.
 */
#include "maps/full_view.h"

#include <algorithm>
#include <cmath>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/map_picture.h"
#include "model/model.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

namespace {

// Miles along one coordinate unit at the south-west corner of the extent, east (x) or north.
double MilesPerUnit(const ModelHeader& h, const ModelBounds& b, bool east, Notices& notices) {
  if (h.Coordinates != kCoordinatesLatLong) return static_cast<double>(h.MapScale) * h.DistanceFactor;
  // A degree of longitude shortens away from the equator, so the eastward unit is measured at the
  // southern latitude MinY.
  return east ? CalcDistMiles(b.MinY, b.MinY, b.MinX, b.MinX + 1.0, notices)
              : CalcDistMiles(b.MinY + 1.0, b.MinY, b.MinX, b.MinX, notices);
}

// The coordinate units per mile of one direction, from its extent or, without one, from a unit.
double UnitsPerMile(double extentUnits, double miles, double milesPerUnit) {
  // An extent of 2 units over 100 miles gives 0.02 units per mile. A zero in either would give a
  // useless ratio or divide by zero, so the length of one unit is used instead.
  if (extentUnits != 0 && miles != 0) return extentUnits / miles;
  return milesPerUnit == 0 ? 0 : 1 / milesPerUnit;
}

}  // namespace

BoxMiles BoxExtentMiles(const Model& m, const ModelBounds& b, Notices& notices) {
  if (m.Header.Coordinates == kCoordinatesLatLong)
    return {(CalcDistMiles(b.MinY, b.MinY, b.MinX, b.MaxX, notices) +
             CalcDistMiles(b.MaxY, b.MaxY, b.MinX, b.MaxX, notices)) /
                2,
            CalcDistMiles(b.MaxY, b.MinY, b.MinX, b.MinX, notices)};
  const double perUnit = static_cast<double>(m.Header.MapScale) * m.Header.DistanceFactor;
  return {std::fabs(static_cast<double>(b.MaxX) - b.MinX) * perUnit,
          std::fabs(static_cast<double>(b.MaxY) - b.MinY) * perUnit};
}

std::optional<MapBox> SquareBox(const Model& m, const ModelBounds& b, double widen, Notices& notices) {
  const ModelHeader& h = m.Header;
  const auto [width, height] = BoxExtentMiles(m, b, notices);
  if (b.MinX > b.MaxX || b.MinY > b.MaxY) return std::nullopt;  // nothing located
  if (width == 0 && height == 0) return std::nullopt;
  // With one mile to the unit, a box 10 by 4 widened 1.05 times is 10.5 across; the margins come
  // to 0.25 on each side and 3.25 above and below, so both directions span 10.5.
  const double across = (width > height ? width : height) * widen;
  if (!std::isfinite(across) || !(across > 0)) return std::nullopt;
  const double spanY = std::fabs(static_cast<double>(b.MaxY) - b.MinY);
  const double spanX = std::fabs(static_cast<double>(b.MaxX) - b.MinX);
  // MilesPerUnit is asked only for a flat direction, where UnitsPerMile falls back on it; the 0
  // passed otherwise is not read.
  const double uY = UnitsPerMile(spanY, height, spanY == 0 || height == 0 ? MilesPerUnit(h, b, false, notices) : 0);
  const double uX = UnitsPerMile(spanX, width, spanX == 0 || width == 0 ? MilesPerUnit(h, b, true, notices) : 0);
  const double marginY = uY * (across - height) / 2;
  const double marginX = uX * (across - width) / 2;
  MapBox box;
  box.Across = static_cast<float>(across);
  // North up; a flat extent is centred like one that has a height.
  if (b.MaxY >= b.MinY) {
    box.Top = static_cast<float>(b.MaxY + marginY);
    box.Bottom = static_cast<float>(b.MinY - marginY);
  } else {
    box.Top = static_cast<float>(b.MaxY - marginY);
    box.Bottom = static_cast<float>(b.MinY + marginY);
  }
  if (b.MaxX >= b.MinX) {
    box.Right = static_cast<float>(b.MaxX + marginX);
    box.Left = static_cast<float>(b.MinX - marginX);
  } else {
    box.Right = static_cast<float>(b.MaxX - marginX);
    box.Left = static_cast<float>(b.MinX + marginX);
  }
  // Narrowing to float can round a tiny span away far from the origin, and a view with equal edges
  // has no scale.
  if (box.Top == box.Bottom || box.Left == box.Right) return std::nullopt;
  return box;
}

namespace {

// A model with no place at all (a new one) has no extent: it is said to have no locations, not
// measured from the bounds' starting values as if they were latitudes.
bool NoPlace(const ModelBounds& b) { return b.MinX > b.MaxX || b.MinY > b.MaxY; }

}  // namespace

std::optional<MapBox> MapExtentBox(const Model& m, double widen, ModelBounds& dataBounds, Notices& notices) {
  ModelBounds b = GetModelBounds(m);
  if (NoPlace(b)) {
    dataBounds = b;
    return std::nullopt;
  }
  // Only the eastern edge grows: 0 to 100 becomes 0 to 105. It grows before dataBounds is filled,
  // so callers see the grown edge and the square is centred on the grown box.
  b.MaxX = b.MaxX + 0.05f * (b.MaxX - b.MinX);
  dataBounds = b;
  return SquareBox(m, b, widen, notices);
}

bool SquareView(const Model& m, const ModelBounds& b, double widen, MapState& maps, Ui& ui) {
  if (NoPlace(b)) return false;
  Notices notices;
  const BoxMiles miles = BoxExtentMiles(m, b, notices);
  ShowNotices(ui, notices);
  const double width = static_cast<float>(miles.width);
  const double height = static_cast<float>(miles.height);
  // The negated tests also refuse NaN. Nothing fails after this point, so the map state is written
  // as a whole or not at all.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return false;
  const double across = static_cast<float>(widen * std::max(width, height));
  maps.MapWidth = static_cast<float>(across);
  const double uY = std::fabs(static_cast<double>(b.MaxY) - b.MinY) / height;
  const double uX = std::fabs(static_cast<double>(b.MaxX) - b.MinX) / width;
  MapView& v = maps.View;
  v.Top = static_cast<float>(b.MaxY + uY * (across - height) / 2);
  v.Bottom = static_cast<float>(b.MinY - uY * (across - height) / 2);
  v.Right = static_cast<float>(b.MaxX + uX * (across - width) / 2);
  v.Left = static_cast<float>(b.MinX - uX * (across - width) / 2);
  return true;
}

std::optional<MapBox> FindMapBound(const Model& m, ModelBounds& dataBounds, Notices& notices) {
  return MapExtentBox(m, 1.35, dataBounds, notices);
}

bool SetFullView(const Model& m, MapState& maps, Notices& notices) {
  // DataBounds is handed over directly and so changes even when no box comes back, while the view
  // and MapWidth keep their former values.
  const std::optional<MapBox> box = MapExtentBox(m, 1.05, maps.DataBounds, notices);
  if (!box) return false;
  MapView& v = maps.View;
  v.Top = box->Top;
  v.Bottom = box->Bottom;
  v.Right = box->Right;
  v.Left = box->Left;
  maps.MapWidth = box->Across;
  return true;
}

std::array<GridLabelPlace, 10> PlaceGridLabels(int picTop, int picLeft, int picWidth, int picHeight, double eightWidth,
                                               const std::array<double, 5>& xLabelWidths) {
  std::array<GridLabelPlace, 10> out{};
  // Five inner lines cut the picture into six equal parts. With picTop 10, picHeight 600 and
  // eightWidth 8, the first label's top is 10 + 100 - 4 = 106.
  for (int i = 1; i <= 5; ++i) {
    const double dy = RoundHalfEven(i * static_cast<double>(picHeight) / 6);
    GridLabelPlace& y = out[static_cast<size_t>(i - 1)];
    y.Left = 0;
    y.Top = static_cast<int>(RoundHalfEven(picTop + dy - eightWidth / 2));
    y.Width = picLeft;
    const double dx = RoundHalfEven(i * static_cast<double>(picWidth) / 6);
    GridLabelPlace& x = out[static_cast<size_t>(i + 4)];
    x.Top = picTop + picWidth;
    x.Left = static_cast<int>(RoundHalfEven(picLeft + dx - xLabelWidths[static_cast<size_t>(i - 1)] / 2));
    x.Width = picLeft;
  }
  return out;
}

std::string GridXCaption(float left, float scaleWidth, int i) {
  return GeneralNumber(static_cast<float>(left + static_cast<float>(i) * scaleWidth / 6));
}

void InitPicFull(Session& s, MapState& maps, Ui& ui, MapWindow target, MapPicture& pic, FullViewHost& host) {
  host.ShowWindow();
  Notices notices;
  const bool ok = SetFullView(s.model, maps, notices);
  ShowNotices(ui, notices);
  if (!ok) {
    ui.MsgBox(kNoLocationMessage);
    return;
  }
  const MapView& v = maps.View;
  // The scale must be set before the labels are placed, because they are placed for the picture's
  // present scale.
  pic.Scale(v.Left, v.Top, v.Right, v.Bottom);
  host.PlaceLabels();
  DisplayModel(s, maps, target, pic, host);
}

}  // namespace tavri
