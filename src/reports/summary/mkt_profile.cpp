/*
 * Builds a market report on one sheet: population, potential and facility figures with a narrative
 * in the upper rows, and from row 50 a block per facility or per chain. BuildMktProfile takes the
 * facility sizes once and hands them to each part, so all of them work on the same facility count
 * and the same areas. The layout and column formats come first, then the texts, then the final row
 * count and the fitting. Market totals are read from the session's calculated results, while
 * SumSectors and SumFacilities derive the averages and extremes from the model.
 */
#include "reports/summary/mkt_profile.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/chain_groups.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/run_on_texts.h"
#include "reports/summary/chain_summary.h"
#include "reports/summary/hand_overs.h"
#include "reports/summary/trade_area.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kCols = 5;
constexpr std::array<double, kCols> kWidths = {15, 20, 9, 9, 30};
constexpr int kNarrativeChars = 200;
// First row of the closing section. The profile's fixed rows end at 47, and BuildMktProfile
// changes the format of columns 3 to 5 at this row.
constexpr int kSectionRow = 50;

// Singular, plural and sign begin with a space so they can be joined straight to a number or word.
// shortUnit has none because it opens a narrative line. Words fills the fields by position, so
// their order matters.
struct AreaWords {
  std::string singular, plural, shortUnit, sign;
};

AreaWords Words(const ModelHeader& h) {
  if (h.AreaUnit == kAreaSquareFeet) return {" square foot", " square feet", "foot", " SF"};
  return {" square meter", " square meters", "meter", " SM"};
}

// The stored key counts hundredths, so 1250 stands for 12.5. StripEndDot is for whole keys such as
// 1200, which have no decimals to show after the point.
std::string KeyText(int32_t key) {
  std::string text = FormatPicture(key / 100.0, "#.##");
  return StripEndDot(text);
}

std::string NameText(const FacilityRec& r) { return Trim(CutAtNul(r.Name.str())); }

std::string MonthYearText(const Session& s) {
  return FullMonth(s.run, s.model.Header.FieldMonth + 1) + " " + std::to_string(s.model.Header.FieldYear);
}

// A label (column 2) and a value (column 4) in the given format.
void Figure(Sheet& sheet, int r, std::string_view label, double value, const DataFormat& format) {
  sheet.SetText(2, r, label);
  FormatDataBlock(sheet, 4, 4, r, r, format);
  sheet.SetNumber(4, r, value);
}

// Whole numbers, whole dollars and dollars with cents, all with separators.
constexpr DataFormat kWhole{true, 0, true, HAlign::Right, false};
constexpr DataFormat kDollars{true, 0, true, HAlign::Right, true};
constexpr DataFormat kCents{true, 2, true, HAlign::Right, true};

// ---- the profile above the closing section ----

void Narrative(Sheet& sheet, int r, const std::string& text) { sheet.SetText(2, r, text); }

