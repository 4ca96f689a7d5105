/*
 * Grows each sector's base PCE to a month with one inflation factor, goes back from a typed PCE to
 * its base, and derives PCE from household size and income. InflationFactor is the shared step;
 * its callers differ in what they do before the field date and in whether they write the model or
 * a separate array. Those that rewrite the sectors' current PCE also clear MarketCalculated.
 */
#include "calc/pce.h"

#include <cmath>
#include <string>

#include "base/ui.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "session/session.h"

namespace tavri {

// At 10 percent and 30 months: 1.1 x 1.1 for two full years, then 1 + 0.1 x 6 / 12 = 1.05 for the
// rest, about 1.2705. The factor is rounded to float at each step, so reordering the steps can
// change the last digits.
float InflationFactor(float inflationPct, int months) {
  const double rate = static_cast<double>(inflationPct) / 100.0;
  float f = 1.0f;
  int r = months;
  while (r > 11) {
    r -= 12;
    f = static_cast<float>(f * (1.0 + rate));
  }
  if (r > 0) f = static_cast<float>(f * (1.0 + rate * r / 12.0));
  return f;
}

float InflatedPce(const SectorRec& r, float inflationPct, int months, double factor) {
  // Tested first, so without inflation a month before the field date gives the base as well.
  if (inflationPct == 0 || months == 0) return r.BasePce;
  if (months > 0) return static_cast<float>(factor * r.BasePce);
  return r.Pce;
}

bool ApplyInflation(Model& m, CalcState& c) {
  const size_t sectors = SectorsInUse(m);
  if (sectors < 1) return false;
  const ModelHeader& h = m.Header;
  const int months = h.MonthsToMarket;
  const double f = InflationFactor(h.InflationPct, months);
  for (size_t s = 1; s <= sectors; ++s) m.Sectors[s].Pce = InflatedPce(m.Sectors[s], h.InflationPct, months, f);
  c.MarketCalculated = false;
  // With inflation and a negative month each sector was assigned the PCE it had, so there is
  // nothing to redraw, although MarketCalculated has been cleared.
  return h.InflationPct == 0 || months >= 0;
}

void DeflateSecPCE(Model& m, int s) {
  const ModelHeader& h = m.Header;
  SectorRec& r = m.Sectors[static_cast<size_t>(s)];
  if (h.InflationPct != 0 && h.MonthsToMarket != 0) {
    // Before the field date the current PCE is not derived from the base, so a typed value says
    // nothing about it.
    if (h.MonthsToMarket < 0) return;
    float f = InflationFactor(h.InflationPct, h.MonthsToMarket);
    // A falling price level would raise the base above what was typed; the typed value stands.
    if (f < 1.0f) f = 1.0f;
    // Undoes the growth: 12,705 typed at a factor of 1.2705 gives a base of 10,000.
    r.BasePce = static_cast<float>(static_cast<double>(r.Pce) / f);
  } else {
    r.BasePce = r.Pce;
  }
}

void ProjectPCE(const Model& m, int16_t months, Vec1<float>& pce) {
  const size_t sectors = SectorsInUse(m);
  if (pce.size() < sectors) pce.resize(sectors);
  const float inflation = m.Header.InflationPct;
  const double f = InflationFactor(inflation, months);
  for (size_t s = 1; s <= sectors; ++s) {
    const float base = m.Sectors[s].BasePce;
    // Before the field date the factor is 1, so this gives the base, where InflatedPce would keep
    // the sector's current PCE.
    pce[s] = inflation != 0 ? static_cast<float>(f * base) : base;
  }
}

void SetCurPCE(Model& m, CalcState& c, int months) {
  c.MarketCalculated = false;
  const float inflation = m.Header.InflationPct;
  const double f = InflationFactor(inflation, months);
  for (size_t s = 1; s <= SectorsInUse(m); ++s) {
    SectorRec& r = m.Sectors[s];
    // Works from the base each time, so repeated calls for different months do not compound on
    // each other.
    r.Pce = inflation != 0 ? static_cast<float>(f * r.BasePce) : r.BasePce;
  }
}

bool CalculatePce(Session& s, Ui& ui, const std::function<void()>& checkLast) {
  Model& m = s.model;
  const ModelHeader& h = m.Header;
  const std::string& w = s.run.Vocabulary.PceWord;
  const size_t sectors = SectorsInUse(m);
  if (sectors < 1) {
    ui.MsgBox("You must have sectors in order to calculate " + w);
    return false;
  }
  // Runs before the header fields are read; h refers to the live header, so values changed here
  // are the ones tested below.
  if (checkLast) checkLast();
  if (s.run.AbortFlag) return false;

  // Written so that a value that is no number fails the test too.
  if (!(h.RegionHouseholdSize >= 0.5f)) {
    ui.MsgBox("The Region Household Size on the Header Info tab must be greater than .5");
    return false;
  }
  if (!(h.RegionHouseholdIncome >= 1.0f)) {
    ui.MsgBox("The Region Household Income on the Header Info tab must be greater than 1");
    return false;
  }
  if (!(h.RegionPce >= 1.0f)) {
    ui.MsgBox("The Region " + w + " on the Header Info tab must be greater than 1");
    return false;
  }
  bool college = false;
  // All sectors are tested before one is written, so a refusal leaves each PCE unchanged. Zero or
  // less would also break the division and the logarithms below.
  for (size_t i = 1; i <= sectors; ++i) {
    const SectorDemo& d = m.SectorDemos[i];
    if (d.HouseholdSize <= 0 || d.MedianIncome <= 0) {
      ui.MsgBox(kPceNoHouseholds);
      return false;
    }
    if (m.Sectors[i].CollegePct > 0) college = true;
  }
  bool lower = false;
  if (college) {
    lower = ui.MsgBox("Do you wish to calculate a lowered " + w + " for college sectors?",
                      MsgStyle(MsgButtons::YesNo)) == Answer::Yes;
  }
  const double regionPce = h.RegionPce, regionIncome = h.RegionHouseholdIncome, regionSize = h.RegionHouseholdSize;
  for (size_t i = 1; i <= sectors; ++i) {
    const SectorDemo& d = m.SectorDemos[i];
    SectorRec& r = m.Sectors[i];
    // The size is held in hundredths: 250 means 2.5 persons.
    const double size = d.HouseholdSize / 100.0;
    // Both corrections are 1 when the sector equals the region. Twice the region's income gives 1
    // + 0.5 x 0.301, about 1.15; half its household size gives about 1.18; together about 1.36
    // times the region's PCE.
    double pce =
        regionPce * (1 + 0.5 * std::log10(d.MedianIncome / regionIncome)) * (1 + 0.6 * std::log10(regionSize / size));
    // CollegePct counts in thousandths: 400 takes off 30 percent, 1000 takes off 75.
    if (lower && r.CollegePct > 0) pce *= 1 - 0.75 * r.CollegePct / 1000.0;
    r.Pce = static_cast<float>(pce);
  }
  s.calc.MarketCalculated = false;
  return true;
}

}  // namespace tavri
