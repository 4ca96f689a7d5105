// The engine's geometry that CalcState keeps: the model's extent, the barriers converted into
// working units, and the last route recorded for the Path display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/array1.h"

namespace tavri {

// Minimum and maximum X and Y of the model; an empty model keeps the start values.
struct ModelBounds {
  float MinX = 100000000.0f;
  float MaxX = -9999999.0f;
  float MinY = 100000000.0f;
  float MaxY = -9999999.0f;

  // Widens the bounds to hold the point; a coordinate that is no number widens nothing.
  void Widen(float x, float y) {
    if (x > MaxX) MaxX = x;
    if (x < MinX) MinX = x;
    if (y > MaxY) MaxY = y;
    if (y < MinY) MinY = y;
  }

  friend bool operator==(const ModelBounds&, const ModelBounds&) = default;
};

inline constexpr int16_t kMaxCrosspoints = 10;

// A barrier's geometry in working units: a BarrierRec without its key and description. In a
// latitude/longitude model each point is miles east and north of the south-west corner of
// DataBounds (negative west and south of it); in a planar model the coordinates as they are.
struct BarrierMilesRec {
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
  float SideX = 0;
  float SideY = 0;
  float Weight1 = 0;
  float Weight2 = 0;
  Array1<float, kMaxCrosspoints> CrossX;
  Array1<float, kMaxCrosspoints> CrossY;
  int16_t CrossCount = 0;  // 0-10: only the first CrossCount crosspoints are filled

  friend bool operator==(const BarrierMilesRec&, const BarrierMilesRec&) = default;
};

struct PathPoint {
  float X = 0;
  float Y = 0;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// The route of the last CalcBarrierDist: point 1 the sector, the last point the facility, the
// crossings between them in route order, in model coordinates (degrees in a latitude/longitude
// model); leg k the weighted length in working units from point k to point k + 1. Both lists grow
// as a route needs, so a route over any number of barriers is recorded whole.
struct RoutePath {
  std::vector<PathPoint> Points;
  std::vector<float> Legs;

  size_t PointCount() const { return Points.size(); }
  // The point count less one; 0 means no path.
  size_t LegCount() const { return Points.empty() ? 0 : Points.size() - 1; }
  // Point k and leg k, numbered from 1.
  const PathPoint& Point(size_t k) const { return Points.at(k - 1); }
  float Leg(size_t k) const { return Legs.at(k - 1); }
  void Clear() {
    Points.clear();
    Legs.clear();
  }
};

}  // namespace tavri
