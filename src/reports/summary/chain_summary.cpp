/*
 * Writes one row per chain, then a totals and an averages row. RptChainSummary prepares the window
 * and calls BuildChainSummary, which tests for refusals, groups the facilities by chain, adds them
 * up through ChainSums::Add and only then sizes the sheet from the number of chains. The session
 * is read-only during the build; the chain names go back to the model afterwards. Facility and
 * sector indices count from 1, while chain numbers, and with them sums and names, count from 0.
 */
#include "reports/summary/chain_summary.h"

#include <array>
#include <vector>

#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/projected_volume.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/summary/hand_overs.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// A quotient whose divisor is 0 shows 0.
double Ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

// Reads a vector that may be shorter than the facility list. Indices count from 1, so i equal to
// the size is the last entry; past it the result is zero or false, which makes a facility without
// a closed flag count as open.
template <typename T>
T At(const Vec1<T>& v, size_t i) {
  return i <= v.size() ? v[i] : T{};
}

// The headings take two rows, 3 and 4. With change set, columns 11 and 12 share one upper heading,
// so this choice has to agree with spec.cols in BuildChainSummary.
void Headings(const Session& s, bool change, Sheet& sheet) {
  WriteTitle(sheet, 5, 1, "CHAIN SUMMARY");
  WriteHeading(sheet, 2, 3, "Chain", HAlign::Left);
  WriteHeading(sheet, 3, 3, "# of");
  WriteHeading(sheet, 7, 3, "-------------------------- Chain Total -------------------------");
  WriteHeading(sheet, 8, 3, "Vol/");
  WriteHeading(sheet, 9, 3, "Avg ");
  WriteHeading(sheet, 10, 3, "Market");
  if (change) {
    WriteHeading(sheet, 11, 3, "   ---------Change--------", HAlign::Left);
  } else {
    WriteHeading(sheet, 11, 3, "Chain");
  }
  WriteHeading(sheet, 2, 4, "Name", HAlign::Left);
  WriteHeading(sheet, 3, 4, "Facs");
  WriteHeading(sheet, 4, 4, "Volume");
  WriteHeading(sheet, 5, 4, "Average");
  WriteHeading(sheet, 6, 4, "Size");
  WriteHeading(sheet, 7, 4, "Average");
  WriteHeading(sheet, 8, 4, s.model.Header.AreaUnit == kAreaSquareMetres ? "SqMt" : "SqFt");
  WriteHeading(sheet, 9, 4, s.run.Vocabulary.ImageWord);
  WriteHeading(sheet, 10, 4, "Share");
  WriteHeading(sheet, 11, 4, change ? "Volume" : "Share");
  if (change) WriteHeading(sheet, 12, 4, "MktShr");
}

}  // namespace

float ChainSums::Add(const Session& s, size_t f, bool tactics) {
  const Model& m = s.model;
  const FacilityRec& r = m.Facilities[f];
  const float calculated = At(s.calc.FacilityVolume, f);
  // Held in single precision, as the volumes it comes from.
  const float v = tactics ? HeldProjectedVolume(r, calculated) : r.ObservedVolume;
  // A closed facility still adds to volume, trade and base below, so n can be 0 while volume is
  // above 0. Code that divides by n has to test for that.
  if (!At(m.ClosedFlag, f)) {
    ++n;
    image += r.Image;
    area += At(m.FacilitySize, f);
  }
  volume += v;
  // Tactics takes the calculated volume here, not the projected v. Otherwise the draw percentage
  // cuts the observed volume: 200,000 at a DrawPct of 80 gives 160,000.
  trade += tactics ? static_cast<double>(calculated) : static_cast<double>(v) * r.DrawPct / 100;
  base += static_cast<double>(r.DrawPct) / 100 * r.ObservedVolume;
  return v;
}

