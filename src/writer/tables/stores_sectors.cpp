// B1 trade-area totals, B2 and B12 stores in operation, B16 sector parameters.
#include <algorithm>
#include <string>

#include "base/file_helpers.h"
#include "calc/market_totals.h"
#include "reports/report_sheet.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/tables/balance_tables.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

// Picks the usable record numbers out of a 1-based selection list. A negative count becomes 0 and
// a count beyond the list is cut to its size; entries outside 1 to records are dropped. Order and
// duplicates stay, so a record listed twice is printed and totalled twice: 3, 0, 7, 3 with 5
// records gives 3, 3.
std::vector<size_t> Listed(const Vec1<int16_t>& list, int16_t count, int16_t records) {
  std::vector<size_t> out;
  const size_t n = std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), list.size());
  out.reserve(n);
  for (size_t i = 1; i <= n; ++i) {
    if (list[i] >= 1 && list[i] <= records) out.push_back(static_cast<size_t>(list[i]));
  }
  return out;
}

}  // namespace

std::vector<size_t> ListedFacilities(const Session& s) {
  // The smaller of the header's count and the table's real size is the limit, so the numbers
  // returned can index the facilities without another check. A negative header count leaves the
  // result empty.
  const int16_t records = static_cast<int16_t>(std::min<size_t>(
      static_cast<size_t>(std::max<int16_t>(s.model.Header.FacilityCount, 0)), s.model.Facilities.size()));
  return Listed(s.selection.FacilityList, s.selection.Count, records);
}

// Works as ListedFacilities does and reads the same selection count, here applied to the sector
// list.
std::vector<size_t> ListedSectors(const Session& s) {
  const int16_t records = static_cast<int16_t>(
      std::min<size_t>(static_cast<size_t>(std::max<int16_t>(s.model.Header.SectorCount, 0)), s.model.Sectors.size()));
  return Listed(s.selection.SectorList, s.selection.Count, records);
}

// ---- B1 ----

void BuildB1(const Session& s, ReportText& out) {
  const ModelHeader& h = s.model.Header;
  const VocabularyWords& words = s.run.Vocabulary;
  // An asterisk takes the stored market totals; any other designation is added up here from the
  // listed sectors.
  const bool tradeArea = Trim(s.selection.DesignationText) == "*";
  double population, potential, volume, floatAmount, floatShare, pce;
  if (tradeArea) {
    // These totals are only read, so they must be calculated before the call; ReptB1 sees to that.
    const MarketTotalsRec& t = s.calc.MarketTotals;
    population = t.Population;
    potential = t.Potential;
    volume = t.Volume;
    floatAmount = t.Float;
    // Both quotients need a divisor above 1 and otherwise print as 0. The share stays a fraction
    // here, unlike the sector percentages it is built from in the other branch.
    floatShare = potential > 1 ? floatAmount / potential : 0.0;
    pce = population > 1 ? potential / population : 0.0;
  } else {
    // The district sums run in single precision, which cannot hold every whole number above
    // 16,777,216. Another type or another order of adding can therefore change the last printed
    // digits.
    float P = 0, V = 0, F = 0;
    for (size_t i : ListedSectors(s)) {
      const SectorRec& r = s.model.Sectors[i];
      const float pop = static_cast<float>(r.CurrentPop);
      P += pop;
      V += pop * r.Pce;
      // The sector's percentage is turned into an amount: 1,000 people at 50 each with 10 percent
      // give 50,000 to V and 5,000 to F, so W becomes 45,000, the share 0.1 and pce 50.
      F += pop * r.Pce * (r.FloatPct / 100.0f);
    }
    const float W = V - F;
    population = P;
    potential = V;
    volume = W;
    floatAmount = F;
    floatShare = V > 1 ? static_cast<double>(F / V) : 0.0;
    pce = P > 1 ? static_cast<double>(V / P) : 0.0;
  }
  constexpr std::string_view kWhole = "###,###,###,###";
  // Both labels are ten characters wide, which keeps the date in the same column. The stored month
  // is raised by 1 before it is turned into a name.
  out.Line(std::string(tradeArea ? "Trade Area" : "District  ") + Blanks(14) + ShortMonth(s.run, h.FieldMonth + 1) +
           " " + std::to_string(h.FieldYear));
  out.Empty();
  out.Line("Population" + Fld(population, kWhole, 22, 22) + " ");
  out.Line("Potential" + Fld(potential, kWhole, 23, 23) + " ");
  out.Line("Facility Volume" + Fld(volume, kWhole, 23, 17) + " ");
  out.Line(words.FloatWord + " Amount" + Fld(floatAmount, kWhole, 23, 20) + " ");
  out.Line(words.FloatWord + " Percent" + Fld(floatShare, "###.##%", 23, 20));
  out.Line(words.PceWordDotted + Fld(pce, "##0.00", 26, 26));
}