// Writes to fixed rows, so a narrative sentence is split by hand over consecutive rows and
// rewording one line affects its neighbours. The market totals must already be calculated. Each
// ratio is guarded against an empty market, which leaves a blank cell, a zero or an empty piece of
// text.
void WriteProfile(const Session& s, const std::vector<float>& sizes, Sheet& sheet) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const MarketTotalsRec& t = s.calc.MarketTotals;
  const VocabularyWords& w = s.run.Vocabulary;
  const AreaWords area = Words(h);
  // Q is the sales the facilities draw from the trade area and drives the market share. O is their
  // total observed sales and drives the figures per area and per facility.
  const double V = t.Potential, Q = t.Volume, O = t.ObservedVolume, L = t.Float;
  const double P = t.Population;
  const double n = static_cast<double>(sizes.size());
  const std::string fieldYear = std::to_string(h.FieldYear);

  WriteTitle(sheet, 3, 1, "Population and Potential Profile");
  WriteTitle(sheet, 3, 2, MonthYearText(s));
  sheet.SetHAlign(Block::Range(3, 1, 3, 2), HAlign::Center);

  Figure(sheet, 4, "Potential", V, kDollars);
  sheet.SetText(2, 5, w.PceWordDotted);
  FormatDataBlock(sheet, 4, 4, 5, 5, kCents);
  // Without population the label and format stay and the cell is left empty.
  if (P > 0) sheet.SetNumber(4, 5, V / P);
  Figure(sheet, 7, std::to_string(h.CensusYear) + " Census Population", t.CensusPopulation, kWhole);
  Figure(sheet, 8, fieldYear + " Estimated Population", P, kWhole);
  Figure(sheet, 9, std::to_string(h.FieldYear + h.ThirdPopYears) + " Estimated Population", t.ThirdPopulation, kWhole);

  const SectorSums sec = SumSectors(m, P);
  const double perPerson = P > 0 ? V / P : 0.0;
  Narrative(sheet, 11,
            "The current population in the trade area is " + FormatPicture(P, "###,###,###") +
                " people and the average " + w.PceWordDotted + " is  " + FormatPicture(perPerson, "$###.00") + ",");
  // With no sectors the indices in sec still say 1, so the line that names the sectors is left
  // out.
  if (SectorsInUse(m) >= 1) {
    const SectorRec& hi = m.Sectors[sec.high];
    const SectorRec& lo = m.Sectors[sec.low];
    Narrative(sheet, 12,
              "ranging from a high of  " + FormatPicture(hi.Pce, "$###.00") + " in Sector " +
                  FormatPicture(hi.MapKey / 100.0, "####") + " to a low of  " + FormatPicture(lo.Pce, "$###.00") +
                  " in Sector " + FormatPicture(lo.MapKey / 100.0, "####") + ".  The total potential is ");
  }
  // The shares stay fractions because the pictures they go through carry their own percent sign.
  // Rows 31 and 33 use a plain number format and so multiply by 100: 0.25 here is 25 there.
  const double share = V > 0 ? Q / V : 0.0;
  const double floatShare = V > 0 ? (V - Q) / V : 0.0;
  Narrative(sheet, 13,
            FormatPicture(V, "$###,###,###,###") + " and the " + FormatPicture(n, "###,###") +
                " facilities identified are receiving " + FormatPicture(Q, "$###,###,###") + " or a " +
                FormatPicture(share, "##.00%") + " market share.");
  Narrative(sheet, 14,
            "Total " + w.FloatWordLower + ", which consists of minor facilities and leakage, is  " +
                FormatPicture(V - Q, "$###,###,###") + " or " + FormatPicture(floatShare, "##.##%") + ".");
  Narrative(sheet, 16,
            "The " + fieldYear + " estimated median income for the trade area is " +
                FormatPicture(sec.income, "$#,###,##0") + " with an average household size");
  // Household size comes in hundredths and the group shares in tenths of a percent, so 271 is
  // written as 2.71 and 125 as 12.5.
  Narrative(sheet, 17,
            "of " + FormatPicture(sec.householdSize / 100, "#.00") + " people.  The demographic makeup is " +
                FormatPicture(sec.white / 10, "0.0") + "% white, " + FormatPicture(sec.black / 10, "0.0") +
                "% black, " + FormatPicture(sec.hispanic / 10, "0.0") + "% Hispanic and " +
                FormatPicture(sec.asian / 10, "0.0") + "%");
  Narrative(sheet, 18,
            "Asian.  Additionally " + FormatPicture(sec.under18 / 10, "0.0") +
                "% of the residents are under the age of 18, " + FormatPicture(sec.over65 / 10, "0.0") +
                "% are over the age of");
  Narrative(sheet, 19,
            "65, " + FormatPicture(sec.college / 10, "0.0") + "% are in college housing and " +
                FormatPicture(sec.military / 10, "0.0") + "% are in military housing.");

  sheet.SetText(3, 24, " Facility Profile");
  sheet.SetHAlign(Block::Cell(3, 24), HAlign::Center);
  WriteTitle(sheet, 3, 25, MonthYearText(s));
  sheet.SetHAlign(Block::Cell(3, 25), HAlign::Center);
  Figure(sheet, 27, "Number of Facilities - Total", n, kWhole);
  Figure(sheet, 29, "Potential", V, kDollars);
  Figure(sheet, 30, "Facility Sales Within Trade Area", Q, kDollars);
  sheet.SetText(2, 31, "Facility Percent");
  sheet.SetText(2, 32, w.FloatWord);
  FormatDataBlock(sheet, 4, 4, 32, 32, kDollars);
  sheet.SetNumber(4, 32, L);
  sheet.SetText(2, 33, w.FloatWord + " Percent ");
  // This block spans rows 31 to 33 and so also replaces the dollar format of row 32, which the
  // next line puts back.
  FormatDataBlock(sheet, 4, 4, 31, 33, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 4, 4, 32, 32, kDollars);
  if (V > 0) {
    sheet.SetNumber(4, 31, Q / V * 100);
    sheet.SetText(5, 31, "%");
    sheet.SetNumber(4, 33, L / V * 100);
    sheet.SetText(5, 33, "%");
  }

  const FacilitySums fac = SumFacilities(m, sizes);
  auto named = [&](size_t f) { return NameText(m.Facilities[f]) + " - Map Key " + KeyText(m.Facilities[f].MapKey); };
  // Index 0 means no facility qualified. Here that is the case when no observed volume is above
  // zero.
  if (fac.highest) {
    sheet.SetText(2, 35, "Highest Volume Facility");
    Figure(sheet, 36, "    " + named(fac.highest), m.Facilities[fac.highest].ObservedVolume, kDollars);
  }
  if (fac.largest) {
    sheet.SetText(2, 37, "Largest Facility");
    // Facilities count from 1 and sizes from 0, hence the minus one.
    Figure(sheet, 38, "    " + named(fac.largest), sizes[fac.largest - 1], kWhole);
    sheet.SetText(5, 38, area.sign);
  }
  const double A = fac.area;
  if (A > 0) {
    const std::string sizeLabel = h.SizeBasis == 1 ? "Sales Area" : "Total Area";
    Figure(sheet, 40,
           "Sales Per " + sizeLabel +
               (h.AreaUnit == kAreaSquareFeet ? " Square Foot - Average" : " Square Meter - Average"),
           O / A, kCents);
    // Either line can be missing on its own: highRatio stays 0 when no ratio is above 0, lowRatio
    // when none is below 1,000.
    if (fac.highRatio) Figure(sheet, 41, "    High (" + named(fac.highRatio) + ")", fac.high, kCents);
    if (fac.lowRatio) Figure(sheet, 42, "    Low (" + named(fac.lowRatio) + ")", fac.low, kCents);
  }

  Narrative(sheet, 44,
            "Combined the " + FormatPicture(n, "0") + " facilities contain a total of " +
                FormatPicture(A, "##,###,###,###") + area.plural + " with total sales of " +
                FormatPicture(O, "$#,###,###,###") + ".");
  auto perFacility = [&](double x) { return n > 0 ? x / n : 0.0; };
  Narrative(sheet, 45,
            "The facilities average " + FormatPicture(perFacility(A), "##,###,###,###") + area.plural + " and " +
                FormatPicture(perFacility(O), "$##,###,###,###") + " in sales.  The average sales per square");
  // Without any size the two figures per unit of area are left out; the rest of the line stays.
  const std::string perArea = A > 0 ? FormatPicture(O / A, "$#.##") : "";
  // Area per person and persons per area are inverses with separate guards: 20,000 units for
  // 10,000 people give 2 per capita and 0.5 persons per unit.
  const std::string perCapita = P > 0 ? FormatPicture(A / P, "#.##") : "";
  const std::string persons = A > 0 ? FormatPicture(P / A, "0.0#") : "";
  Narrative(sheet, 46,
            area.shortUnit + " is " + perArea + ".  There are " + perCapita + area.plural + " per capita, " + persons +
                " persons per" + area.singular + " and " + FormatPicture(perFacility(P), "###,###"));
  Narrative(sheet, 47, "persons per facility.");
}

