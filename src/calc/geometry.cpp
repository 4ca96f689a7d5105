/*
 * Measures distances and directions between model points, finds the extent of the model and limits
 * record counts to what the arrays hold. The coordinate kind in the header chooses the method:
 * plain Pythagoras for planar models, degree lengths from the tables for latitude and longitude.
 * The extent functions loop over the limited counts, and their result gives WorkX and WorkY the
 * corner they measure from. The distance functions for header coordinates apply the map scale,
 * while WorkX and WorkY leave it out.
 */
#include "calc/geometry.h"

#include <cmath>

#include "calc/calc_state.h"
#include "model/model.h"

namespace tavri {

namespace {

// Statute miles per degree of latitude and of longitude at latitudes 0, 5, ... 90.
constexpr double kLatMiles[19] = {68.703, 68.709, 68.724, 68.75, 68.785, 68.828, 68.878, 68.934, 68.993, 69.053,
                                  69.114, 69.174, 69.229, 69.28, 69.324, 69.359, 69.385, 69.401, 69.406};
// Ends in 0 because the meridians meet at the pole.
constexpr double kLonMiles[19] = {69.172, 68.91,  68.128, 66.83,  65.026, 62.729, 59.955, 56.725, 53.063, 48.994,
                                  44.551, 39.765, 34.674, 29.314, 23.729, 17.959, 12.051, 6.049,  0};

// Each text covers 45 degrees centred on its compass point: tan 67.5 is about 2.4144.
constexpr double kCompassRatio = 2.4144;

// A point whose coordinates are no numbers (a damaged file) is no location.
void Widen(ModelBounds& b, float x, float y) {
  if (std::isfinite(x) && std::isfinite(y)) b.Widen(x, y);
}

// Zero and negative counts are caught before the cast, which would turn -1 into a huge size. A
// count of 500 over 200 records gives 200.
size_t Fit(int16_t count, size_t size) { return count <= 0 ? 0 : std::min(static_cast<size_t>(count), size); }

}  // namespace

size_t FacilitiesInUse(const Model& m) {
  // These arrays are read with the same facility index, so the shortest one sets the limit.
  size_t n = std::min({m.Facilities.size(), m.FacilityTexts.size(), m.SisterMember.size(), m.ClosedFlag.size()});
  return Fit(m.Header.FacilityCount, n);
}

size_t SectorsInUse(const Model& m) { return Fit(m.Header.SectorCount, m.Sectors.size()); }

size_t BarriersInUse(const Model& m) { return Fit(m.Header.BarrierCount, m.Barriers.size()); }

size_t SisterPairsInUse(const Model& m) {
  return Fit(m.Header.SisterPairCount, std::min(m.SisterPairs.size(), m.SisterBarriers.size()));
}

ModelBounds GetPlacesBounds(const Model& m) {
  ModelBounds b;
  for (size_t f = 1; f <= FacilitiesInUse(m); ++f) Widen(b, m.Facilities[f].X, m.Facilities[f].Y);
  for (size_t i = 1; i <= BarriersInUse(m); ++i) {
    const BarrierRec& bar = m.Barriers[i];
    Widen(b, bar.X1, bar.Y1);
    Widen(b, bar.X2, bar.Y2);
    // The count is clamped first, so a damaged one cannot run past the crosspoint arrays.
    for (int16_t k = 1; k <= CrosspointsInUse(bar.CrossCount); ++k) Widen(b, bar.CrossX[k], bar.CrossY[k]);
  }
  for (size_t s = 1; s <= SectorsInUse(m); ++s) Widen(b, m.Sectors[s].X, m.Sectors[s].Y);
  return b;
}

ModelBounds GetModelBounds(const Model& m) {
  ModelBounds b = GetPlacesBounds(m);
  for (size_t i = 1; i <= SisterPairsInUse(m); ++i) {
    // Bars not yet placed sit at (0, 0) and must not pull the extent there.
    const BarrierRec& bar = m.SisterBarriers[i];
    // Each end is tested by itself, so a bar with one placed end still counts with that end. An
    // end with just one coordinate at 0 is left out too.
    if (bar.X1 != 0 && bar.Y1 != 0) Widen(b, bar.X1, bar.Y1);
    if (bar.X2 != 0 && bar.Y2 != 0) Widen(b, bar.X2, bar.Y2);
  }
  return b;
}

// Replaces the old extent instead of widening it, so it can also shrink.
void RefreshDataBounds(const Model& m, CalcState& c) { c.DataBounds = GetModelBounds(m); }

// Treats the area between the points as flat, with degree lengths interpolated at their mean
// latitude. For a mean of 42 the band is 8 and the fraction 0.4, which makes a degree of longitude
// about 51.4 miles.
double CalcDistMiles(double lat1, double lat2, double lon1, double lon2, Notices& notices) {
  double dLat = lat1 - lat2;
  double dLon = lon1 - lon2;
  // The tables hold one hemisphere; the absolute value lets them serve the south too.
  double mean = std::fabs((lat1 + lat2) / 2);
  int band = -1;
  for (int i = 0; i <= 17; ++i) {
    // A mean on a border takes the lower band with a fraction of 1, which gives the same lengths
    // as the next band with 0. So 90 falls in band 17 and reads the last entry. A mean that is no
    // number matches no band.
    if (5.0 * i <= mean && mean <= 5.0 * i + 5) {
      band = i;
      break;
    }
  }
  if (band < 0) {
    AddNoticeOnce(notices, Notice(kLatitudeNotice));
    return 0;
  }
  double f = (mean - 5.0 * band) / 5;
  double latMiles = kLatMiles[band] - (kLatMiles[band] - kLatMiles[band + 1]) * f;
  double lonMiles = kLonMiles[band] - (kLonMiles[band] - kLonMiles[band + 1]) * f;
  double east = lonMiles * dLon;
  double north = latMiles * dLat;
  return std::sqrt(east * east + north * north);
}

// The north or south sector is tried first, then the diagonal, and what is left is east or west: 3
// east and 1 north gives E, 2 east and 1 north gives NE. Two zero components end as SW.
std::string CompassDirection(double east, double north) {
  double absEast = std::fabs(east);
  if (north > 0) {
    if (north > kCompassRatio * absEast) return "N ";
    if (absEast <= kCompassRatio * north) return east > 0 ? "NE " : "NW ";
  } else {
    double absNorth = std::fabs(north);
    if (absNorth > kCompassRatio * absEast) return "S ";
    if (absEast <= kCompassRatio * absNorth) return east > 0 ? "SE " : "SW ";
  }
  return east > 0 ? "E " : "W ";
}

double DistanceInUnits(const ModelHeader& h, double x1, double y1, double x2, double y2, Notices& notices) {
  // Y goes first here, because CalcDistMiles takes the latitudes before the longitudes.
  if (h.Coordinates == kCoordinatesLatLong) return CalcDistMiles(y1, y2, x1, x2, notices) * h.MapScale;
  double dx = x1 - x2;
  double dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy) * h.MapScale;
}

