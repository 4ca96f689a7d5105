// A facility's projected volume: its whole sales when the given volume is what it draws from the
// modelled market. Only a draw and a volume of at least 1 project; otherwise 0.
#pragma once

#include "model/model_records.h"

namespace tavri {

// The facility's whole sales for a volume drawn from the market: for a store of class 2 the volume
// plus the part of its observed volume from beyond the market; for the other classes the volume
// grossed up by the draw; with no draw the volume itself. Worked in double precision.
inline double SalesWithDraw(const FacilityRec& f, double volume) {
  const double draw = f.DrawPct;
  if (draw == 0) return volume;
  if (f.StoreClass == 2) return (100 - draw) / 100 * f.ObservedVolume + volume;
  return volume / draw * 100;
}

inline double ProjectedVolume(const FacilityRec& f, double volume) {
  if (!(f.DrawPct >= 1) || !(volume >= 1)) return 0;
  return SalesWithDraw(f, volume);
}

// The projected volume as the model holds its volumes, in single precision: worked in double and
// rounded once. The report writer's tables hold, sum and print this one value; they print it at
// its own value (widened to double), never through the single's seven-digit text, which would
// drop the last digit of an eight-digit volume or carry a half the other way.
inline float HeldProjectedVolume(const FacilityRec& f, float volume) {
  return static_cast<float>(ProjectedVolume(f, volume));
}

}  // namespace tavri
