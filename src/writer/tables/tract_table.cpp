// B10: trade-area data by census tract over every sector of the model.
#include <string>
#include <vector>

#include "base/ui.h"
#include "calc/geometry.h"
#include "reports/census_tracts.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/tables/balance_tables.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

constexpr std::string_view kNoSectors = "You must have sector information to create this report";

// Running sums of one tract. The group fields hold numbers of people, not percentages, so that
// sectors of different size can be added; incomeSum is each sector's households times its median
// income.
struct Tract {
  float number = 0;
  float census = 0, current = 0;
  double asian = 0, black = 0, hispanic = 0, white = 0, under18 = 0, over65 = 0;
  float households = 0;
  double incomeSum = 0;
};

// Two digits for the change heading: 1990 gives 90 and 2005 gives 05.
std::string TwoDigitYear(int16_t year) {
  return FormatPicture(static_cast<double>(year > 1999 ? year - 2000 : year - 1900), "00");
}

}  // namespace

// Works in two passes: the first adds the sectors into tracts and model totals, the second prints.
// They cannot be merged, since each tract's income weight needs the household total of all tracts.
void BuildB10(const Session& s, ReportText& out) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const CensusTracts groups = GroupCensusTracts(m);
  std::vector<Tract> tracts(groups.Count());
  double C = 0, P = 0, H = 0;
  for (size_t k = 0; k < groups.Count(); ++k) {
    Tract& t = tracts[k];
    t.number = groups.numbers[k];
    for (int i : groups.SectorsOf(k)) {
      const SectorRec& r = m.Sectors[static_cast<size_t>(i)];
      // Sectors and their demographics are matched by index, so both tables must cover every
      // grouped sector.
      const SectorDemo& d = m.SectorDemos[static_cast<size_t>(i)];
      const double census = d.CensusPop;
      t.census += static_cast<float>(d.CensusPop);
      t.current += static_cast<float>(r.CurrentPop);
      // The stored shares are tenths of a percent: 125 for 800 people is 0.125 * 800 = 100 people.
      t.asian += d.AsianPct / 1000.0 * census;
      t.black += d.BlackPct / 1000.0 * census;
      t.hispanic += d.HispanicPct / 1000.0 * census;
      t.white += d.WhitePct / 1000.0 * census;
      t.under18 += d.Under18Pct / 1000.0 * census;
      t.over65 += d.Over65Pct / 1000.0 * census;
      // A sector without a household size has no households.
      const float households = d.HouseholdSize != 0
                                   ? static_cast<float>(d.CensusPop) / (static_cast<float>(d.HouseholdSize) / 100.0f)
                                   : 0.0f;
      t.households += households;
      // Weighting by households makes the tract figure a mean of the sector medians, not a true
      // median.
      t.incomeSum += static_cast<double>(households) * d.MedianIncome;
    }
    C += t.census;
    P += t.current;
    H += t.households;
  }
  // Keeps the divisions in the averages line defined when no sector has a census population.
  if (C == 0) C = 1;

  out.Line(Blanks(15) + "Trade Area Data by Census Tract");
  out.Empty();
  out.Line(Blanks(81) + "Median    Avg");
  out.Line("   Census     " + NumberItem(h.CensusYear) + Blanks(3) + NumberItem(h.FieldYear) + "   % Chg    %  " +
           "    %     %      %       %      %     Hhld    Hhld");
  out.Line("    Tract       Pop      Pop    " + TwoDigitYear(h.CensusYear) + "-" + TwoDigitYear(h.FieldYear) +
           "  Asian  Black  Hisp  White    <18    >65   Income   Size");
  out.Empty();

  constexpr std::string_view kShare = "  ##0.0";
  double asian = 0, black = 0, hispanic = 0, white = 0, under18 = 0, over65 = 0, income = 0;
  for (Tract& t : tracts) {
    // A tract without census population divides by 1 instead of 0. C was added up in the first
    // pass and does not change.
    if (t.census == 0) t.census = 1;
    const float change = (t.current - t.census) * 100.0f / t.census;
    const double census = t.census;
    double weight = 0, tractIncome = 0;
    // Practically no households means income 0 and weight 0, so the tract does not affect the
    // average income.
    if (t.households > 0.1f) {
      weight = Ratio(t.households, H);
      tractIncome = t.incomeSum / t.households;
    }
    out << Fld(t.number, "######.00", 9) << Fld(t.census, " #,###,###", 10) << Fld(t.current, "#,###,###", 10)
        << Fld(change, "0.0", 7) << Fld(t.asian / census * 100, kShare, 7) << Fld(t.black / census * 100, kShare, 7)
        << Fld(t.hispanic / census * 100, kShare, 7) << Fld(t.white / census * 100, kShare, 7)
        << Fld(t.under18 / census * 100, kShare, 7) << Fld(t.over65 / census * 100, kShare, 7)
        << Fld(tractIncome, "  ###,###", 9) << Fld(Ratio(t.census, t.households), "  ##.00", 7);
    out.EndLine();
    asian += t.asian;
    black += t.black;
    hispanic += t.hispanic;
    white += t.white;
    under18 += t.under18;
    over65 += t.over65;
    // Each weight is the tract's part of all households, so the sum is the household-weighted
    // income of the model.
    income += weight * tractIncome;
  }
  out.Empty();
  out.Line(TextField(" Totals   " + Fld(C, "#,###,###", 9) + Fld(P, " #,###,###", 10), 65));
  out.Empty();
  // These are ratios of the model totals rather than means of the lines above, so large tracts
  // count for more.
  out.Line(" Averages" + Blanks(18) + Fld((P - C) * 100 / C, "0.00", 9) + Fld(asian / C * 100, kShare, 7) +
           Fld(black / C * 100, kShare, 7) + Fld(hispanic / C * 100, kShare, 7) + Fld(white / C * 100, kShare, 7) +
           Fld(under18 / C * 100, kShare, 7) + Fld(over65 / C * 100, kShare, 7) + Fld(income, "  ###,###", 9) +
           Fld(Ratio(C, H), "  ##.00", 7));
}

void ReptB10(WriterRun& run) {
  // Without sectors there is nothing to group, so the user gets a message and the report text is
  // left untouched.
  if (SectorsInUse(run.s.model) < 1) {
    run.ui.MsgBox(std::string(kNoSectors));
    return;
  }
  BuildB10(run.s, run.out);
}

}  // namespace tavri
