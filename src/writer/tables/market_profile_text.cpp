// B11 and B13: the marketplace profile in the report text (population and potential, facility
// profile, then the competition or the chains).
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "base/numeric_text.h"
#include "calc/geometry.h"
#include "calc/market_totals.h"
#include "reports/chain_groups.h"
#include "reports/summary/mkt_profile.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/tables/balance_tables.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

// singular, plural and sign begin with a blank so that they can follow a number directly, as in
// "500" and " square feet". word has none, because it opens a line.
struct Units {
  std::string singular, plural, word, sign;
};

Units UnitsOf(const ModelHeader& h) {
  // Any area unit other than square feet is treated as metric.
  if (h.AreaUnit == kAreaSquareFeet) return {" square foot", " square feet", "feet", " SF"};
  return {" square meter", " square meters", "meters", " SM"};
}

// A map key rounded to a whole number; no text for no sector.
std::string WholeKey(int32_t key) { return FormatPicture(key / 100.0, "####"); }

// Fits a line of running text to 79 columns. Text that is too long loses its end, so wording added
// to a line can push its last words out.
std::string Narrative(const std::string& text, int blanks = 30) { return TextField(text + Blanks(blanks), 79); }

// Unlike TextField this does not cut: text that already fills the width comes back unchanged, and
// a long facility name moves the amount after it to the right.
std::string Padded(const std::string& text, size_t width) {
  return TextWidth(text) >= width ? text : text + Blanks(static_cast<int>(width - TextWidth(text)));
}

// k blanks either side, k half the room left, halves to the even number.
std::string Centred(const std::string& text) {
  // A width of 13 leaves 33.5 a side, which becomes 34 and makes an 81 column line; a width of 15
  // leaves 32.5, which becomes 32 and makes 79.
  const double k = RoundHalfEven((80.0 - static_cast<double>(TextWidth(text))) / 2.0);
  const std::string side = Blanks(static_cast<int>(k));
  return side + text + side;
}

std::string Year(int year) { return std::to_string(year); }