// ---- the closing sections ----

std::string StoredText(std::string_view text) { return CutAtNul(text); }

// Rows: the last facility's legend row and one more.
int WriteStores(const Session& s, const std::vector<float>& sizes, Sheet& sheet, Progress& progress) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const VocabularyWords& w = s.run.Vocabulary;
  const AreaWords area = Words(h);
  const double V = s.calc.MarketTotals.Potential;
  const int n = static_cast<int>(sizes.size());
  const std::string_view period = h.VolumePeriod == 1 ? "Monthly " : h.VolumePeriod == 2 ? "Annual " : "Weekly ";
  const std::string_view legend =
      h.RatingsScale == 5
          ? "Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent"
      : h.RatingsScale == 10 ? "Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent"
                             : "";
  constexpr std::string_view kCount = "###,###";

  sheet.SetText(2, kSectionRow, "COMPETITION");
  // Base offset of the blocks, which start at row 20 * i + d, so the first is at 52. It grows by
  // one for each second adjacent retail line and thereby moves the later blocks down.
  int d = 32;
  ProgressSteps steps(progress, n);
  for (int i = 1; i <= n; ++i, steps.Advance()) {
    const size_t f = static_cast<size_t>(i);
    const FacilityRec& r = m.Facilities[f];
    // Taken before d can grow in this pass. The rows above the second retail line use R, while
    // that line and the legend are computed again from the raised d.
    const int R = 20 * i + d;
    sheet.SetHAlign(Block::Range(3, R, 4, R + 3), HAlign::Center);
    sheet.SetText(3, R, "Map Key " + KeyText(r.MapKey));
    sheet.SetText(3, R + 1, NameText(r));
    // The cross streets can be fewer than the facilities, and a facility past their end gets an
    // empty text.
    sheet.SetText(3, R + 2, f <= m.CrossStreet.size() ? Trim(CutAtNul(m.CrossStreet[f].str())) : std::string());
    const FacilityText& ft = m.FacilityTexts[f];
    const std::string city = Trim(CutAtNul(ft.City.str()));
    // The state is written only together with a city, so an empty city leaves this row blank.
    if (!city.empty()) sheet.SetText(3, R + 3, city + ", " + StoredText(ft.State.str()));

    const double z = sizes[f - 1];
    std::string volume = std::string(period) + "Volume - " + FormatPicture(r.ObservedVolume, "$###,###,##0");
    // A facility without a size has no volume per unit of area: the line ends with the volume.
    if (z != 0) volume += " or " + FormatPicture(r.ObservedVolume / z, "$##0.00") + " per" + area.singular;
    sheet.SetText(2, R + 5, volume);
    sheet.SetText(5, R + 5, "Ratings");
    // The market share uses the calculated volume, not the observed one printed above it. A
    // facility without a calculated volume shows a share of zero.
    const double calculated = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0;
    sheet.SetText(2, R + 6, FormatPicture(V > 0 ? calculated / V : 0.0, "#0.00%") + " Market Share");
    sheet.SetText(5, R + 6, "Operations - " + FormatPicture(r.Operation, "#0"));
    sheet.SetText(2, R + 7, "Total Area - " + FormatPicture(static_cast<double>(r.TotalArea), kCount) + area.plural);
    sheet.SetText(5, R + 7, "External Conditions - " + FormatPicture(r.ExteriorCondition, "#0"));
    sheet.SetText(2, R + 8, "Sales Area - " + FormatPicture(static_cast<double>(r.SalesArea), kCount) + area.plural);
    sheet.SetText(5, R + 8, "Internal Conditions - " + FormatPicture(static_cast<double>(r.InteriorCondition), "#0"));
    sheet.SetText(2, R + 9, "Check Outs - " + FormatPicture(static_cast<double>(r.Checkouts), kCount));
    sheet.SetText(5, R + 9, "Meat - " + FormatPicture(r.Rating1, "#0"));
    sheet.SetText(2, R + 10, "Primary Parking - " + FormatPicture(static_cast<double>(r.Parking), kCount));
    sheet.SetText(5, R + 10, "Produce - " + FormatPicture(r.Rating2, "##0"));
    sheet.SetText(2, R + 11, "Store Hours - " + FormatPictureText(StoredText(r.Hours.str()), kCount));
    sheet.SetText(5, R + 11, "Deli - " + FormatPicture(r.Rating3, "#0"));
    sheet.SetText(2, R + 12, w.DrawWord + " - " + FormatPicture(r.DrawPct, kCount));
    sheet.SetText(5, R + 12, "Bakery - " + FormatPicture(r.Rating4, "#0"));
    sheet.SetText(2, R + 13, w.ImageWord + " - " + FormatPicture(r.Image, kCount));
    sheet.SetText(
        5, R + 13,
        std::string(h.RatingsKind == 1 ? "Pharmacy - " : "Natural Foods - ") + FormatPicture(r.Rating5, "#0"));
    sheet.SetText(2, R + 14,
                  w.ImageWord + " Rank - " + FormatPicture(static_cast<double>(r.ImageRank), kCount) + " of " +
                      FormatPicture(static_cast<double>(n), "#"));
    sheet.SetText(2, R + 15, "Adjacent Retail - " + FormatPictureText(StoredText(r.AdjacentRetail1.str()), kCount));
    if (!Trim(CutAtNul(r.AdjacentRetail2.str())).empty()) {
      // With a second line in facility 1, d becomes 33: the line goes to row 68, the legend to 70
      // and the next block starts at 73. Without it the legend is at 69 and the next block at 72.
      ++d;
      sheet.SetText(2, 20 * i + d + 15,
                    "Adjacent Retail 2 - " + FormatPictureText(StoredText(r.AdjacentRetail2.str()), kCount));
    }
    if (!legend.empty()) sheet.SetText(2, 20 * i + d + 17, legend);
  }
  // One facility without a second retail line gives 70. If all n have one, d ends at 32 + n and
  // the result is 21 * n + 50, the number of rows BuildMktProfile lays out, so the section fits.
  return n * 20 + d + 18;
}