void ReptB1(WriterRun& run) {
  Session& s = run.s;
  // A potential of 0 is taken to mean that the totals have not been run yet. The district branch
  // does not use them and so never starts the calculation.
  if (Trim(s.selection.DesignationText) == "*" && s.calc.MarketTotals.Potential == 0) RunMktTotals(s, run.ui);
  BuildB1(s, run.out);
}

// ---- B2 and B12 ----

namespace {

// One routine serves both reports so that their shared columns stay in step: plus adds the curve
// and radius, while the other form has the totals line and the optional address lines. Headings
// and field widths both depend on plus and must be changed together.
void StoresInOperation(WriterRun& run, bool plus) {
  const Session& s = run.s;
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const bool set2 = s.sys.SysHeader.VocabularySet == 2;
  ReportText& out = run.out;
  const std::string sizeWord = h.SizeBasis == 1 ? "Sales" : "Total";
  const std::string unitWord = h.AreaUnit == kAreaSquareFeet ? "Ft" : "Mt";

  out << "Facility" << Blanks(27) << "---" << ShortMonth(s.run, h.FieldMonth + 1) << " " << NumberItem(h.FieldYear)
      << "---" << Blanks(6) << sizeWord;
  if (!plus) out << Blanks(18);
  out.EndLine();
  out << " Map Key    Name" << Blanks(21) << "Volume   /Sq" << unitWord << Blanks(7);
  if (plus) {
    out << (set2 ? "Area   % Expl  Flavor   Norm  Radius" : "Area     Draw   Image  Curve  Radius");
  } else {
    out << (set2 ? "Area   % Expl   Flavor" : "Area     Draw    Image");
  }
  out.EndLine();
  out.Empty();

  constexpr std::string_view kWhole = "###,###,##0";
  const bool addresses = !plus && s.sys.SysSettings.IncludeAddresses != 0;
  const std::vector<size_t> list = ListedFacilities(s);
  float TV = 0, TS = 0, TI = 0;
  for (size_t f : list) {
    const FacilityRec& r = m.Facilities[f];
    // The size table may be shorter than the facility table; a facility beyond its end counts with
    // size 0.
    const float size = f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f;
    // Sizes of 1 or less give no meaningful quotient and print 0, though the volume still enters
    // the totals.
    const float VA = size > 1 ? r.ObservedVolume / size : 0.0f;
    out << FmtMapKey(r.MapKey) << Blanks(plus ? 4 : 3) << StoredText(r.Name) << Blanks(3)
        << Fld(r.ObservedVolume, kWhole, 12) << Fld(VA, "#.00", 9) << Fld(size, kWhole, 11) << Fld(r.DrawPct, "0", 9)
        << Fld(r.Image, "###0", plus ? 7 : 8);
    if (plus) {
      // A radius under 0.01 counts as not set, and the model's default is printed in its place.
      const float radius = r.Radius >= 0.01f ? r.Radius : h.DefaultRadius;
      out << Fld(r.Curve, "#.00", 8) << Fld(radius, "#.00", 8);
    }
    out.EndLine();
    if (addresses) out.Line(Blanks(12) + (f <= m.CrossStreet.size() ? StoredText(m.CrossStreet[f]) : Blanks(32)));
    TV += r.ObservedVolume;
    TS += size;
    TI += r.Image;
  }
  const float N = static_cast<float>(list.size());
  if (!plus) {
    out.Empty();
    out.Line(" Total   " + Blanks(21) + Fld(TV, kWhole, 12) + Blanks(9) + Fld(TS, kWhole, 11) + Blanks(17));
  }
  // The averages divide by the number of stores, so an empty list has to stop here. The shorter
  // report has already printed totals of 0 by then.
  if (list.empty()) return;
  if (plus) out.Empty();
  // Volume per area is total volume over total size, not the mean of the column: 1,000 on 100 and
  // 9,000 on 300 show 10 and 30, but average 25.
  out << " Average " << Blanks(21) << Fld(TV / N, kWhole, 12) << Fld(TS > 0 ? TV / TS : 0.0f, "#.00", 9)
      << Fld(TS / N, kWhole, 11) << Blanks(9) << Fld(TI / N, "###0", plus ? 7 : 8);
  if (plus) out << Blanks(20);
  out.EndLine();
}

}  // namespace