ChainSummaryOutcome BuildChainSummary(const Session& s, int16_t mode, Sheet& sheet, Progress& progress) {
  const Model& m = s.model;
  const bool tactics = IsTactics(s.run);
  const bool change = mode == 3;
  ChainSummaryOutcome out;

  // The divisor for a chain's base share. Outside Tactics it stays 0, and Ratio then makes that
  // share 0.
  double p0 = 0;
  if (tactics) {
    for (size_t i = 1; i <= SectorsInUse(m); ++i)
      p0 += static_cast<double>(m.Sectors[i].BasePop) * m.Sectors[i].BasePce;
  }
  // The sheet is cleared before the checks, so a refusal does not leave the previous report
  // standing.
  LayOutReportSheet(sheet, ReportSheetSpec{});
  const int facilities = static_cast<int>(FacilitiesInUse(m));
  if (m.Header.FacilityCount < 1 || facilities < 1) {
    out.refusal = kNoFacilitiesRefusal;
    return out;
  }
  const double potential = s.calc.MarketTotals.Potential;
  // Written as a negation so that a NaN is refused too. Past this point potential is a valid
  // divisor for the market shares.
  if (!(potential >= 1)) {
    out.refusal = kNoPotentialRefusal;
    return out;
  }
  auto open = [&](size_t f) { return !At(m.ClosedFlag, f); };
  // A closed facility takes part only if it has an observed volume; an open one takes part even
  // without.
  out.chains = GroupChains(m, [&](int f) {
    return m.Facilities[static_cast<size_t>(f)].ObservedVolume > 0 || open(static_cast<size_t>(f));
  });
  const ChainGroups& g = out.chains;
  if (g.names.empty()) {
    out.refusal = kNoOpenStores;
    return out;
  }

  const float low = s.sys.SysSettings.LowDraw;
  std::vector<ChainSums> sums(g.names.size());
  double total = 0;
  ProgressSteps steps(progress, static_cast<int64_t>(g.chainOf.size()) - 1);
  for (size_t f = 1; f < g.chainOf.size(); ++f, steps.Advance()) {
    const int c = g.chainOf[f];
    // A facility that the filter turned down has a negative chain number and must not index sums.
    // The progress still advances, because that step sits in the loop header.
    if (c < 0) continue;
    ChainSums& sum = sums[static_cast<size_t>(c)];
    total += sum.Add(s, f, tactics);
    if (m.Facilities[f].DrawPct < low) sum.lowDraw = true;
  }

  const int k = static_cast<int>(g.names.size());
  constexpr std::array<double, 12> kWidths = {1, 17, 4, 12, 10, 10, 9, 6, 6, 7, 7, 0};
  std::array<double, 12> widths = kWidths;
  // The array counts from 0, so these are columns 11 and 12. Without the change columns the span
  // below stops at 11 and the last width is not used.
  if (change) {
    widths[10] = 8;
    widths[11] = 7;
  }
  ReportSheetSpec spec;
  spec.rows = k + 11;
  spec.cols = change ? 12 : 11;
  spec.frozenRows = 5;
  spec.widths = std::span<const double>(widths.data(), static_cast<size_t>(spec.cols));
  spec.overflow = true;  // the banner, the title and the footnote run on over their neighbours
  LayOutReportSheet(sheet, spec);
  Headings(s, change, sheet);
  // The chain total heading runs left over the volume, average and size columns.
  SpreadRunOnText(sheet, 7, 3, 4, 7);
  if (change) SpreadRunOnText(sheet, 11, 3, 11, 12);

  // Chains start at row 6, followed by a blank row, the totals, the averages and, at k + 11, the
  // footnote. With 3 chains these are rows 6 to 8, 10, 11 and 14, so r2 is 11 and the formats
  // reach the averages row.
  const int r1 = 6, r2 = k + 8;
  FormatDataBlock(sheet, 1, 2, r1, r2, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 3, 3, r1, r2, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 4, 7, r1, r2, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 8, 10, r1, r2, DataFormat::Number(2, false));
  if (change) {
    FormatDataBlock(sheet, 11, 11, r1, r2, DataFormat::Number(0, true));
    FormatDataBlock(sheet, 12, 12, r1, r2, DataFormat::Number(2, false));
  } else {
    FormatDataBlock(sheet, 11, 11, r1, r2, DataFormat::Number(2, false));
  }
  SetNotBold(sheet, 1, spec.cols, r1, spec.rows);

  ChainSums all;
  for (int c = 0; c < k; ++c) {
    const ChainSums& x = sums[static_cast<size_t>(c)];
    const int r = c + 6;
    // False for a chain whose facilities are all closed: its volume is shown, but the figures per
    // facility, the area and the market share are 0.
    const bool any = x.n > 0;
    if (x.lowDraw) sheet.SetText(1, r, "*");
    sheet.SetText(2, r, g.names[static_cast<size_t>(c)]);
    sheet.SetNumber(3, r, x.n);
    sheet.SetNumber(4, r, x.volume);
    sheet.SetNumber(5, r, any ? x.volume / x.n : 0.0);
    sheet.SetNumber(6, r, any ? x.area : 0.0);
    sheet.SetNumber(7, r, any ? x.area / x.n : 0.0);
    sheet.SetNumber(8, r, any ? Ratio(x.volume, x.area) : 0.0);
    sheet.SetNumber(9, r, any ? x.image / x.n : 0.0);
    const float share = any ? static_cast<float>(x.trade * 100 / potential) : 0.0f;
    sheet.SetNumber(10, r, share);
    // Not tied to any, so a chain that has closed altogether shows its loss: a base share of 4
    // against a share of 0 gives -4.00 in column 12.
    const float baseShare = static_cast<float>(Ratio(x.base * 100, p0));
    if (change) {
      sheet.SetNumber(11, r, x.trade - x.base);
      sheet.SetNumber(12, r, static_cast<float>(share - baseShare));
    } else {
      sheet.SetNumber(11, r, Ratio(x.volume * 100, total));
    }
    all.n += x.n;
    all.volume += x.volume;
    all.area += x.area;
    all.image += x.image;
    all.trade += x.trade;
  }

  const int totals = k + 7, averages = k + 8;
  sheet.SetText(2, totals, "Totals");
  sheet.SetNumber(3, totals, all.n);
  sheet.SetNumber(4, totals, all.volume);
  sheet.SetText(5, totals, "");
  sheet.SetNumber(6, totals, all.area);
  for (int c : {7, 8, 9}) sheet.SetText(c, totals, "");
  sheet.SetNumber(10, totals, all.trade * 100 / potential);
  if (!change) sheet.SetNumber(11, totals, 100);

  sheet.SetText(2, averages, "Averages");
  for (int c : {3, 4, 6, 10}) sheet.SetText(c, averages, "");
  // Averages come from the grand totals, not from the chain averages. One store with 100 and three
  // with 900 together give 1000 / 4 = 250, not the 200 between 100 and 300.
  sheet.SetNumber(5, averages, Ratio(all.volume, all.n));
  sheet.SetNumber(7, averages, Ratio(all.area, all.n));
  sheet.SetNumber(8, averages, Ratio(all.volume, all.area));
  sheet.SetNumber(9, averages, Ratio(all.image, all.n));

  if (s.sys.SysHeader.VocabularySet == 1) {
    // The text starts in the narrow first column and is readable in full only because
    // spec.overflow lets it run on.
    sheet.SetText(1, k + 11, "* Chain includes facilities with draw less than " + FormatPicture(low, "00.00"));
  }
  return out;
}

void RptChainSummary(ReportContext& ctx, int16_t mode) {
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  ChainSummaryOutcome out = BuildChainSummary(ctx.s, mode, ctx.grids.spReport, ctx.ui);
  // Runs after a refusal as well; out.chains is still empty if the refusal came before the
  // grouping.
  StoreTrimmedChains(ctx.s.model, out.chains);
  if (!out.refusal.empty()) ctx.ui.MsgBox(out.refusal);
}

}  // namespace tavri