// One chain's sums over its facilities. trade is the part of the volume that DrawPct assigns to
// the trade area, and share is that part in percent of the potential, kept for the sorting.
struct ChainRow {
  std::string name;
  int count = 0;
  double volume = 0, trade = 0, area = 0, share = 0;
};

// Rows, or 0 when no facility is open.
int WriteChains(const Session& s, const std::vector<float>& sizes, Sheet& sheet, Progress& progress) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const AreaWords area = Words(h);
  const double V = s.calc.MarketTotals.Potential;
  const size_t n = sizes.size();
  // The range test comes first so that the closed flag is read only for facilities that also have
  // a size.
  auto open = [&](int f) { return static_cast<size_t>(f) <= n && !m.ClosedFlag[static_cast<size_t>(f)]; };
  const ChainGroups g = GroupChains(m, open);
  // Returns before anything is written to the closing section, and the caller turns the 0 into a
  // message.
  if (g.names.empty()) return 0;

  std::vector<ChainRow> chains(g.names.size());
  for (size_t c = 0; c < chains.size(); ++c) chains[c].name = g.names[c];
  // chainOf has an unused slot 0, so its facilities number one less than its size. The empty case
  // is tested apart because an unsigned size minus one would wrap to a huge count.
  const size_t facilities = g.chainOf.empty() ? 0 : std::min(g.chainOf.size() - 1, n);
  ProgressSteps steps(progress, static_cast<int64_t>(facilities));
  for (size_t f = 1; f <= facilities; ++f, steps.Advance()) {
    const int c = g.chainOf[f];
    // A negative number marks a facility that belongs to no listed chain.
    if (c < 0) continue;
    const FacilityRec& r = m.Facilities[f];
    ChainRow& row = chains[static_cast<size_t>(c)];
    ++row.count;
    row.volume += r.ObservedVolume;
    // A DrawPct of 80 on a volume of 50,000 adds 40,000.
    row.trade += static_cast<double>(r.DrawPct) / 100 * r.ObservedVolume;
    row.area += sizes[f - 1];
  }
  for (ChainRow& c : chains) c.share = V > 0 ? c.trade / V * 100 : 0.0;
  // The stable sort leaves chains of equal share in the order GroupChains gave them. Without
  // potential the shares are all zero and that whole order stands.
  std::stable_sort(chains.begin(), chains.end(),
                   [](const ChainRow& a, const ChainRow& b) { return a.share > b.share; });

  const std::string_view period = h.VolumePeriod == 1 ? " monthly " : h.VolumePeriod == 2 ? " annual " : " weekly ";
  sheet.SetText(2, kSectionRow, "Chains");
  int p = 0;
  for (const ChainRow& c : chains) {
    // Seven rows per chain: the first block starts at row 53, the second at 60. A block uses five
    // of them and leaves two empty.
    const int top = 7 * ++p + 46;
    sheet.SetText(2, top, c.name);
    sheet.SetText(2, top + 1, c.count == 1 ? std::string("1 Facility") : std::to_string(c.count) + " Facilities");
    sheet.SetText(2, top + 2, FormatPicture(c.area, "###,###,###,###") + area.plural);
    sheet.SetText(2, top + 3, FormatPicture(V > 0 ? c.trade / V : 0.0, "#0.00%") + " Market Share");
    // Dividing by the count rests on each name from GroupChains having at least one facility
    // counted in the loop above.
    std::string average = "The average" + std::string(period) + "sales per store for this chain are " +
                          FormatPicture(c.volume / c.count, "$###,###,##0");
    // A chain without any size has no sales per unit of area: the line ends with the average.
    if (c.area != 0) average += " or " + FormatPicture(c.volume / c.area, "$##0.00") + " per" + area.singular + ".";
    sheet.SetText(2, top + 4, average);
  }
  // The last text stands in row 7 * chains + 50, so this adds one closing row: two chains end at
  // row 64 and give 65.
  return 7 * static_cast<int>(chains.size()) + 51;
}

}  // namespace

