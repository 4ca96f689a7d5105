// The legend in the upper-left corner of a map (thematic classes, lifestyle segments, lifestyle
// weights), drawn and measured by one layout, and the view that keeps the map clear of it.
//
// Design note: the legend's size is set by the picture (one 36th of its height a line, the
// picture's font), so it covers a fixed share of the picture at any zoom. A view that shows the
// whole of what is drawn is moved, and zoomed out only as far as needed, so that the drawn things
// lie beside or below the legend. The view it was fitted to is kept beside the one drawn, so the
// next drawing starts again from it (another window size, the legend turned off) unless the view
// was changed in between.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/map_view.h"
#include "base/sheet_types.h"
#include "calc/route_types.h"

namespace tavri {

class MapPicture;
struct MapState;
struct ThematicInputs;

struct LegendRow {
  Rgb fill;
  Rgb outline;
  std::string text;
};

// A title over rows of a disc and its text. Row k's disc is centred one line right of the view's
// left edge and (firstRow + k x rowStep) lines below its top edge.
struct MapLegend {
  std::string title;
  std::vector<LegendRow> rows;
  double firstRow = 1.5;
  double rowStep = 0.6;
};

// The thematic classes' legend: the field's caption, trimmed, over one row a class, each disc in
// its class colour outlined in black with "   > " and its limit ("  <= " and the lowest for the last).
MapLegend ThematicLegend(const ThematicInputs& thematic, double firstRow);

// A rectangle in map units.
struct MapRect {
  double MinX = 0;
  double MaxX = 0;
  double MinY = 0;
  double MaxY = 0;
  bool Intersects(const MapRect& o) const { return MinX < o.MaxX && o.MinX < MaxX && MinY < o.MaxY && o.MinY < MaxY; }
};

// The legend drawn on the picture at its present scale, its discs of radius r; the title and texts
// in black.
void DrawLegend(MapPicture& pic, const MapLegend& legend, double r);

// What DrawLegend covers at the picture's present scale, with a small margin on its open sides.
MapRect LegendRect(MapPicture& pic, const MapLegend& legend, double r);

// What a drawing puts on the map: the extent of the points its symbols stand on, and how far the
// symbols and their labels reach beyond it each way, in map units at the picture's present scale.
struct MapContent {
  ModelBounds points;
  double left = 0;
  double right = 0;
  double up = 0;
  double down = 0;
};

// The view that keeps the content clear of a legend covering `legend` of `view`: the content moved
// below or beside it, whichever leaves it larger, and zoomed out only as far as it must be to fit.
// Nothing when there is nothing to do: the content is clear of the legend already, the view does
// not show all of its points, or there is no room.
std::optional<MapView> ViewBesideLegend(const MapView& view, const MapRect& legend, const MapContent& content);

// The view the last drawing fitted beside its legend, and the one it was made from.
struct LegendRoom {
  bool active = false;
  MapView fitted;
  float fittedWidth = 0;
  MapView drawn;
};

// Before a drawing with `legend` (none: no legend is drawn): the view it was made from taken up
// again while the view is the one made for the last legend; then, with a legend, the view moved
// beside it. The map state's view and MapWidth and the picture's scale follow.
// `measure` gives the content at the picture's scale when it is asked.
void MakeRoomForLegend(MapState& maps, MapPicture& pic, const std::optional<MapLegend>& legend,
                       const std::function<MapContent()>& measure);

}  // namespace tavri
