// B20: the store profile, a block per facility with its facts and ratings and, with a radius, the
// competitors and the demographics of the sectors within it.
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "grids/facility_grid.h"
#include "grids/grid_write_back.h"
#include "grids/main_grids.h"
#include "reports/summary/market_profile.h"
#include "reports/summary/mkt_profile.h"
#include "reports/summary/trade_area.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/tables/balance_tables.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

// Running sums over the sectors inside the circle. Averages and percentages are worked out from
// them when printed.
struct TradeArea : DemographicSums {
  int competitors = 0;
  double census = 0, current = 0, third = 0, households = 0, persons = 0, income = 0;
};

// Tests the facilities first, for the competitor count, then the sectors, both against one circle
// around facility f. What the circle test has to report is collected in notices.
TradeArea SumTradeArea(const Model& m, size_t f, float radius, Notices& notices) {
  TradeArea t;
  const FacilityRec& r = m.Facilities[f];
  const TradeAreaCircle circle(m.Header, r.X, r.Y, radius);
  const size_t facilities = FacilitiesInUse(m);
  for (size_t g = 1; g <= facilities; ++g) {
    if (g != f && circle.Inside(m.Facilities[g].X, m.Facilities[g].Y, notices)) ++t.competitors;
  }
  const size_t sectors = SectorsInUse(m);
  for (size_t i = 1; i <= sectors; ++i) {
    const SectorRec& sec = m.Sectors[i];
    if (!circle.Inside(sec.X, sec.Y, notices)) continue;
    const SectorDemo& d = m.SectorDemos[i];
    const double pop = sec.CurrentPop;
    t.census += d.CensusPop;
    t.current += pop;
    t.third += sec.ThirdPop;
    // The household size is stored in hundredths: 250 means 2.5 persons, so a base population of
    // 5,000 makes 2,000 households. A sector without a size adds no households.
    const double households = d.HouseholdSize > 0.1 ? sec.BasePop / (d.HouseholdSize / 100.0) : 0.0;
    t.households += households;
    // Persons are rebuilt from the households, so a sector without a household size is missing
    // from both sums and doesn't distort the average size.
    t.persons += households * d.HouseholdSize / 100.0;
    // Weighted by households: 1,000 at 40,000 and 3,000 at 60,000 later average to 55,000.
    t.income += households * static_cast<double>(d.MedianIncome);
    t.Add(pop, sec, d);
  }
  return t;
}

// Prints the trade area block with the area's facts on the left and its population percentages on
// the right.
void TradeAreaPart(const Model& m, size_t f, float radius, ReportText& out, Notices& notices) {
  const ModelHeader& h = m.Header;
  const TradeArea t = SumTradeArea(m, f, radius, notices);
  out.Line(GeneralNumber(static_cast<double>(radius)) + " Mile Trade Area ");
  out.Empty();
  // The lines below divide by the current population and by the households. An area lacking either
  // keeps just its heading.
  if (!(t.current > 0 && t.households > 0)) return;
  const std::string census = std::to_string(h.CensusYear);
  const std::string field = std::to_string(h.FieldYear);
  // Divides by the population and then by 10 to reach a percentage: a sum of 255,000 over 1,000
  // people gives 25.5.
  auto share = [&](double sum) { return sum / t.current / 10; };
  // The census year is put before the right-hand label. The college line passes width 11 because
  // its label is one character shorter than the others, which keeps the figures in one column.
  auto line = [&](const std::string& label, const std::string& value, std::string_view right, double pct, int w = 10) {
    out.Line(label + TextField(value, 25) + census + std::string(right) + Fld(pct, "0.00", w));
  };
  // Growth from the census to the current population: 10,000 to 12,000 gives 20. Without a census
  // population it stays at 0.
  const float growth = t.census > 0 ? static_cast<float>((t.current - t.census) / t.census * 100) : 0.0f;
  line("Dollars per Person          ", FormatPicture(m.Facilities[f].ObservedVolume / t.current, "$0.00"), " % College",
       share(t.college), 11);
  line("Number of Competitors       ", FormatPicture(static_cast<double>(t.competitors), "#,##0"), " % Military",
       share(t.military));
  line(census + " Population             ", FormatPicture(t.census, "#,###,##0"), " % White   ", share(t.white));
  line("Est. " + field + " Population        ", FormatPicture(t.current, "#,###,##0"), " % Black   ", share(t.black));
  // Both years are cut to two digits, so 1990 and 1998 would print as 90-98.
  line(TextField("% Growth " + FormatPicture(static_cast<double>(h.CensusYear % 100), "00") + "-" +
                     FormatPicture(static_cast<double>(h.FieldYear % 100), "00"),
                 28),
       FormatPicture(growth, "0.00"), " % Asian   ", share(t.asian));
  // The year is the field year plus ThirdPopYears: 1998 and 5 would print 2003.
  line("Est. " + std::to_string(h.FieldYear + h.ThirdPopYears) + " Population        ",
       FormatPicture(t.third, "#,###,##0"), " % Other   ", share(t.other));
  line(census + " Avg Household Size     ", FormatPicture(t.persons / t.households, "0.00"), " % Hispanic",
       share(t.hispanic));
  line(census + " Median Income          ", FormatPicture(t.income / t.households, "$#,###,##0"), " % Under 18",
       share(t.under18));
  out.Line(Blanks(53) + census + " % Over 65 " + Fld(share(t.over65), "0.00", 10));
}

}  // namespace

