// A facility's projected volume: its whole sales when the given volume is what it draws from the
// modelled market. Only a draw and a volume of at least 1 project; otherwise 0.
#pragma once

#include "model/model_records.h"

namespace tavri {

// For a store of class 2 the volume plus the part of its observed volume from beyond the market;
// for the other classes the volume grossed up by the draw.
inline double ProjectedVolume(const FacilityRec& f, double volume) {
  const double draw = f.DrawPct;
  if (!(draw >= 1) || !(volume >= 1)) return 0;
  if (f.StoreClass == 2) return volume + static_cast<double>(f.ObservedVolume) * (100 - draw) / 100;
  return volume * 100 / draw;
}

}  // namespace tavri
