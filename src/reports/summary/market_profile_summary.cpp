/*
 * Scans the facilities and then the sectors of a model once, keeping running sums and the index of
 * the highest and lowest holder of each measure, and turns them into one six-column sheet. Small
 * trackers do the comparing: one kind holds indices alone and looks the values up again in the
 * model, the others carry the values along. The lists count from 1, and the trackers start at
 * entry 1 to match. Value trackers have to be seeded from sector 1 before the scan. The report
 * entry checks the model and prepares the report before the sheet is built.
 */
#include "reports/summary/market_profile_summary.h"

#include <array>
#include <cmath>
#include <string>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/summary/market_profile.h"
#include "session/session.h"

namespace tavri {

namespace {

// The highest and the lowest holder of a measure; of equal values the earlier keeps its place.
struct Holders {
  // Holds indices alone, so the caller reads the current extremes from the model. Starting at 1
  // means the first entry is compared with itself and stays the holder.
  size_t hi = 1, lo = 1;
};

// Strict comparisons keep the earlier of two equal values. The caller passes the values of the
// present holders, so hiValue and loValue must be read from h.hi and h.lo afresh for each entry.
template <typename T>
void Track(Holders& h, size_t i, T value, T hiValue, T loValue) {
  if (value > hiValue) h.hi = i;
  if (value < loValue) h.lo = i;
}

// A holder that keeps its value: the potential and leakage in single precision.
struct ValueHolders {
  size_t hi = 1, lo = 1;
  float hiValue = 0, loValue = 0;
  // Must run with the value of sector 1 before the first Offer. Starting from zero instead, a
  // market of positive potentials would never replace the lowest value.
  void Seed(float v) { hiValue = loValue = v; }
  void Offer(size_t i, float v) {
    if (v > hiValue) {
      hi = i;
      hiValue = v;
    }
    if (v < loValue) {
      lo = i;
      loValue = v;
    }
  }
};

// A population group: the highest as it came, the lowest in whole tenths of a person, rounded
// half to even. The store is 32 bits, so a group above 3,276.7 persons still compares truly.
struct GroupHolders {
  size_t hi = 1, lo = 1;
  double hiValue = 0;
  int64_t loValue = 0;
  void Seed(double v) {
    hiValue = v;
    // The low side is held rounded, and later offers are compared with the rounded figure: 12.5
    // tenths is kept as 12, so a following 12.3 does not replace it.
    loValue = static_cast<int64_t>(RoundHalfEven(v));
  }
  void Offer(size_t i, double v) {
    if (v > hiValue) {
      hi = i;
      hiValue = v;
    }
    if (v < static_cast<double>(loValue)) {
      lo = i;
      loValue = static_cast<int64_t>(RoundHalfEven(v));
    }
  }
};

// Both products are narrowed to float, so the comparisons and the printed extremes use single
// precision. 2,000 people at 30.00 give 60,000, and a FloatPct of 25 makes 15,000 of that leakage.
float Potential(const SectorRec& r) { return static_cast<float>(r.CurrentPop) * r.Pce; }
float Leakage(const SectorRec& r) { return static_cast<float>(Potential(r) * r.FloatPct * 0.01); }
// The share is in tenths of a percent and the result in tenths of a person: 125 (12.5%) of 1,000
// people gives 1,250, which stands for 125 persons.
double Group(int16_t share, const SectorRec& r) { return share * 0.01 * r.CurrentPop; }

}  // namespace

// Facilities are tested first, so a model lacking both gets the facility message. An empty view
// means the summary can go ahead.
std::string_view MktProSummaryRefusal(const Model& m) {
  if (FacilitiesInUse(m) == 0) return kNoFacilitiesForProfile;
  if (SectorsInUse(m) == 0) return kNoSectorsForProfile;
  return {};
}

void BuildMktProSummary(const Session& s, Sheet& sheet) {
  const Model& m = s.model;
  const size_t nf = FacilitiesInUse(m);
  const size_t ns = SectorsInUse(m);

  Holders volume, pce, pop, leakPct, hhSize, hhIncome;
  ValueHolders potential, leakage;
  std::array<GroupHolders, 3> groups;  // black, asian, hispanic
  // The order 0, 1, 2 has to match kGroupLabels further down, because the group index also picks
  // the label and the row.
  auto groupValue = [&](size_t g, size_t i) {
    const SectorDemo& d = m.SectorDemos[i];
    const int16_t share = g == 0 ? d.BlackPct : g == 1 ? d.AsianPct : d.HispanicPct;
    return Group(share, m.Sectors[i]);
  };
  double volumeSum = 0;
  double popSum = 0, pcePopSum = 0, potentialSum = 0, leakageSum = 0, weightSum = 0, sizeSum = 0, incomeSum = 0;
  std::array<double, 3> groupSum{};

  // Sector 1 may be read only when there is a sector, hence the guard around the seeding.
  if (ns > 0) {
    potential.Seed(Potential(m.Sectors[1]));
    leakage.Seed(Leakage(m.Sectors[1]));
    for (size_t g = 0; g < 3; ++g) groups[g].Seed(groupValue(g, 1));
  }
  for (size_t f = 1; f <= nf; ++f) {
    const float v = m.Facilities[f].ObservedVolume;
    // The extremes are looked up through the holders before Track changes them, so each comparison
    // is made against the best entry so far.
    Track(volume, f, v, m.Facilities[volume.hi].ObservedVolume, m.Facilities[volume.lo].ObservedVolume);
    volumeSum += v;
  }
  for (size_t i = 1; i <= ns; ++i) {
    const SectorRec& r = m.Sectors[i];
    const SectorDemo& d = m.SectorDemos[i];
    Track(pce, i, r.Pce, m.Sectors[pce.hi].Pce, m.Sectors[pce.lo].Pce);
    // Weighting by population makes the total a figure per person: 1,000 people at 30 and 3,000 at
    // 40 give 150,000 / 4,000 = 37.50.
    pcePopSum += static_cast<double>(r.CurrentPop) * r.Pce;
    Track(pop, i, r.CurrentPop, m.Sectors[pop.hi].CurrentPop, m.Sectors[pop.lo].CurrentPop);
    popSum += r.CurrentPop;
    potential.Offer(i, Potential(r));
    potentialSum += Potential(r);
    leakage.Offer(i, Leakage(r));
    leakageSum += Leakage(r);
    Track(leakPct, i, r.FloatPct, m.Sectors[leakPct.hi].FloatPct, m.Sectors[leakPct.lo].FloatPct);
    Track(hhSize, i, d.HouseholdSize, m.SectorDemos[hhSize.hi].HouseholdSize, m.SectorDemos[hhSize.lo].HouseholdSize);
    Track(hhIncome, i, d.MedianIncome, m.SectorDemos[hhIncome.hi].MedianIncome,
          m.SectorDemos[hhIncome.lo].MedianIncome);
    // Household figures are weighted by size over population, as the summary always has been.
    const double weight = r.CurrentPop > 0 ? static_cast<double>(d.HouseholdSize) / r.CurrentPop : 0.0;
    weightSum += weight;
    sizeSum += d.HouseholdSize * weight;
    incomeSum += static_cast<double>(d.MedianIncome) * weight;
    for (size_t g = 0; g < 3; ++g) {
      const double v = groupValue(g, i);
      groups[g].Offer(i, v);
      groupSum[g] += v;
    }
  }
  // Here and below, a divisor that is not positive leaves the bare sum in place of a quotient, so
  // nothing is divided by zero.
  const double taPce = popSum > 0 ? pcePopSum / popSum : pcePopSum;
  // This weights the percentage by potential: 60,000 at 25% and 40,000 at 10% leak 19,000 of
  // 100,000, so 19%.
  const double taLeakPct = potentialSum > 0 ? leakageSum * 100 / potentialSum : leakageSum;
  // Household size is stored in hundredths, so an average of 250 becomes 2.50 here.
  const double taSize = (weightSum > 0 ? sizeSum / weightSum : sizeSum) * 0.01;
  const double taIncome = weightSum > 0 ? incomeSum / weightSum : incomeSum;

  constexpr std::array<double, 6> kWidths = {18, 14, 10, 17, 10, 17};
  ReportSheetSpec spec;
  spec.rows = 17;
  spec.cols = 6;
  spec.fontSize = 9;
  spec.widths = kWidths;
  spec.overflow = true;  // the title runs on over the empty row
  LayOutReportSheet(sheet, spec);
  StylePatch plain;
  plain.bold = false;
  plain.hAlign = HAlign::Left;
  sheet.ApplyStyle(Block::Range(1, 1, 6, 17), plain);
  // Blocks name column, row, column, row. This has to follow the plain style, which sets the whole
  // sheet to the left.
  sheet.SetHAlign(Block::Range(2, 3, 6, 17), HAlign::Right);

  const ModelHeader& h = m.Header;
  sheet.SetText(2, 1,
                "Marketplace Profile Summary" + std::string(16, ' ') + FullMonth(s.run, h.FieldMonth + 1) + " " +
                    std::to_string(h.FieldYear));
  sheet.SetText(2, 3, "T. A. Total");
  sheet.SetText(3, 3, "Highest");
  sheet.SetText(4, 3, "Sector / Store");
  sheet.SetText(5, 3, "Lowest");
  sheet.SetText(6, 3, "Sector / Store");
  // Without sectors or facilities the holders still say 1 and would point at no entry, so a direct
  // caller gets just the title and headings.
  if (ns == 0 || nf == 0) return;

  // Both indices are looked up among the sectors, which is why the store volume row, whose holders
  // are facilities, is written separately below.
  auto row = [&](int r, std::string_view label, const std::string& total, const std::string& high, size_t hi,
                 const std::string& low, size_t lo) {
    sheet.SetText(1, r, label);
    sheet.SetText(2, r, total);
    sheet.SetText(3, r, high);
    sheet.SetText(4, r, FmtMapKey(m.Sectors[hi].MapKey));
    sheet.SetText(5, r, low);
    sheet.SetText(6, r, FmtMapKey(m.Sectors[lo].MapKey));
  };
  auto sec = [&](size_t i) -> const SectorRec& { return m.Sectors[i]; };
  auto demo = [&](size_t i) -> const SectorDemo& { return m.SectorDemos[i]; };
  row(5, "P.C.E.", FormatPicture(taPce, "$##.00"), FormatPicture(sec(pce.hi).Pce, "$##.00"), pce.hi,
      FormatPicture(sec(pce.lo).Pce, "$##.00"), pce.lo);
  row(6, "Population", FormatPicture(popSum, "#,##0"),
      FormatPicture(static_cast<double>(sec(pop.hi).CurrentPop), "#,##0"), pop.hi,
      FormatPicture(static_cast<double>(sec(pop.lo).CurrentPop), "#,##0"), pop.lo);
  row(7, "Potential", FormatPicture(potentialSum, "$#,##0"), FormatPicture(potential.hiValue, "$#,##0"), potential.hi,
      FormatPicture(potential.loValue, "$#,##0"), potential.lo);
  row(8, "Leakage ($)", FormatPicture(leakageSum, "$#,##0"), FormatPicture(leakage.hiValue, "$#,##0"), leakage.hi,
      FormatPicture(leakage.loValue, "$#,##0"), leakage.lo);
  row(9, "Leakage (%)", FormatPicture(taLeakPct, "#0.00") + "%", FormatPicture(sec(leakPct.hi).FloatPct, "#0.00") + "%",
      leakPct.hi, FormatPicture(sec(leakPct.lo).FloatPct, "#0.00") + "%", leakPct.lo);
  row(10, "Household Size", FormatPicture(taSize, "0.00"), FormatPicture(demo(hhSize.hi).HouseholdSize * 0.01, "0.00"),
      hhSize.hi, FormatPicture(demo(hhSize.lo).HouseholdSize * 0.01, "0.00"), hhSize.lo);
  row(11, "Household Income", FormatPicture(taIncome, "$#,##0"),
      FormatPicture(static_cast<double>(demo(hhIncome.hi).MedianIncome), "$#,##0"), hhIncome.hi,
      FormatPicture(static_cast<double>(demo(hhIncome.lo).MedianIncome), "$#,##0"), hhIncome.lo);
  constexpr std::array<std::string_view, 3> kGroupLabels = {"Black Population", "Asian Population",
                                                            "Hispanic Population"};
  for (size_t g = 0; g < 3; ++g) {
    // The factor 0.1 turns tenths of a person into persons. The three groups fill rows 12 to 14.
    row(12 + static_cast<int>(g), kGroupLabels[g], FormatPicture(groupSum[g] * 0.1, "#,##0"),
        FormatPicture(groups[g].hiValue * 0.1, "#,##0"), groups[g].hi,
        FormatPicture(static_cast<double>(groups[g].loValue) * 0.1, "#,##0"), groups[g].lo);
  }
  auto store = [&](size_t f) {
    const FacilityRec& r = m.Facilities[f];
    return Trim(CutAtNul(r.Name.str())) + " MK=" + Trim(FmtMapKey(r.MapKey));
  };
  sheet.SetText(1, 15, "Store Volume");
  sheet.SetText(2, 15, FormatPicture(volumeSum, "$#,##0"));
  sheet.SetText(3, 15, FormatPicture(m.Facilities[volume.hi].ObservedVolume, "$##,##0"));
  sheet.SetText(4, 15, store(volume.hi));
  sheet.SetText(5, 15, FormatPicture(m.Facilities[volume.lo].ObservedVolume, "$##,##0"));
  sheet.SetText(6, 15, store(volume.lo));
  // Runs last because it measures the finished texts. Starting at row 3 keeps the long title in
  // row 1 from widening its column.
  FitColumnsToTexts(sheet, 1, 6, 3, 15);
}

// A refusal or a failed preparation returns before this function sets the report code or builds
// the sheet, so the order of the two checks and the code matters.
void RptMktProSummary(ReportContext& ctx) {
  Session& s = ctx.s;
  const std::string_view refusal = MktProSummaryRefusal(s.model);
  if (!refusal.empty()) {
    ctx.ui.MsgBox(std::string(refusal));
    return;
  }
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "MPS";
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  BuildMktProSummary(s, ctx.grids.spReport);
}

}  // namespace tavri