// Works out what must change in the model without changing it, so the caller decides when to apply
// it.
B20Changes PlanB20(const Model& m, const SysSettings& settings) {
  B20Changes out;
  // Facility 1 stands for the whole list: a rank of 0 there has the ranks worked out anew, and
  // another value leaves them alone.
  if (FacilitiesInUse(m) >= 1 && m.Facilities[1].ImageRank == 0) out.ranks = ImageRanks(m);
  out.totalAreaSizes = TotalAreaOverride(m, settings);
  return out;
}

// Reads the session without altering it, so ranks must be stored beforehand for the rank line to
// show them. Notices are returned instead of shown, which keeps message boxes out of the building
// of the text.
Notices BuildB20(const Session& s, float radius, ReportText& out) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const VocabularyWords& w = s.run.Vocabulary;
  const double potential = s.calc.MarketTotals.Potential;
  const size_t n = FacilitiesInUse(m);
  const std::string unit = h.AreaUnit == kAreaSquareFeet ? " sq. ft." : " sq. mt.";
  // A volume period other than 1 or 2 counts as weekly.
  const std::string volumeLabel = h.VolumePeriod == 1   ? "Monthly Volume: "
                                  : h.VolumePeriod == 2 ? "Annual Volume: "
                                                        : "Weekly Volume: ";
  constexpr std::string_view kCount = "###,###,###";
  Notices notices;
  for (size_t f = 1; f <= n; ++f) {
    const FacilityRec& r = m.Facilities[f];
    auto line = [&](std::string_view label, const std::string& value, const std::string& right) {
      out.Line(TextField(label, 25) + TextField(value, 40) + right);
    };
    // Gives the area and then the observed volume per unit of it: 50,000 on 20,000 gives $2.50.
    auto area = [&](int32_t a) {
      return FormatPicture(static_cast<double>(a), kCount) + unit + ", " +
             FormatPicture(Ratio(r.ObservedVolume, static_cast<double>(a)), "$##0.00") + " per" + unit;
    };
    const double volume = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0;
    out.Empty();
    out.Empty();
    // The key is held in hundredths, so 1200 prints as 12.
    out.Line("Map Key " + FormatPicture(r.MapKey / 100.0, "#"));
    out.Line(TrimmedText(r.Name));
    out.Line(f <= m.CrossStreet.size() ? TrimmedText(m.CrossStreet[f]) : std::string());
    line(volumeLabel, FormatPicture(r.ObservedVolume, "$###,###,##0"), TextField("Ratings", 26));
    line("Market Share:            ", FormatPicture(Ratio(volume, potential), "#0.00%"),
         "Operations:              " + FormatPicture(r.Operation, "#0"));
    line("Total Area:              ", area(r.TotalArea),
         "External Conditions:     " + FormatPicture(r.ExteriorCondition, "#0"));
    line("Sales Area:              ", area(r.SalesArea),
         "Internal Conditions:     " + FormatPicture(static_cast<double>(r.InteriorCondition), "#0"));
    line("Check Outs:              ", FormatPicture(static_cast<double>(r.Checkouts), kCount),
         "Meat:                    " + FormatPicture(r.Rating1, "#0"));
    line("Primary Parking:         ", FormatPicture(static_cast<double>(r.Parking), kCount),
         "Produce:                 " + FormatPicture(r.Rating2, "##0"));
    line("Store Hours:             ", FormatPictureText(CutAtNul(r.Hours.str()), kCount),
         "Deli:                    " + FormatPicture(r.Rating3, "#0"));
    line(w.DrawWord + ": ", FormatPicture(r.DrawPct, kCount),
         "Bakery:                  " + FormatPicture(r.Rating4, "#0"));
    // The fifth rating is the same field under two names: RatingsKind 3 calls it natural foods,
    // other kinds call it pharmacy.
    line(w.ImageWord + ": ", FormatPicture(r.Image, kCount),
         (h.RatingsKind == 3 ? "Natural Foods:           " : "Pharmacy:                ") +
             FormatPicture(r.Rating5, "#0"));
    line(w.ImageWord + " Rank: ",
         FormatPicture(static_cast<double>(r.ImageRank), "0") + " of " + FormatPicture(static_cast<double>(n), "#"),
         Blanks(27));
    out.Line("Adjacent Retail:         " + TextField(StoredText(r.AdjacentRetail1), 66));
    if (!TrimmedText(r.AdjacentRetail2).empty())
      out.Line("Adjacent Retail 2:       " + TextField(StoredText(r.AdjacentRetail2), 66));
    out.Empty();
    // A scale other than 5 or 10 prints no legend, just the blank lines around it.
    if (h.RatingsScale == 5) {
      out.Line("Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent");
    } else if (h.RatingsScale == 10) {
      out.Line("Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent");
    }
    out.Empty();
    // A closed facility keeps its facts and ratings but gets no trade area.
    if (radius > 0 && !m.ClosedFlag[f]) TradeAreaPart(m, f, radius, out, notices);
  }
  return notices;
}

