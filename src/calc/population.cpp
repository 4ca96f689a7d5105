/*
 * Reads a sector's population off a line drawn through its field-date, 2nd and 3rd populations,
 * and extends the last leg beyond the 3rd. PopulationAt does this for one sector; CalcCurPop,
 * SetCurPop and FindPop run it over the sectors with their own PopRule, taking the months of the
 * 2nd and 3rd dates from RunFlags. Messages are collected and returned, and RunCalcCurPop shows
 * them. The intermediate population works the other way, placing the 2nd population on the line
 * between the outer two.
 */
#include "calc/population.h"

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/calc_state.h"
#include "calc/geometry.h"
#include "model/model.h"
#include "session/run_flags.h"

namespace tavri {

namespace {

constexpr int kMaxPopulation = 32767;

// Nearest whole number, halves to even, within the field's range; NaN counts as 0.
int16_t Hold(double t) {
  // Written as a negation so that NaN lands here too, along with negative values.
  if (!(t > 0)) return 0;
  const double r = RoundHalfEven(t);
  // Capped before the cast, because converting a value outside the 16-bit range is undefined.
  // Halves go to the even side: 2.5 becomes 2 and 3.5 becomes 4.
  return static_cast<int16_t>(r >= kMaxPopulation ? kMaxPopulation : r);
}

const char* ClosingText(PopRule rule) {
  switch (rule) {
    case PopRule::Current:
      return " The current population is being set to 32767.  Break the sector into 2 sectors to avoid this error. ";
    case PopRule::Set:
      return " The current population is being set to  32,767.  Break the sector into 2 sectors to avoid this error. ";
    case PopRule::Find: break;
  }
  return " The temporary current population is being set to 32767.  Break the sector into 2 sectors to avoid this "
         "error. ";
}

std::string Heading(int month, int year, const char* tail) {
  return std::to_string(month) + "/" + FmtYear2(static_cast<int16_t>(year)) + tail;
}

}  // namespace

int16_t PopulationAt(const SectorRec& sector, int m, int j, int k, PopRule rule, Notices& notices) {
  const int p0 = sector.BasePop, p2 = sector.SecondPop, p3 = sector.ThirdPop, lim = sector.PopLimit;
  // Exact dates return the stored figure without interpolation. Month 0 comes first, so the
  // field-date population wins when the 2nd date is also 0.
  if (m == 0) return Hold(p0);
  if (m == j) return Hold(p2);
  if (m == k) return Hold(p3);
  if (m < j) {
    // Before the field date FindPop keeps the field-date population; without a 2nd date there is
    // no line to carry back.
    if ((m < 0 && rule == PopRule::Find) || j == 0) return Hold(p0);
    // With j = 60 and m = 15 the weights are 0.25 and 0.75, so 1,000 and 1,400 give 1,100. At m =
    // -15 they become -0.25 and 1.25, which carries the line back to 900. A line carried back past
    // the maximum is capped by Hold without a message.
    const float w2 = static_cast<float>(static_cast<double>(m) / j);
    const float w0 = static_cast<float>(static_cast<double>(j - m) / j);
    return Hold(p2 * static_cast<double>(w2) + p0 * static_cast<double>(w0));
  }
  if (m < k) {
    // Here j < m < k, so the divisor is above 0. Halfway between the dates both weights are 0.5.
    const float w3 = static_cast<float>(static_cast<double>(m - j) / (k - j));
    const float w2 = static_cast<float>(static_cast<double>(k - m) / (k - j));
    return Hold(p3 * static_cast<double>(w3) + p2 * static_cast<double>(w2));
  }
  // The growth from 2nd to 3rd population goes on at the same pace: j = 60, k = 120 and m = 150
  // give g = 0.5, so 1,000 and 1,400 lead to 1,600. Equal dates have no slope, and the 3rd
  // population stands.
  const double g = k == j ? 0.0 : static_cast<double>(m - k) / (k - j);
  float t = static_cast<float>((p3 - p2) * g + p3);
  // A limit below the 3rd population is ignored under each rule. They part when it equals the 3rd:
  // with both at 1,400 and a trend of 1,600, Current stays at 1,400 while Set and Find give 1,600.
  if (rule == PopRule::Current) {
    if (t > lim && lim >= p3) t = static_cast<float>(lim);
  } else if (lim > p3 && t > lim) {
    t = static_cast<float>(lim);
  }
  // Comes after the limit, so a sector held lower by its limit raises no message.
  if (t > 32766.0f) {
    if (rule == PopRule::Find) notices.push_back(Notice(" in find pop"));
    notices.push_back(Notice(" ERROR - Sector " + MapKeyText(sector.MapKey) + " has a current population of " +
                             GeneralNumber(t) + " which is greater than the maximum of 32,766. " + ClosingText(rule)));
    t = 32767.0f;
  }
  return Hold(t);
}

std::array<std::string, 4> PopulationHeadings(const ModelHeader& h, const MonthOfYear& marketDate) {
  // FieldMonth counts from 0, while the market date's month is used as it is. The 2nd and 3rd
  // dates fall in the field month of later years.
  const int field = h.FieldMonth + 1;
  return {Heading(field, h.FieldYear, " Pop"), Heading(marketDate.Month, marketDate.Year, " Cur Pop"),
          Heading(field, h.FieldYear + h.SecondPopYears, " Pop"),
          Heading(field, h.FieldYear + h.ThirdPopYears, " Pop")};
}

Notices SetCurPop(Model& m, CalcState& c, const RunFlags& run, int months) {
  Notices notices;
  c.MarketCalculated = false;
  for (size_t s = 1; s <= SectorsInUse(m); ++s) {
    SectorRec& r = m.Sectors[s];
    // PopulationAt does not read CurrentPop, so the result does not depend on earlier runs.
    // CurPopCalculated is left alone, unlike in CalcCurPop.
    r.CurrentPop = PopulationAt(r, months, run.Pop2Months, run.Pop3Months, PopRule::Set, notices);
  }
  return notices;
}

Notices CalcCurPop(Model& m, CalcState& c, const RunFlags& run) {
  Notices notices;
  c.MarketCalculated = false;
  c.CurPopCalculated = true;
  const int months = m.Header.MonthsToMarket;
  for (size_t s = 1; s <= SectorsInUse(m); ++s) {
    SectorRec& r = m.Sectors[s];
    r.CurrentPop = PopulationAt(r, months, run.Pop2Months, run.Pop3Months, PopRule::Current, notices);
  }
  return notices;
}

Notices FindPop(const Model& m, const RunFlags& run, int months, Vec1<int16_t>& pop) {
  Notices notices;
  const size_t sectors = SectorsInUse(m);
  // A longer array is kept, and its entries past the last sector are not touched.
  if (pop.size() < sectors) pop.resize(sectors);
  for (size_t s = 1; s <= sectors; ++s)
    pop[s] = PopulationAt(m.Sectors[s], months, run.Pop2Months, run.Pop3Months, PopRule::Find, notices);
  return notices;
}

CurPopOutcome RunCalcCurPop(Model& m, CalcState& c, const RunFlags& run, Ui& ui) {
  BusyCursor busy(ui);
  CurPopOutcome out;
  out.headings = PopulationHeadings(m.Header, run.MarketDate);
  // The populations of all sectors are stored before the first message appears.
  ShowNotices(ui, CalcCurPop(m, c, run));
  return out;
}

bool CalculateIntermediatePopulation(Model& m, RunFlags& run, Ui& ui, const std::function<void()>& checkLast) {
  const size_t sectors = SectorsInUse(m);
  if (sectors < 1) {
    ui.MsgBox(kPopNoSectors);
    return false;
  }
  if (checkLast) checkLast();
  if (run.AbortFlag) return false;
  // Read after checkLast, so dates it may have changed are the ones tested.
  const int j = run.Pop2Months, k = run.Pop3Months;
  // Besides the order of the dates this ensures that k, the divisor below, is above 0.
  if (j <= 0 || j >= k) {
    ui.MsgBox(kPopBadDates);
    return false;
  }
  for (size_t s = 1; s <= sectors; ++s) {
    SectorRec& r = m.Sectors[s];
    // Growth per month: from 1,000 to 1,600 over 120 months it is 5, so a 2nd date at month 60
    // gets 1,300.
    const float step = static_cast<float>(static_cast<float>(r.ThirdPop - r.BasePop) / static_cast<float>(k));
    r.SecondPop = Hold(static_cast<float>(r.BasePop + step * static_cast<float>(j)));
  }
  return true;
}

}  // namespace tavri
