/*
 * Fills the report sheet with the trade area's totals, in one of two layouts chosen by the kind of
 * model. RptCurMktSim prints the market totals held in the session, for one date. RptTotalsTactics
 * adds up sectors and facilities itself into pairs, field date at 0 and market date at 1, and
 * prints them side by side. MnuRptSum prepares the report first and writes nothing when that
 * fails.
 */
#include "reports/summary/totals.h"

#include <array>
#include <cctype>
#include <string>

#include "base/number_format.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/summary/trade_area_potential.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

std::string Upper(std::string text) {
  // toupper is undefined for negative values other than EOF, so the char goes through unsigned
  // char first.
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

void Bold(Sheet& sheet, int c, int r, std::string_view text, HAlign align) {
  sheet.SetText(c, r, text);
  StylePatch p;
  p.bold = true;
  p.hAlign = align;
  sheet.ApplyStyle(Block::Cell(c, r), p);
}

// (later - earlier) as a percentage of the earlier value; nothing to compare with gives 0.
double Change(double earlier, double later) { return earlier != 0 ? (later - earlier) * 100 / earlier : 0.0; }

}  // namespace

void RptCurMktSim(const Session& s, Sheet& sheet) {
  constexpr std::array<double, 4> kWidths = {20, 9, 9, 9};
  ReportSheetSpec spec;
  spec.rows = 14;
  spec.cols = 6;
  spec.widths = kWidths;
  spec.overflow = true;  // the titles run on over the empty cells beside them
  LayOutReportSheet(sheet, spec);
  FormatDataBlock(sheet, 2, 2, 6, 14, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 4, 4, 6, 14, DataFormat::Text(HAlign::Right));
  // These narrower formats replace the text format just laid over rows 6 to 14, so they have to
  // come after it.
  FormatDataBlock(sheet, 4, 4, 8, 11, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 4, 4, 12, 12, DataFormat::Number(2, true));
  SetNotBold(sheet, 2, 4, 6, 14);

  const ModelHeader& h = s.model.Header;
  const RunFlags& run = s.run;
  const MarketTotalsRec& t = s.calc.MarketTotals;
  const VocabularyWords& w = run.Vocabulary;
  const std::string year = std::to_string(h.FieldYear);
  Bold(sheet, 2, 1, "CURRENT MARKET SIMULATION", HAlign::Left);
  Bold(sheet, 3, 2, Upper(FullMonth(run, h.FieldMonth + 1)) + " " + year, HAlign::Center);
  Bold(sheet, 3, 4, "TRADE AREA TOTALS", HAlign::Center);
  sheet.SetText(2, 6, "Trade Area");
  sheet.SetText(4, 6, ShortMonth(run, h.FieldMonth + 1) + " " + year);
  sheet.SetText(2, 8, "Population");
  sheet.SetNumber(4, 8, t.Population);
  sheet.SetText(2, 9, "Potential");
  sheet.SetNumber(4, 9, t.Potential);
  sheet.SetText(2, 10, "Facility Volume");
  sheet.SetNumber(4, 10, t.Volume);
  sheet.SetText(2, 11, w.FloatWord + " Amount");
  sheet.SetNumber(4, 11, t.Float);
  sheet.SetText(2, 12, w.FloatWord + " Percent");
  // A float of 250 on a potential of 1,000 gives 25. A potential of 1 or less prints 0 instead of
  // dividing.
  sheet.SetNumber(4, 12, t.Potential > 1 ? t.Float * 100 / t.Potential : 0.0);
  sheet.SetText(2, 13, w.PceWordDotted);
  // Below one person the figure is left out, which also avoids dividing by zero.
  if (t.Population >= 1) sheet.SetText(4, 13, FormatPicture(t.Potential / t.Population, "##0.00"));
  FitColumnsToTexts(sheet, 2, 4, 6, 14);
}