// Applies the planned changes first, then builds the report from the updated model, and shows the
// notices once the text is complete.
void ReptB20(WriterRun& run, float radius) {
  Session& s = run.s;
  Model& m = s.model;
  if (FacilitiesInUse(m) == 0) {
    run.ui.MsgBox(std::string(kNoFacilitiesForProfile));
    return;
  }
  const B20Changes changes = PlanB20(m, s.sys.SysSettings);
  if (!changes.ranks.empty()) {
    // The ranks count from 0 and the facilities from 1, so ranks[0] belongs to facility 1.
    for (size_t f = 1; f <= changes.ranks.size(); ++f) m.Facilities[f].ImageRank = changes.ranks[f - 1];
    // The grid column gets the same ranks as the model, so the two agree. A run without grids
    // skips this.
    if (run.grids) {
      WriteFacilityColumn(s, run.grids->spfacil1, kFacRankCol, [&](int f) {
        return f >= 1 && static_cast<size_t>(f) <= changes.ranks.size() ? changes.ranks[static_cast<size_t>(f) - 1]
                                                                        : 0.0;
      });
    }
  }
  // The sizes stay at the total areas after the table, for what the run does next.
  if (changes.totalAreaSizes) {
    for (size_t f = 1; f <= FacilitiesInUse(m) && f <= m.FacilitySize.size(); ++f)
      m.FacilitySize[f] = static_cast<float>(m.Facilities[f].TotalArea);
  }
  const Notices notices = BuildB20(s, radius, run.out);
  ShowNotices(run.ui, notices);
}

}  // namespace tavri
