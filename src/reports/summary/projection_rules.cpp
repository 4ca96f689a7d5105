/*
 * Turns the selected facilities into projections and running sums. ProjectSelection walks the list
 * once, hands each facility to ProjectFacility, drops those not included and feeds the rest to
 * ProjectionSums::Add, so rows and sums cover the same facilities. The session is read and not
 * changed.
 */
#include "reports/summary/projection_rules.h"

#include <algorithm>

#include "reports/projected_volume.h"
#include "session/session.h"

namespace tavri {

Projection ProjectFacility(const FacilityRec& rec, bool closed, float size, float calculated, float lowDraw) {
  Projection p;
  const double v = rec.ObservedVolume;
  const double d = rec.DrawPct;
  p.open = !closed;
  p.included = p.open || v > 0;
  p.currentPerSize = size > 1 ? v / size : 0.0;
  if (!p.open) {
    // A closed facility loses all it drew: 50,000 observed at a draw of 40 gives -20,000.
    p.tradeDiff = -(v * d / 100);
    return p;
  }
  p.projected = ProjectedVolume(rec, calculated);
  p.projectedPerSize = size > 1 ? p.projected / size : p.projected;
  p.tradeDiff = calculated - v * d / 100;
  p.shown = rec.DrawPct > lowDraw && rec.StoreClass < 3;
  p.lowDraw = rec.DrawPct <= lowDraw || (rec.StoreClass == 3 && lowDraw == 0);
  return p;
}

void ProjectionSums::Add(const Projection& p, const FacilityRec& rec, float size) {
  if (!p.included) return;
  if (p.open) {
    projected += p.projected;
    ++open;
    openSize += size;
    lowDraw = lowDraw || p.lowDraw;
  }
  // Open or closed, a facility with observed volume counts here, so open and withVolume can
  // differ.
  if (rec.ObservedVolume > 0) {
    current += rec.ObservedVolume;
    ++withVolume;
    volumeSize += size;
  }
  tradeDiff += p.tradeDiff;
}

ProjectedList ProjectSelection(const Session& s) {
  const Model& m = s.model;
  ProjectedList out;
  // A negative Count is raised to 0 before the cast, which would otherwise turn it into a huge
  // number.
  const size_t listed =
      std::min<size_t>(static_cast<size_t>(std::max<int>(s.selection.Count, 0)), s.selection.FacilityList.size());
  const size_t facilities =
      std::min({m.Facilities.size(), m.FacilitySize.size(), m.ClosedFlag.size(), m.CrossStreet.size()});
  const float low = s.sys.SysSettings.LowDraw;
  for (size_t k = 1; k <= listed; ++k) {
    const int f = s.selection.FacilityList[k];
    if (f < 1 || static_cast<size_t>(f) > facilities) continue;
    const size_t i = static_cast<size_t>(f);
    const FacilityRec& rec = m.Facilities[i];
    const float size = m.FacilitySize[i];
    const float calculated = i <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[i] : 0.0f;
    const Projection p = ProjectFacility(rec, m.ClosedFlag[i], size, calculated, low);
    if (!p.included) continue;
    out.sums.Add(p, rec, size);
    out.rows.push_back(ProjectedRow{f, p});
  }
  return out;
}

}  // namespace tavri
