// The full view of a map window: the model's extent widened into a square measured in miles, the
// grid labels placed round the picture, and the full redraw.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/notice.h"
#include "calc/route_types.h"
#include "maps/display_model.h"

namespace tavri {

struct Model;
struct Session;
struct MapState;
class Ui;

inline constexpr const char* kNoLocationMessage =
    "Model does not have valid location information. There must be at least two different locations in order to "
    "draw a map.  Complete location information for facilities and sectors before requesting display.";

// A rectangle D miles across both ways, in model coordinates.
struct MapBox {
  float Top = 0;
  float Bottom = 0;
  float Right = 0;
  float Left = 0;
  float Across = 0;  // D, miles
};

// A box's width and height in miles: in latitude/longitude the mean of its southern and northern
// edges and its western edge, else the extents times the map scale and distance factor.
struct BoxMiles {
  double width = 0;
  double height = 0;
};
BoxMiles BoxExtentMiles(const Model& m, const ModelBounds& b, Notices& notices);

// The square `widen` times the larger side of the box in miles, centred on it; nothing when the box
// has no extent. A direction without extent takes its units per mile from one coordinate unit at
// the south-west corner, so the square centres a flat box.
std::optional<MapBox> SquareBox(const Model& m, const ModelBounds& b, double widen, Notices& notices);

// The view a display fits to a box: the square `widen` times its larger side in miles, centred on
// it, into the map state's view and MapWidth. False, with nothing written, when either side has no
// length (a box on one line cannot be fitted this way). Latitude notices are shown.
bool SquareView(const Model& m, const ModelBounds& b, double widen, MapState& maps, Ui& ui);

// The extent of every located thing (MaxX grown by 5 %) into dataBounds, and the square `widen`
// times the larger of its width and height in miles round it; nothing when the model has no
// extent. A direction without extent takes its units per mile from one coordinate unit at the
// south-west corner, so the square centres the flat extent. Latitude notices go to `notices`.
std::optional<MapBox> MapExtentBox(const Model& m, double widen, ModelBounds& dataBounds, Notices& notices);

// The street readers' clipping box: the extent widened 1.35 times. Writes dataBounds only.
std::optional<MapBox> FindMapBound(const Model& m, ModelBounds& dataBounds, Notices& notices);

// The full view: DataBounds, MapWidth (1.05 times the extent) and the view's edges written into
// the map state; false, with nothing written but DataBounds, when there is no extent.
bool SetFullView(const Model& m, MapState& maps, Notices& notices);

// Where a grid label stands, in the window's units.
struct GridLabelPlace {
  int Left = 0;
  int Top = 0;
  int Width = 0;
};

// Labels 0-4 left of the picture level with its horizontal grid lines, 5-9 under it at its
// vertical ones. picTop, picLeft, picWidth and picHeight are the picture's; eightWidth is the
// window's text width of "8"; xLabelWidths the text widths of labels 5-9's values.
std::array<GridLabelPlace, 10> PlaceGridLabels(int picTop, int picLeft, int picWidth, int picHeight, double eightWidth,
                                               const std::array<double, 5>& xLabelWidths);

// The value of the i-th vertical grid line (1-5) of the view, as its label shows it.
std::string GridXCaption(float left, float scaleWidth, int i);

// What the full view needs of its window beyond the redraw's host.
class FullViewHost : public MapHost {
 public:
  // Makes the window visible and shows it.
  virtual void ShowWindow() = 0;
  // Places lblGrid(0..9) round the picture for its present scale.
  virtual void PlaceLabels() = 0;
};

// InitPicFull: the full view on the target window's picture, then its full redraw.
void InitPicFull(Session& s, MapState& maps, Ui& ui, MapWindow target, MapPicture& pic, FullViewHost& host);

}  // namespace tavri