// Reads market totals that must already be calculated; ReptMktProfile sees to that. The figures
// come first as a list, then again inside sentences that run on from one output line to the next,
// so a change in one line has to be read together with its neighbours.
void PopulationSection(const Session& s, ReportText& out) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const MarketTotalsRec& t = s.calc.MarketTotals;
  const VocabularyWords& w = s.run.Vocabulary;
  const double V = t.Potential, W = t.Volume, P = t.Population;
  constexpr std::string_view kWhole = "###,###,###,###";
  out.Line("   Population and Potential Profile");
  out.Line(Blanks(41) + FormatPicture(static_cast<double>(h.FieldYear), " 0000"));
  out.Empty();
  out.Line("Potential" + Blanks(22) + Fld(V, "$###,###,###,##0", 15));
  // Left out without population, as the average would divide by zero.
  if (P > 0) out.Line(w.PceWordDotted + Blanks(25) + Fld(V / P, "$##.00", 15));
  out.Empty();
  out.Line(Year(h.CensusYear) + " Census Population   " + Blanks(6) + Fld(t.CensusPopulation, kWhole, 15));
  out.Line(Year(h.FieldYear) + " Estimated Population" + Fld(P, kWhole, 21));
  // The projection year is an offset from the field year: 2007 with 5 years prints 2012.
  out.Line(Year(h.FieldYear + h.ThirdPopYears) + " Estimated Population" + Fld(t.ThirdPopulation, kWhole, 21));
  out.Empty();

  const SectorSums sec = SumSectors(m, P);
  // sec.high and sec.low are used as sector indexes, which needs at least one sector. Without any,
  // the sentences are still written, with zero amounts and no keys.
  const bool anySector = SectorsInUse(m) >= 1;
  const float hiPce = anySector ? m.Sectors[sec.high].Pce : 0.0f;
  const float loPce = anySector ? m.Sectors[sec.low].Pce : 0.0f;
  const std::string hiKey = anySector ? WholeKey(m.Sectors[sec.high].MapKey) : "";
  const std::string loKey = anySector ? WholeKey(m.Sectors[sec.low].MapKey) : "";
  const double facilities = static_cast<double>(FacilitiesInUse(m));
  out.Line(Narrative("The current population in the trade area is " + FormatPicture(P, "###,###,###") +
                     " people and the average      "));
  out.Line(Narrative(w.PceWordDotted + " is " + FormatPicture(Ratio(V, P), "$###.00") + ", ranging from a high of " +
                     FormatPicture(hiPce, "$###.00") + " in Sector " + hiKey + " to a low           "));
  out.Line(Narrative("of " + FormatPicture(loPce, "$###.00") + " in Sector " + loKey + ".  The total potential is " +
                     FormatPicture(V, "$###,###,###,##0") + ", and the " + FormatPicture(facilities, "###,###") +
                     "         "));
  out.Line(Narrative("facilities identified are receiving " + FormatPicture(W, "$###,###,##0") + " or a " +
                     FormatPicture(Ratio(W, V), "##.##%") + " market share.       "));
  // Worked out as potential less volume, where FacilitySection prints the stored Float. With a
  // potential of 1,000,000 and a volume of 800,000 this gives 200,000, and 20% in the line below.
  out.Line(Narrative("Total " + w.FloatWordLower + ", which consists of minor facilities and leakage, is " +
                     FormatPicture(V - W, "$###,###,##0") + "     "));
  // The text is short, so it is given 70 blanks in place of the usual 30 to fill the line.
  out.Line(Narrative("or " + FormatPicture(Ratio(V - W, V), "##.##%") + ".", 70));
  out.Empty();
  out.Line("The " + Year(h.FieldYear) + " estimated median income for the trade area is " +
           FormatPicture(sec.income, "$#,###,##0") + " with an average ");
  // The averages come as scaled numbers: household size in hundredths, 253 for 2.53 people, and
  // the percentages here and below in tenths, 615 for 61.5%.
  out.Line("household size of " + FormatPicture(sec.householdSize / 100, "#.##") +
           " people.  The demographic makeup is " + FormatPicture(sec.white / 10, "0.0") + "% white, " +
           FormatPicture(sec.black / 10, "0.0") + "% black,");
  out.Line(FormatPicture(sec.hispanic / 10, "0.0") + "% Hispanic and " + FormatPicture(sec.asian / 10, "0.0") +
           "% Asian. Additionally, " + FormatPicture(sec.under18 / 10, "0.0") + "% of the trade area residents  ");
  out.Line("are under the age of 18, " + FormatPicture(sec.over65 / 10, "0.0") + "% are over the age of 65, " +
           FormatPicture(sec.college / 10, "0.0") + "% are in college      ");
  out.Line("housing and " + FormatPicture(sec.military / 10, "0.0") + "% are in military housing." + Blanks(38));
  for (int i = 0; i < 5; ++i) out.Empty();
}

// Gives one size for each facility in use, with facility f at position f - 1. A facility beyond
// the end of FacilitySize gets 0 instead of being left out, because the other sections also use
// the length of this vector as the number of facilities.
std::vector<float> Sizes(const Model& m) {
  const size_t n = FacilitiesInUse(m);
  std::vector<float> sizes(n);
  for (size_t f = 1; f <= n; ++f) sizes[f - 1] = f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f;
  return sizes;
}

