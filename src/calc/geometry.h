// Distances and directions between points, the model's extent, and the conversion of model
// coordinates into working units.
//
// Working units: map units in a planar model, statute miles in a latitude/longitude model (X is
// the longitude, Y the latitude). DistanceMatrix, BarrierMiles and route lengths are in working
// units; their users multiply by the map scale.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/notice.h"
#include "calc/route_types.h"

namespace tavri {

struct Model;
struct ModelHeader;
struct CalcState;

inline constexpr const char* kLatitudeNotice = " latitudes must be less than 90 - check input";

// The extent over every facility, every placed sister bar (both ends with X and Y nonzero), every
// barrier's ends and crosspoints, and every sector; side points take no part.
ModelBounds GetModelBounds(const Model& m);
// The same without the sister bars: the extent the bars are placed by, so that placing them again
// cannot move them.
ModelBounds GetPlacesBounds(const Model& m);
// DataBounds made the model's extent again, for a table that measures from its corner.
void RefreshDataBounds(const Model& m, CalcState& c);

// Statute miles between two latitude/longitude points (the latitudes first), from the degree
// lengths of the Clarke 1866 spheroid at the mean latitude. A mean latitude beyond 90 adds the
// latitude notice (once) and gives 0.
double CalcDistMiles(double lat1, double lat2, double lon1, double lon2, Notices& notices);

struct DistDir {
  double Distance = 0;    // in the model's distance unit (map scale applied)
  std::string Direction;  // "N ", "NE ", ... "SW ": always ending in one blank
};

// The distance from point 1 to point 2 and the compass direction from 1 towards 2.
DistDir CalcDistDir(const ModelHeader& h, double x1, double y1, double x2, double y2, Notices& notices);
// The distance alone, as CalcDistDir gives it.
double DistanceInUnits(const ModelHeader& h, double x1, double y1, double x2, double y2, Notices& notices);
// One of the eight texts for an east and a north component.
std::string CompassDirection(double east, double north);

// How model coordinates become working units.
struct WorkFrame {
  bool LatLong = false;
  ModelBounds Bounds;  // the south-west corner is the latitude/longitude origin
};

WorkFrame WorkFrameOf(const ModelHeader& h, const ModelBounds& bounds);

// Latitude/longitude: miles east of the west edge along the parallel of the south edge, and miles
// north of the south edge along the meridian of the west edge; negative west and south of them.
// Planar: the coordinate as it is.
double WorkX(const WorkFrame& frame, double x, Notices& notices);
double WorkY(const WorkFrame& frame, double y, Notices& notices);

// Records in use: the header's count, never beyond the arrays that hold them.
size_t FacilitiesInUse(const Model& m);
size_t SectorsInUse(const Model& m);
size_t BarriersInUse(const Model& m);
size_t SisterPairsInUse(const Model& m);
// A crosspoint count read from a file, as the nearest count 0-10.
inline int16_t CrosspointsInUse(int16_t count) { return std::clamp<int16_t>(count, 0, kMaxCrosspoints); }

}  // namespace tavri