DistDir CalcDistDir(const ModelHeader& h, double x1, double y1, double x2, double y2, Notices& notices) {
  DistDir out;
  out.Distance = DistanceInUnits(h, x1, y1, x2, y2, notices);
  double east;
  double north;
  if (h.Coordinates == kCoordinatesLatLong) {
    // Each component holds the other coordinate at point 1. CalcDistMiles returns no negative
    // distance, so the sign is put back from the coordinates. The components decide only the
    // direction, not the distance.
    east = CalcDistMiles(y1, y1, x1, x2, notices) * h.MapScale;
    if (x2 - x1 < 0) east = -east;
    north = CalcDistMiles(y1, y2, x1, x1, notices) * h.MapScale;
    if (y2 - y1 < 0) north = -north;
  } else {
    east = (x2 - x1) * h.MapScale;
    north = (y2 - y1) * h.MapScale;
  }
  out.Direction = CompassDirection(east, north);
  return out;
}

WorkFrame WorkFrameOf(const ModelHeader& h, const ModelBounds& bounds) {
  return WorkFrame{h.Coordinates == kCoordinatesLatLong, bounds};
}

double WorkX(const WorkFrame& frame, double x, Notices& notices) {
  if (!frame.LatLong) return x;
  double minX = frame.Bounds.MinX;
  double minY = frame.Bounds.MinY;
  // Measured along the south edge whatever the point's own latitude, so points of equal longitude
  // get the same X.
  double miles = CalcDistMiles(minY, minY, minX, x, notices);
  return x < minX ? -miles : miles;
}

double WorkY(const WorkFrame& frame, double y, Notices& notices) {
  if (!frame.LatLong) return y;
  double minX = frame.Bounds.MinX;
  double minY = frame.Bounds.MinY;
  double miles = CalcDistMiles(minY, y, minX, minX, notices);
  // The distance has no sign, so a point south of the corner gets its minus here.
  return y < minY ? -miles : miles;
}

}  // namespace tavri