// Adds one sector to the running sums, drawing on both of its records. With weights that total 1
// the sums are averages in tenths of a percent: shares of 400 and 200 weighted 0.25 and 0.75 give
// 250, or 25.0%. With other weights the caller has to divide.
void DemographicSums::Add(double weight, const SectorRec& r, const SectorDemo& d) {
  white += weight * d.WhitePct;
  black += weight * d.BlackPct;
  asian += weight * d.AsianPct;
  other += weight * r.OtherPct;
  hispanic += weight * d.HispanicPct;
  under18 += weight * d.Under18Pct;
  over65 += weight * d.Over65Pct;
  college += weight * r.CollegePct;
  military += weight * r.MilitaryPct;
}

// Goes over the sectors twice, because a sector's household weight needs the total of households
// first. The group shares are weighted by current population over the given total, so they are
// true averages only if that total matches the sectors' sum.
SectorSums SumSectors(const Model& m, double population) {
  SectorSums out;
  const size_t n = SectorsInUse(m);
  double households = 0;
  for (size_t i = 1; i <= n; ++i) {
    const double h = m.SectorDemos[i].HouseholdSize;
    // Sectors with no household size are left out to avoid dividing by zero. Sizes are in
    // hundredths, so the total is in hundredths of households too, which cancels out in the weight
    // below.
    if (h > 0.1) households += m.Sectors[i].BasePop / h;
  }
  for (size_t i = 1; i <= n; ++i) {
    const SectorRec& r = m.Sectors[i];
    const SectorDemo& d = m.SectorDemos[i];
    if (r.Pce > m.Sectors[out.high].Pce) out.high = i;
    if (r.Pce < m.Sectors[out.low].Pce) out.low = i;
    const double w = population > 0 ? r.CurrentPop / population : 0.0;
    const double q = d.HouseholdSize * households;
    // BasePop / q is the sector's part of the households. Sectors of 1,000 people at 250 and 900
    // at 300 count 4 and 3, so the first has q = 1,750 and weight 4/7, and the average size is
    // 271.43. A size of zero makes q, and so the weight, zero without a division.
    const double h = q > 1 ? r.BasePop / q : q;
    out.Add(w, r, d);
    out.householdSize += h * d.HouseholdSize;
    out.income += h * static_cast<double>(d.MedianIncome);
  }
  return out;
}