// Two sales figures are at work here: W, the volume within the trade area, is set against the
// potential, while O, the observed volume, is used for the averages per facility and per unit of
// area.
void FacilitySection(const Session& s, const std::vector<float>& sizes, ReportText& out) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const MarketTotalsRec& t = s.calc.MarketTotals;
  const VocabularyWords& w = s.run.Vocabulary;
  const Units units = UnitsOf(h);
  const double V = t.Potential, W = t.Volume, O = t.ObservedVolume, F = t.Float, P = t.Population;
  const double n = static_cast<double>(sizes.size());
  out.Line("               Facility Profile");
  out.Empty();
  out.Line(Blanks(45) + FormatPicture(static_cast<double>(h.FieldYear), " 0000"));
  out.Empty();
  out.Line("Number of Facilities - Total" + Blanks(7) + Fld(n, "###,###,###,###", 15) + " ");
  out.Empty();
  out.Line("Total Trade Area Potential" + Blanks(9) + Fld(V, "$###,###,###,##0", 15) + " ");
  out.Line("Facility Sales Within Trade Area" + Blanks(3) + Fld(W, "$###,###,###,###0", 15) + " ");
  // The value is multiplied by 100 and the sign added by hand, since the picture has no % in it.
  // Pictures that contain % take the plain ratio, as in PopulationSection.
  if (V > 0) out.Line("Facility Percent" + Blanks(19) + Fld(W / V * 100, "###.##", 15) + "%");
  out.Line(w.FloatWord + Blanks(30) + Fld(F, "$###,###,###,##0", 15) + " ");
  if (V > 0) out.Line(w.FloatWord + " Percent" + Blanks(22) + Fld(F / V * 100, "###.##", 15) + "%");
  out.Empty();

  // highest, largest, highRatio and lowRatio are facility indexes. Facilities count from 1, so 0
  // means that none was found and the matching lines are skipped.
  const FacilitySums fac = SumFacilities(m, sizes);
  // Builds the label from name and map key; end closes a parenthesis that lead may have opened, as
  // in "High (" and ")".
  auto named = [&](size_t f, std::string_view lead, std::string_view end) {
    const FacilityRec& r = m.Facilities[f];
    return std::string(lead) + TrimmedText(r.Name) + " - Map Key " + Trim(FmtMapKey(r.MapKey)) + std::string(end);
  };
  if (fac.highest) {
    out.Line("Highest Volume Facility" + Blanks(30));
    out.Line(Padded(named(fac.highest, "    ", ""), 35) +
             Fld(m.Facilities[fac.highest].ObservedVolume, "$###,###,###,##0", 15) + Blanks(3));
  }
  if (fac.largest) {
    out.Line("Largest Facility" + Blanks(37));
    out.Line(Padded(named(fac.largest, "    ", ""), 35) + Fld(fac.largestSize, "###,###,###,###", 15) + units.sign);
  }
  const double S = fac.area;
  // Sales per unit of area need an area to divide by; without one the average, high and low lines
  // are all dropped. The sentences further down are written in either case.
  if (S > 0) {
    out.Empty();
    // The wording follows the size basis: 1 stands for sales area, any other value for total area.
    out.Line("Sales Per " + std::string(h.SizeBasis == 1 ? "Sales Area" : "Total Area") +
             (h.AreaUnit == kAreaSquareFeet ? " Square Foot - Average" : " Square Meter - Average") +
             Fld(O / S, "$###.00", 8) + Blanks(3));
    if (fac.highRatio)
      out.Line(Padded(named(fac.highRatio, "    High (", ")"), 40) + Fld(static_cast<float>(fac.high), "$###.00", 10) +
               Blanks(3));
    if (fac.lowRatio)
      out.Line(Padded(named(fac.lowRatio, "    Low (", ")"), 40) + Fld(static_cast<float>(fac.low), "$###.00", 10) +
               Blanks(3));
  }
  out.Empty();
  // An example for these sentences: 10 facilities with 50,000 square feet, sales of 600,000 and
  // 25,000 people give 5,000 square feet and 60,000 in sales per facility, 12 per square foot, 2
  // square feet per capita, 0.5 persons per square foot and 2,500 persons per facility.
  out.Line(Narrative("Combined, the " + std::to_string(sizes.size()) + " facilities contain a total of " +
                     FormatPicture(S, "##,###,###,###") + units.plural + " with total  "));
  out.Line(Narrative("sales of " + FormatPicture(O, "$#,###,###,##0") + ".  The facilities average " +
                     FormatPicture(Ratio(S, n), "##,###,###,###") + units.plural + " and " +
                     FormatPicture(Ratio(O, n), "$##,###,###,##0")));
  out.Line(Narrative("in sales.  The average sales per" + units.singular + " is` " +
                     FormatPicture(Ratio(O, S), "$#.##") + ".  There are " + FormatPicture(Ratio(S, P), "#.##") +
                     " square"));
  // The line before ends in "square", so this one goes on with the bare unit word.
  out.Line(Narrative(units.word + " per capita, " + FormatPicture(Ratio(P, S), "0.0#") + " persons per" +
                     units.singular + " and  " + FormatPicture(Ratio(P, n), "###,###") + " persons per facility."));
  out.Empty();
  out.Empty();
}

// The left text fills columns 1 to 53 and the right one starts in column 54; the whole line is 77
// wide. Longer text on the left is cut, so it cannot move the right column.
std::string TwoColumns(const std::string& left, const std::string& right) {
  return TextField(TextField(left + Blanks(50), 53) + right + Blanks(20), 77);
}