void RptTotalsTactics(const Session& s, Sheet& sheet) {
  const Model& m = s.model;
  // [0] at the field date, [1] at the market date.
  std::array<double, 2> pop{}, potential{}, volume{}, flt{}, fltPct{}, perCapita{};
  // Sectors count from 1. Population times expenditure per head is the potential, and the float is
  // a percentage of it: 1,000 people at 50 make 50,000, and a float of 10 percent adds 5,000.
  for (size_t i = 1; i <= SectorsInUse(m); ++i) {
    const SectorRec& r = m.Sectors[i];
    const double base = static_cast<double>(r.BasePop) * r.BasePce;
    const double current = static_cast<double>(r.CurrentPop) * r.Pce;
    pop[0] += r.BasePop;
    pop[1] += r.CurrentPop;
    potential[0] += base;
    potential[1] += current;
    flt[0] += base * r.BaseFloatPct * 0.01;
    flt[1] += current * r.FloatPct * 0.01;
  }
  // The percentage and the per-head figure come from the finished sums, so sectors weigh in by
  // size. A potential of 1 or less leaves both at 0.
  for (size_t k = 0; k < 2; ++k) {
    if (potential[k] > 1) {
      fltPct[k] = flt[k] * 100 / potential[k];
      perCapita[k] = potential[k] / pop[k];
    }
  }
  // Closed facilities count too: the observed volume was drawn when it was taken.
  for (size_t f = 1; f <= FacilitiesInUse(m); ++f) {
    const FacilityRec& r = m.Facilities[f];
    volume[0] += static_cast<double>(r.DrawPct) * r.ObservedVolume * 0.01;
    // A facility beyond the calculated volumes adds nothing to the market-date sum.
    if (f <= s.calc.FacilityVolume.size()) volume[1] += s.calc.FacilityVolume[f];
  }

  constexpr std::array<double, 5> kWidths = {20, 15, 10, 10, 10};
  ReportSheetSpec spec;
  spec.rows = 8;
  spec.cols = 5;
  spec.widths = kWidths;
  spec.overflow = true;
  LayOutReportSheet(sheet, spec);
  FormatDataBlock(sheet, 2, 2, 1, 8, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 3, 5, 1, 8, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 3, 4, 3, 6, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 3, 4, 7, 8, DataFormat::Number(2, false));
  FormatDataBlock(sheet, 5, 5, 3, 8, DataFormat::Number(2, true));

  const ModelHeader& h = m.Header;
  const RunFlags& run = s.run;
  const VocabularyWords& w = run.Vocabulary;
  sheet.SetText(2, 1, "Trade Area");
  sheet.SetText(3, 1, ShortMonth(run, h.FieldMonth + 1) + " " + std::to_string(h.FieldYear));
  sheet.SetText(4, 1, ShortMonth(run, run.MarketDate.Month) + " " + std::to_string(run.MarketDate.Year));
  sheet.SetText(5, 1, "% Change");
  // Row 7 passes change as false: the float percent is printed for both dates without a percentage
  // change of a percentage.
  auto line = [&](int r, const std::string& label, const std::array<double, 2>& v, bool change) {
    sheet.SetText(2, r, label);
    sheet.SetNumber(3, r, v[0]);
    sheet.SetNumber(4, r, v[1]);
    if (change) sheet.SetNumber(5, r, Change(v[0], v[1]));
  };
  line(3, "   Population", pop, true);
  line(4, "   Potential", potential, true);
  line(5, "   Facility Volume", volume, true);
  line(6, "   " + w.FloatWord + " Amount", flt, true);
  line(7, "   " + w.FloatWord + " Percent", fltPct, false);
  line(8, "   " + w.PceWordDotted, perCapita, true);
  FitColumnsToTexts(sheet, 2, 5, 1, 8);
}

void MnuRptSum(ReportContext& ctx, int index) {
  if (index != 1) {
    MnuRptTradeAreaPotential(ctx);
    return;
  }
  Session& s = ctx.s;
  // A refused preparation ends here, before this handler sets the report code or switches the tab.
  if (!PrepareReport(ctx)) return;
  s.run.ReportCode = "G1";
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  // Both writers fill the same sheet, so the model kind decides which figures stand there.
  if (IsBalance(s.run)) RptCurMktSim(s, ctx.grids.spReport);
  if (IsTactics(s.run)) RptTotalsTactics(s, ctx.grids.spReport);
}

}  // namespace tavri
