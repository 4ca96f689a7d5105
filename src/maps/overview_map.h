// The overview picture of the displays that show a part of the model beside the whole of it:
// the whole model drawn small once per opening, and the outline of the main picture's view moved
// on it in XOR.
#pragma once

#include "base/sheet_types.h"

namespace tavri {

struct Model;
struct MapView;
class MapPicture;

// The view outline last drawn on an overview; Top == Bottom: none.
struct OverviewOutline {
  float Top = 0;
  float Bottom = 0;
  float Left = 0;
  float Right = 0;
};

// The whole model on the overview picture, already scaled to it: barriers in `barrierColour` with
// magenta crosspoints, the sister bars dotted (keyed when `sisterKeys`), green sector dots and blue
// facility squares, sized from the picture's text height.
void DrawOverviewMap(const Model& m, MapPicture& overview, Rgb barrierColour, bool sisterKeys);

// The outline of `view` drawn in XOR with four times the pen width, after the last one, which the
// XOR erases; `last` then holds `view`. The picture's draw mode is put back.
void MoveOverviewOutline(MapPicture& overview, OverviewOutline& last, const MapView& view);

}  // namespace tavri