// Writes one block for each entry of sizes, in model order and without looking at ClosedFlag;
// ChainSection does leave closed facilities out.
void CompetitionSection(const Session& s, const std::vector<float>& sizes, ReportText& out) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const VocabularyWords& w = s.run.Vocabulary;
  const Units units = UnitsOf(h);
  const double V = s.calc.MarketTotals.Potential;
  // 1 is monthly, 2 is annual, and any other value is taken as weekly. ChainSection applies the
  // same rule.
  const std::string period = h.VolumePeriod == 1 ? "Monthly " : h.VolumePeriod == 2 ? "Annual " : "Weekly ";
  constexpr std::string_view kCount = "###,###,###";
  out.Line("Competition");
  for (size_t f = 1; f <= sizes.size(); ++f) {
    const FacilityRec& r = m.Facilities[f];
    const FacilityText& ft = m.FacilityTexts[f];
    out.Empty();
    out.Empty();
    out.Line(Centred("Map Key " + Trim(FmtMapKey(r.MapKey))));
    out.Line(Centred(TrimmedText(r.Name)));
    // CrossStreet can be shorter than the facility list. A missing entry still gives a line of
    // blanks, so the lines below keep their place.
    out.Line(Centred(f <= m.CrossStreet.size() ? TrimmedText(m.CrossStreet[f]) : std::string()));
    const std::string city = TrimmedText(ft.City);
    // Without a city the whole line stays empty, which avoids a state behind a lone comma and
    // keeps the block the same height.
    if (city.empty()) {
      out.Empty();
    } else {
      out.Line(Centred(city + ", " + StoredText(ft.State)));
    }
    out.Empty();
    // The inner field is 55 wide, not 53 as in TwoColumns, so the word "Ratings" stands two
    // columns to the right of the entries beneath it.
    out.Line(TextField(TextField(period + "volume - " + FormatPicture(r.ObservedVolume, "$###,###,##0") + " or " +
                                     FormatPicture(Ratio(r.ObservedVolume, sizes[f - 1]), "$##0.00") + " per" +
                                     units.singular + Blanks(50),
                                 55) +
                           "Ratings" + Blanks(20),
                       77));
    // The market share rests on the calculated volume, not on the observed volume printed above
    // it; a facility without a calculated entry counts as 0.
    const double volume = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0;
    out.Line(TwoColumns(FormatPicture(Ratio(volume, V), "#0.00%") + " Market Share",
                        "Operations - " + GeneralNumber(r.Operation)));
    out.Line(TwoColumns("Total Area - " + FormatPicture(static_cast<double>(r.TotalArea), kCount) + units.singular,
                        "External Conditions - " + GeneralNumber(r.ExteriorCondition)));
    out.Line(TwoColumns("Sales Area - " + FormatPicture(static_cast<double>(r.SalesArea), kCount) + units.singular,
                        "Internal Conditions - " + std::to_string(r.InteriorCondition)));
    out.Line(TwoColumns("Checkouts - " + FormatPicture(static_cast<double>(r.Checkouts), kCount),
                        "Meat - " + GeneralNumber(r.Rating1)));
    out.Line(TwoColumns("Primary parking - " + FormatPicture(static_cast<double>(r.Parking), kCount),
                        "Produce - " + GeneralNumber(r.Rating2)));
    // The hours are stored as text, so they are cut at the first NUL and go through the text form
    // of the picture function.
    out.Line(TwoColumns("Store Hours - " + FormatPictureText(CutAtNul(r.Hours.str()), kCount),
                        "Deli - " + GeneralNumber(r.Rating3)));
    out.Line(TwoColumns(w.DrawWord + " - " + FormatPicture(r.DrawPct, kCount), "Bakery - " + GeneralNumber(r.Rating4)));
    // The fifth rating is in use for kinds 1 and 3 and changes its name with the kind. For other
    // kinds the image figure is left out too, because both share this line.
    if (h.RatingsKind == 1 || h.RatingsKind == 3) {
      out.Line(TwoColumns(w.ImageWord + " - " + FormatPicture(r.Image, kCount),
                          (h.RatingsKind == 1 ? "Pharmacy - " : "Natural Foods - ") + GeneralNumber(r.Rating5)));
    }
    out.Line(TextField(w.ImageWord + " Rank - " + FormatPicture(static_cast<double>(r.ImageRank), "#,###") + " of " +
                           FormatPicture(static_cast<double>(sizes.size()), "#0") + Blanks(70),
                       77));
    out.Line(TextField("Adjacent Retail - " + StoredText(r.AdjacentRetail1) + Blanks(70), 77));
    // The second neighbour gets a line only when it holds something besides blanks.
    if (!TrimmedText(r.AdjacentRetail2).empty())
      out.Line(TextField("Adjacent Retail 2 - " + StoredText(r.AdjacentRetail2) + Blanks(70), 77));
    out.Empty();
    // A scale other than 5 or 10 prints no legend.
    if (h.RatingsScale == 5) {
      out.Line("Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent");
    } else if (h.RatingsScale == 10) {
      out.Line("Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent");
    }
  }
}

