#include "grids/fac_calc_cols.h"

#include <algorithm>
#include <vector>

#include "base/sheet.h"
#include "grids/facility_grid.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

enum class Fill { MainWindow, AfterRun };

// False when there is no row to write.
bool WriteCalcCols(const Session& s, Sheet& spfacil1, std::string_view order, Fill fill) {
  const Model& m = s.model;
  const int n = std::min<int>({m.Header.FacilityCount, static_cast<int>(m.Facilities.size()),
                               static_cast<int>(m.FacilitySize.size()), spfacil1.RowCount()});
  if (n < 1) return false;
  const bool tactics = fill == Fill::AfterRun || IsTactics(s.run);
  const bool regular = order == "Reg";
  const double potential = s.calc.MarketTotals.Potential;
  const double observedTotal = s.calc.MarketTotals.ObservedVolume;
  const Vec1<float>& volumes = s.calc.FacilityVolume;
  auto facilityOf = [&](int r) {
    if (regular || static_cast<size_t>(r) > m.FacilityOrder.size()) return r;
    const int f = m.FacilityOrder[static_cast<size_t>(r)];
    return f >= 1 && f <= n ? f : r;
  };
  std::vector<float> calc(static_cast<size_t>(n) + 1, 0.0f);
  double tacticsSum = 0;
  for (int r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(facilityOf(r));
    const FacilityRec& rec = m.Facilities[i];
    const float v = i <= volumes.size() ? volumes[i] : 0.0f;
    const float d = rec.DrawPct;
    const float o = rec.ObservedVolume;
    float c = 0;
    if (!tactics) {
      if (d > 0) c = v / d * 100.0f;
    } else {
      if (d >= 1 && v >= 1) {
        // A market store keeps the part drawn from outside the modelled sectors at its observed value.
        c = rec.StoreClass == 2 ? (100.0f - d) / 100.0f * o + v : v / d * 100.0f;
      }
      calc[i] = c;
      tacticsSum += c;
    }
    spfacil1.SetNumber(kFacCalcVolCol, r, c);
    const float size = m.FacilitySize[i];
    if (size > 0) spfacil1.SetNumber(kFacCalcPerAreaCol, r, c / size);
    spfacil1.SetNumber(kFacTaDifCol, r, static_cast<double>(v) - static_cast<double>(d) / 100.0 * o);
    if (potential > 0) spfacil1.SetNumber(kFacMktShrCol, r, static_cast<double>(v) / potential * 100.0);
    if (!tactics && observedTotal > 0) {
      spfacil1.SetNumber(kFacPctFacVolCol, r, static_cast<double>(o) / observedTotal * 100.0);
    }
  }
  if (!tactics) return true;
  // In the main window closed facilities, and every facility when nothing is sold, show 0 rather
  // than a share left over from an earlier calculation; after a run the grid has just been
  // reloaded, and only open facilities of a market that sells get a share written.
  for (int r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(facilityOf(r));
    const bool open = i > m.ClosedFlag.size() || !m.ClosedFlag[i];
    if (fill == Fill::AfterRun && (!open || !(tacticsSum > 0))) continue;
    const double share = tacticsSum > 0 && open ? static_cast<double>(calc[i]) / tacticsSum * 100.0 : 0.0;
    spfacil1.SetNumber(kFacPctFacVolCol, r, share);
  }
  return true;
}

}  // namespace

void FillFacCalcCols(const Session& s, Sheet& spfacil1, std::string_view order) {
  if (!WriteCalcCols(s, spfacil1, order, Fill::MainWindow)) return;
  for (int c = kFacObsPerAreaCol; c <= kFacPctFacVolCol; ++c) spfacil1.FitColWidth(c);
}

void RefreshFacCalcColsAfterRun(const Session& s, Sheet& spfacil1, std::string_view order) {
  WriteCalcCols(s, spfacil1, order, Fill::AfterRun);
  for (int c = kFacObsPerAreaCol; c <= kFacPctFacVolCol; ++c) {
    spfacil1.SetColWidth(c, spfacil1.MaxTextColWidth(c) + 0.7);
  }
}

}  // namespace tavri
