// Sector Summary ("S1") and Sector Parameters ("S2"): the chosen sectors' population, spending,
// potential and float, and their stored parameters, each with totals and averages. The sector
// figures are shared with the report writer's sector summary.
#pragma once

#include "model/model_records.h"

namespace tavri {

struct ReportContext;

// One sector's potential at a population (population times PCE, in single precision as it is
// multiplied) and the part of it that the float takes.
struct SectorPotential {
  double pop = 0;
  double potential = 0;
  double floatAmount = 0;
};
SectorPotential SectorPotentialOf(const SectorRec& r, int16_t pop);

// Running sums over sectors with their population- and potential-weighted averages (0 where
// nothing weighs).
struct SectorPotentialSums {
  double pop = 0;
  double potential = 0;
  double floatAmount = 0;

  void Add(const SectorPotential& p) {
    pop += p.pop;
    potential += p.potential;
    floatAmount += p.floatAmount;
  }
  double AveragePce() const { return pop > 0 ? potential / pop : 0; }
  double AverageFloatPct() const { return potential > 0 ? floatAmount * 100 / potential : 0; }
};

// The menu commands (mnuRptSectorSummary, mnuRptSectorParam).
void MnuRptSectorSummary(ReportContext& ctx);
void MnuRptSectorParam(ReportContext& ctx);

}  // namespace tavri