// One pass with strict comparisons, so the first of equals stays. An index left at 0 tells
// WriteProfile to leave out the matching lines.
FacilitySums SumFacilities(const Model& m, const std::vector<float>& sizes) {
  FacilitySums out;
  for (size_t f = 1; f <= sizes.size(); ++f) {
    const FacilityRec& r = m.Facilities[f];
    const double z = sizes[f - 1];
    if (r.ObservedVolume > out.highestVolume) {
      out.highestVolume = r.ObservedVolume;
      out.highest = f;
    }
    // A facility without a size can still have the highest volume, tested above, but takes no part
    // in the area, the largest size or the ratios.
    if (!(z > 0)) continue;
    out.area += z;
    if (z > out.largestSize) {
      out.largestSize = z;
      out.largest = f;
    }
    const double ratio = r.ObservedVolume / z;
    if (ratio > out.high) {
      out.high = ratio;
      out.highRatio = f;
    }
    if (ratio < out.low) {
      out.low = ratio;
      out.lowRatio = f;
    }
  }
  return out;
}

// Order matters here: layout, column formats, profile, closing section, row count, then fitting.
// The returned message is for the caller to show, and the sheet is complete with the profile even
// when it is not empty.
std::string BuildMktProfile(const Session& s, bool stores, Sheet& sheet, Progress& progress) {
  const std::vector<float> sizes = ReportSizes(s.model, s.sys.SysSettings);
  const int n = static_cast<int>(sizes.size());
  ReportSheetSpec spec;
  // A facility with a second adjacent retail line takes one row more (WriteStores' d).
  spec.rows = stores ? n * 21 + 50 : n * 7 + 50;
  spec.cols = kCols;
  spec.widths = kWidths;
  spec.overflow = true;  // the narrative lines run on across columns 2 to 5
  LayOutReportSheet(sheet, spec);
  FormatDataBlock(sheet, 2, 2, 3, spec.rows, DataFormat::Text(HAlign::Left));
  // Follows the general text format of column 2 and sets its cell format again, with the length
  // the narrative lines need.
  sheet.ApplyStyle(Block::Range(2, 3, 2, spec.rows), [] {
    StylePatch p;
    p.format = CellFormat::Text(kNarrativeChars);
    return p;
  }());
  // A default for the figures of the upper part. It has to precede WriteProfile, which gives
  // single cells of this column their dollar and decimal formats.
  FormatDataBlock(sheet, 4, 4, 3, kSectionRow - 1, kWhole);
  FormatDataBlock(sheet, 3, 3, kSectionRow, spec.rows, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 4, 5, kSectionRow, spec.rows, DataFormat::Text(HAlign::Left));
  SetNotBold(sheet, 1, kCols, 3, spec.rows);
  WriteProfile(s, sizes, sheet);

  int rows = stores ? WriteStores(s, sizes, sheet, progress) : WriteChains(s, sizes, sheet, progress);
  // A result of 0 leaves the sheet at the row count it was laid out with.
  if (rows > 0) sheet.SetRowCount(rows);
  // The figures first, then the texts beside them.
  FitColumnsToTexts(sheet, 4, 4, 1, kSectionRow - 1);
  // Takes the row count from the sheet, so it must come after SetRowCount.
  FitRunOnTexts(sheet, 3, sheet.RowCount());
  // Only the chain section can return 0, since WriteStores yields 50 even without facilities.
  return rows == 0 ? std::string(kNoOpenStores) : std::string();
}

void RptMktProfile(ReportContext& ctx, std::string_view kind) {
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  RankByImageIfUnranked(ctx.s, ctx.grids.spfacil1);
  const std::string message = BuildMktProfile(ctx.s, kind == "St", ctx.grids.spReport, ctx.ui);
  if (!message.empty()) ctx.ui.MsgBox(message);
}

}  // namespace tavri