// Gathers the open facilities into chains, adds up each chain's figures and writes the chains by
// falling market share.
void ChainSection(const Session& s, ReportText& out) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const Units units = UnitsOf(h);
  const double V = s.calc.MarketTotals.Potential;
  out.Line("Chains");
  // The filter passes open facilities only, so closed ones add neither to a chain's count nor to
  // its sales.
  const ChainGroups groups = GroupChains(m, [&](int f) { return !m.ClosedFlag[static_cast<size_t>(f)]; });
  struct Chain {
    int count = 0;
    double observed = 0, drawn = 0, size = 0, share = 0;
  };
  // Runs parallel to groups.names: the number in chainOf picks the same place in both.
  std::vector<Chain> chains(groups.names.size());
  for (size_t f = 1; f < groups.chainOf.size(); ++f) {
    // A negative number means the facility belongs to no group, and it must be skipped before the
    // cast to size_t below.
    if (groups.chainOf[f] < 0) continue;
    const FacilityRec& r = m.Facilities[f];
    Chain& c = chains[static_cast<size_t>(groups.chainOf[f])];
    ++c.count;
    c.observed += r.ObservedVolume;
    // The part of the sales that counts towards market share: 200,000 at a draw of 80 gives
    // 160,000. The averages use the full observed volume.
    c.drawn += r.ObservedVolume * r.DrawPct / 100.0f;
    c.size += f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f;
  }
  // Positions are sorted, not the chains themselves, because groups.names would otherwise no
  // longer match.
  std::vector<size_t> order(chains.size());
  for (size_t i = 0; i < chains.size(); ++i) {
    chains[i].share = Ratio(chains[i].drawn, V) * 100;
    order[i] = i;
  }
  // Largest share first. The sort is stable, so chains with equal shares keep the order in which
  // GroupChains returned them.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return chains[a].share > chains[b].share; });
  const std::string period = h.VolumePeriod == 1 ? " monthly " : h.VolumePeriod == 2 ? " annual " : " weekly ";
  for (size_t i : order) {
    const Chain& c = chains[i];
    out.Empty();
    out.Empty();
    out.Line(groups.names[i]);
    out.Line(c.count == 1 ? "1 Facility" : std::to_string(c.count) + " Facilities");
    out.Line(FormatPicture(c.size, "###,###,###,###") + units.plural);
    out.Line(FormatPicture(Ratio(c.drawn, V), "#0.00%") + " Market Share");
    // The mean is taken over the chain's open facilities: 600,000 over 3 gives 200,000.
    out.Line("The average" + period + "sales for the chain are " + FormatPicture(c.observed / c.count, "$###,###,##0") +
             " or " + FormatPicture(Ratio(c.observed, c.size), "$##0.00") + " per" + units.singular);
  }
}

}  // namespace

// Formats what the session already holds and calculates no totals itself. The sizes are gathered
// once and shared, so the facility count agrees between the sections that use them.
void BuildMktProfile(const Session& s, std::string_view mode, ReportText& out) {
  const std::vector<float> sizes = Sizes(s.model);
  PopulationSection(s, out);
  FacilitySection(s, sizes, out);
  // Only the exact text "St" selects the competition; any other mode gives the chains.
  if (mode == "St") {
    CompetitionSection(s, sizes, out);
  } else {
    ChainSection(s, out);
  }
}

void ReptMktProfile(WriterRun& run, std::string_view mode) {
  // A potential of zero is taken to mean that the totals have not been calculated yet. They have
  // to be in place before BuildMktProfile, which reads them in every section; totals with a
  // nonzero potential are used as they are.
  if (run.s.calc.MarketTotals.Potential == 0) RunMktTotals(run.s, run.ui);
  BuildMktProfile(run.s, mode, run.out);
}

void ReptB11(WriterRun& run) { ReptMktProfile(run, "St"); }
void ReptB13(WriterRun& run) { ReptMktProfile(run, "Ch"); }

}  // namespace tavri
