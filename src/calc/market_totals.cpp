/*
 * Sums the sectors and the open facilities into the market totals, tests that the potential covers
 * the volume, and writes the label texts. A balance run takes the volume from observed volumes and
 * draw percentages; any other run reads the calculated facility volumes, which must be current by
 * then. A missing volume or potential returns before any label is written, while a potential below
 * the volume is found only after the labels are filled.
 */
#include "calc/market_totals.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// The nearest 32-bit integer, halves to even; a market beyond the range keeps the range's end,
// and a value that is no number counts as 0.
int32_t SaturateToInt32(double v) {
  // A NaN would fail both range tests below and reach the cast, whose result would be undefined.
  if (std::isnan(v)) return 0;
  const double r = RoundHalfEven(v);
  // The range is tested on the double, since casting a value outside it is undefined. 2.5 gives 2,
  // and 3e9 gives 2147483647.
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

std::string MonthName(const MonthNames& names, int month) {
  return month >= 1 && month <= 12 ? names.FullOfMonth(month) : std::string();
}

}  // namespace

TotalsFailure CalcMktTotals(Model& m, CalcState& c, RunFlags& run, Progress& progress) {
  run.TotalsFailed = false;
  MarketTotalsRec& t = c.MarketTotals;
  // Starts from an empty record because the loops add straight into its fields.
  t = MarketTotalsRec{};
  float basePopSum = 0, curPopSum = 0, secondPopSum = 0;
  int16_t openCount = 0;
  float salesAreaSum = 0, totalAreaSum = 0, sizeSum = 0, totalVolume = 0;

  const size_t sectors = SectorsInUse(m);
  for (size_t s = 1; s <= sectors; ++s) {
    const SectorRec& r = m.Sectors[s];
    // Indexes start at 1, so size() is also the last valid one; a sector beyond the demographic
    // records adds no census population.
    if (s <= m.SectorDemos.size()) t.CensusPopulation += m.SectorDemos[s].CensusPop;
    curPopSum += r.CurrentPop;
    basePopSum += r.BasePop;
    secondPopSum += r.SecondPop;
    t.ThirdPopulation += r.ThirdPop;
    t.Population += r.CurrentPop;
    // 1,000 people at a Pce of 50 add 50,000 to the potential, and a FloatPct of 10 puts 5,000 of
    // it into Float.
    const double spend = static_cast<double>(r.CurrentPop) * static_cast<double>(r.Pce);
    t.Potential += spend;
    t.Float += spend * (static_cast<double>(r.FloatPct) / 100.0);
  }

  const bool balance = IsBalance(run);
  const size_t facilities = FacilitiesInUse(m);
  for (size_t f = 1; f <= facilities; ++f) {
    // A closed facility counts nowhere: not in the areas, the sizes, the volumes or openCount.
    if (m.ClosedFlag[f]) continue;
    const FacilityRec& r = m.Facilities[f];
    ++openCount;
    salesAreaSum += static_cast<float>(r.SalesArea);
    totalAreaSum += static_cast<float>(r.TotalArea);
    if (f <= m.FacilitySize.size()) sizeSum += m.FacilitySize[f];
    if (balance) {
      // With a DrawPct of 80 and 1,000 observed, Volume gains 800 while totalVolume gains the full
      // 1,000.
      t.Volume += static_cast<double>(r.DrawPct) / 100.0 * static_cast<double>(r.ObservedVolume);
      totalVolume += r.ObservedVolume;
    } else {
      const float calculated = f <= c.FacilityVolume.size() ? c.FacilityVolume[f] : 0.0f;
      t.ObservedVolume += r.ObservedVolume;
      t.Volume += calculated;
      float own = 0;
      // Below 1 in either value, own stays 0, which also keeps a tiny DrawPct out of the division;
      // the calculated volume is still in Volume. With 1,000 observed, a DrawPct of 80 and 900
      // calculated, class 2 gives 200 + 900 = 1,100, the others 900 / 80 * 100 = 1,125.
      if (r.DrawPct >= 1.0f && calculated >= 1.0f) {
        // A market store's business from outside the sectors stays at its observed level; the
        // others' grows with what the sectors give them.
        own = r.StoreClass == 2
                  ? static_cast<float>(static_cast<double>(r.ObservedVolume) * (100.0 - r.DrawPct) / 100.0 + calculated)
                  : static_cast<float>(static_cast<double>(calculated) / r.DrawPct * 100.0);
      }
      totalVolume += own;
    }
  }
  if (balance) {
    t.ObservedVolume = totalVolume;
    // Stored before the test, so the header changes even when the run fails.
    m.Header.MarketVolume = SaturateToInt32(t.Volume);
    // Written as a negation so that a NaN fails as well.
    if (!(t.Volume >= 1)) {
      run.TotalsFailed = true;
      return TotalsFailure::NoVolume;
    }
  }
  // The division by Potential for floatShare relies on this test.
  if (!(t.Potential >= 1)) {
    run.TotalsFailed = true;
    return TotalsFailure::NoPotential;
  }

  const float explained = static_cast<float>(t.Potential - t.Volume);
  const float floatShare = static_cast<float>(explained / t.Potential);
  // A size sum of 1 or less gives 0 here instead of a quotient.
  const float volumePerSize = sizeSum > 1 ? totalVolume / sizeSum : 0.0f;
  const float sizePerHead = curPopSum > 1 ? sizeSum / curPopSum : 0.0f;

  auto& l = c.TotalsLabels;
  l["lblPop_1"] = FormatPicture(static_cast<double>(t.Population), "##,###,##0");
  l["lbltot_27"] = FormatPicture(t.Volume, "###,###,##0");
  l["lbltot_28"] = FormatPicture(explained, "#,###,##0");
  l["lbltot_29"] = FormatPicture(t.Potential, "###,###,##0");
  l["lbltot_30"] = FormatPicture(t.Float, "#,###,##0");
  l["lblPercentFlt"] = FormatPicture(floatShare, "##0.00%");
  // Without current population this label keeps whatever text it had.
  if (curPopSum > 0) l["lblhead_36"] = FormatPicture(t.Potential / curPopSum, "##0.00");
  l["lblhead_39"] = FormatPicture(static_cast<double>(openCount), "##0");
  l["lblhead_40"] = FormatPicture(static_cast<double>(sectors), "##0");
  l["lblPop_0"] = FormatPicture(t.CensusPopulation, "###,###,##0");
  l["lblPop_4"] = FormatPicture(basePopSum, "###,###,##0");
  l["lblPop_5"] = FormatPicture(curPopSum, "###,###,##0");
  l["lblPop_2"] = FormatPicture(secondPopSum, "###,###,##0");
  l["lblPop_3"] = FormatPicture(t.ThirdPopulation, "###,###,##0");
  l["lbltot_24"] = FormatPicture(t.ObservedVolume, "#,###,###,##0");
  l["lbltot_25"] = FormatPicture(salesAreaSum, "#,###,###,##0");
  l["lbltot_26"] = FormatPicture(totalAreaSum, "#,###,###,##0");
  l["lblhead_35"] = FormatPicture(sizePerHead, "#.#");
  l["lblVolPSq_0"] = FormatPicture(volumePerSize, "#0.00");
  int month, year;
  if (balance) {
    // FieldMonth counts from 0, so 0 becomes month 1; MarketDate.Month below already counts from
    // 1.
    month = m.Header.FieldMonth + 1;
    year = m.Header.FieldYear;
  } else {
    // The 1 is written back into the run, so it outlasts this label.
    if (run.MarketDate.Month == 0) run.MarketDate.Month = 1;
    month = run.MarketDate.Month;
    year = run.MarketDate.Year;
  }
  l["lblhead_34"] = MonthName(run.MonthNames, month) + " " + FormatPicture(static_cast<double>(year), "0000");

  // A potential equal to the volume passes.
  if (explained >= 0) {
    progress.Yield();
    return TotalsFailure::None;
  }
  run.TotalsFailed = true;
  return TotalsFailure::PotentialBelowVolume;
}

std::string TotalsFailureMessage(TotalsFailure failure, const VocabularyWords& words) {
  switch (failure) {
    case TotalsFailure::None: break;
    case TotalsFailure::NoVolume:
      return std::string("You do not have market volume.  You must") + " have stores with volumes.";
    case TotalsFailure::NoPotential:
      return std::string("You do not have market potential.  You must have") + " sectors with population and " +
             words.PceWord + ".";
    case TotalsFailure::PotentialBelowVolume:
      return std::string("The market potential is less than the market volume. ") + "Either the store volumes*" +
             words.DrawWordLower + " are too high, or the sectors have too low " + " population or per capita income ";
  }
  // Reached for None, which has no message.
  return {};
}

bool RunMktTotals(Session& s, Ui& ui) {
  // The ui serves as the progress sink here; the message box opens only once the totals are
  // finished, and TotalsFailed stays set for later readers.
  const TotalsFailure failure = CalcMktTotals(s.model, s.calc, s.run, ui);
  if (failure == TotalsFailure::None) return true;
  ui.MsgBox(TotalsFailureMessage(failure, s.run.Vocabulary), MsgStyle(MsgButtons::OK));
  return false;
}

}  // namespace tavri
