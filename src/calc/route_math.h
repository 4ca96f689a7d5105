// The arithmetic every route shares. Each operation is written once, here, so that a route
// measured alone, in the matrix on any worker, or by the Path display gives the same bits.
// Internal to calc/.
#pragma once

#include <cmath>

namespace tavri::route {

// A position in working units.
struct Pt {
  double x = 0;
  double y = 0;
};

// A difference is taken from the operands' values and rounded once to single precision.
inline float Diff(double a, double b) { return static_cast<float>(a - b); }

inline double Dist(double ax, double ay, double bx, double by) {
  double dx = ax - bx;
  double dy = ay - by;
  return std::sqrt(dx * dx + dy * dy);
}

inline constexpr double kParallelTolerance = 0.01;
inline constexpr double kDisplayTolerance = 0.00001;
// Squared distance from the current point below which a crossing counts (about 316.23 units).
inline constexpr double kSearchBound = 100000;
inline constexpr double kCrosspointStart = 1.7e308;
inline constexpr double kWeightedBarrier = 0.001;
inline constexpr double kMinimalLeg = 0.0001;

struct Crossing {
  float x = 0;
  float y = 0;
};

// Does the segment from P (with dq = Q - P) cross the segment from A (with db = B - A)? Strict
// at all four ends; nearly parallel segments never cross. The crossing point is P + t dq.
inline bool Crosses(double px, double py, float dqx, float dqy, double ax, double ay, float dbx, float dby,
                    double tolerance, Crossing& at) {
  float d = dqy * dbx - dby * dqx;
  if (d >= -tolerance && d <= tolerance) return false;
  float dax = Diff(ax, px);
  float day = Diff(ay, py);
  float t = (day * dbx - dax * dby) / d;
  float s = (day * dqx - dqy * dax) / d;
  if (!(t > 0 && t < 1 && s > 0 && s < 1)) return false;
  at.x = static_cast<float>(px + static_cast<double>(t * dqx));
  at.y = static_cast<float>(py + static_cast<double>(t * dqy));
  return true;
}

// Which side of the line through (x1, y1) and (x2, y2) a point lies on, as a signed value.
inline double SideValue(double x1, double y1, double x2, double y2, double x, double y) {
  return (y2 - y1) * x + (x1 - x2) * y + x2 * y1 - y2 * x1;
}

}  // namespace tavri::route