void ReptB2(WriterRun& run) { StoresInOperation(run, false); }
void ReptB12(WriterRun& run) { StoresInOperation(run, true); }

// ---- B16 ----

void ReptB16(WriterRun& run) {
  const Session& s = run.s;
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const VocabularyWords& words = s.run.Vocabulary;
  ReportText& out = run.out;
  out.Line(" Sector    --------Location-------             --------Population--------         ");
  out << (h.Coordinates != kCoordinatesPlanar ? "Map Key     Longitude     Latitude   "
                                              : "Map Key        X             Y      ")
      << words.PceWordDotted << Blanks(6) << FormatPicture(static_cast<double>(h.FieldYear), "0000") << Blanks(6)
      << FormatPicture(static_cast<double>(h.FieldYear + h.SecondPopYears), "0000") << Blanks(6)
      << FormatPicture(static_cast<double>(h.FieldYear + h.ThirdPopYears), "0000") << Blanks(4) << words.FloatWord;
  out.EndLine();
  out.Empty();

  constexpr std::string_view kWhole = "###,###,##0";
  constexpr std::string_view kCents = "###.00";
  const std::vector<size_t> list = ListedSectors(s);
  double P1 = 0, P2 = 0, P3 = 0, V = 0, F = 0;
  for (size_t i : list) {
    const SectorRec& r = m.Sectors[i];
    out << FmtMapKey(r.MapKey) << Fld(r.X, "##.000000", 12, 13) << Fld(r.Y, "##.000000", 12, 13)
        << Fld(r.Pce, kCents, 6, 9) << Fld(static_cast<double>(r.CurrentPop), kWhole, 13, 10)
        << Fld(static_cast<double>(r.SecondPop), kWhole, 13, 10) << Fld(static_cast<double>(r.ThirdPop), kWhole, 13, 10)
        << Fld(r.FloatPct, kCents, 8, 9);
    out.EndLine();
    const float potential = static_cast<float>(r.CurrentPop) * r.Pce;
    P1 += r.CurrentPop;
    P2 += r.SecondPop;
    P3 += r.ThirdPop;
    V += potential;
    // Here the percentage is not divided by 100, so F over V is already a percentage weighted by
    // potential: 100 at 10 and 300 at 20 give 7,000 / 400 = 17.5.
    F += potential * r.FloatPct;
  }
  out.Empty();
  out.Line("Total   " + Blanks(32) + Fld(P1, kWhole, 12, 13) + Fld(P2, kWhole, 21, 10) + Fld(P3, kWhole, 21, 10) +
           Blanks(9));
  const double floatAverage = V > 0 ? F / V : 0.0;
  // Must come before the division by N below, because it needs the total population and P1 is then
  // overwritten with the average per sector.
  const double pceAverage = P1 > 0 ? V / P1 : 0.0;
  // With no sectors listed the sums are already 0 and stay so, which avoids dividing by 0.
  if (!list.empty()) {
    const double N = static_cast<double>(list.size());
    P1 /= N;
    P2 /= N;
    P3 /= N;
  }
  out.Line("Average " + Blanks(14) + Fld(pceAverage, kCents, 21, 12) + Fld(P1, kWhole, 12, 10) +
           Fld(P2, kWhole, 21, 10) + Fld(P3, kWhole, 22, 10) + Fld(floatAverage, kCents, 23, 9));
}

}  // namespace tavri
