/*
 * Converts the model's barriers into the coordinates of a work frame and stores them in the
 * calculation state, collecting notices on the way. CalcBarrierMiles checks that there is work,
 * sets the bounds, derives the frame from them and hands the model to ConvertBarriers.
 */
#include "calc/barrier_miles.h"

#include "calc/calc_state.h"
#include "model/model.h"

namespace tavri {

BarrierMilesRec ToBarrierMiles(const BarrierRec& b, const WorkFrame& frame, Notices& notices) {
  auto x = [&](float v) { return static_cast<float>(WorkX(frame, v, notices)); };
  auto y = [&](float v) { return static_cast<float>(WorkY(frame, v, notices)); };
  BarrierMilesRec out;
  out.CrossCount = CrosspointsInUse(b.CrossCount);
  out.Weight1 = b.Weight1;
  out.Weight2 = b.Weight2;
  out.X1 = x(b.X1);
  out.Y1 = y(b.Y1);
  out.X2 = x(b.X2);
  out.Y2 = y(b.Y2);
  out.SideX = x(b.SideX);
  out.SideY = y(b.SideY);
  // Crosspoints count from 1 up to the figure CrosspointsInUse returned; entries beyond it are not
  // converted.
  for (int16_t k = 1; k <= out.CrossCount; ++k) {
    out.CrossX[k] = x(b.CrossX[k]);
    out.CrossY[k] = y(b.CrossY[k]);
  }
  return out;
}

Vec1<BarrierMilesRec> ConvertBarriers(const Model& m, const WorkFrame& frame, Notices& notices) {
  size_t n = BarriersInUse(m);
  Vec1<BarrierMilesRec> out(n);
  for (size_t i = 1; i <= n; ++i) out[i] = ToBarrierMiles(m.Barriers[i], frame, notices);
  return out;
}

Notices CalcBarrierMiles(const Model& m, CalcState& c) {
  Notices notices;
  if (FacilitiesInUse(m) < 1 || SectorsInUse(m) < 1) {
    notices.push_back(Notice(kBarrierMilesRefusal));
    return notices;
  }
  // The frame below is built from these bounds, so they must be set first.
  c.DataBounds = GetModelBounds(m);
  if (BarriersInUse(m) >= 1) c.BarrierMiles = ConvertBarriers(m, WorkFrameOf(m.Header, c.DataBounds), notices);
  return notices;
}

}  // namespace tavri
