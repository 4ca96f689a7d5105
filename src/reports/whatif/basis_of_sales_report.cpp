/*
 * Checks the entries for a study facility, a replaced facility and a group of related stores, runs
 * the sales transfer calculation for them and writes its tables to the report sheet.
 * BasisOfSalesOK leaves the two facilities in its choice and the related stores in s.selection,
 * from which MnuRptBasisOfSales builds the request once the dialog has answered. The calculation
 * works on the session's own market, so the pulls are copied before it and put back after a run
 * that recomputed them or failed. RptBasisOfSales only reads the session; it lays out a table of
 * components and, when there are related stores, a second table with a row per store.
 */
#include "reports/whatif/basis_of_sales_report.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/runtime_error.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "calc/basis_of_sales.h"
#include "calc/calc_snapshot.h"
#include "calc/market_calc.h"
#include "calc/what_if_market.h"
#include "grids/main_grids.h"
#include "model/designations.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/single/forecast_rules.h"
#include "reports/whatif/what_if_common.h"
#include "session/session.h"

namespace tavri {

namespace {

// Retry keeps the dialog open at the given box; the other answer cancels it. The caller returns at
// once either way, so checks after a refusal are not made.
BasisOkOutcome Refuse(Ui& ui, const std::string& text, BasisBox box) {
  if (ui.MsgBox(text, MsgButtons::RetryCancel) == Answer::Retry) return {BasisOkOutcome::StayOpen, box};
  return {BasisOkOutcome::Cancelled, box};
}

bool StartsWithFG(std::string_view text) {
  return text.size() >= 2 && (text[0] == 'F' || text[0] == 'f') && (text[1] == 'G' || text[1] == 'g');
}

}  // namespace

// The boxes are checked in the order facility, replacement, related group. The choice is reset
// first and filled as each facility is found, so after a refusal it may hold an index that broke
// the open or closed rule; read it only when the outcome is Accepted.
BasisOkOutcome BasisOfSalesOK(Session& s, Ui& ui, bool allowClosedStudy, std::string_view facil,
                              std::string_view replace, std::string_view relate, BasisChoice& choice) {
  BasisChoice& r = choice;
  r = BasisChoice{};
  if (facil.empty()) return {};
  const TypedFacility study = LookUpTypedFacility(s, facil);
  if (study.kind == TypedFacility::NotNumber) return Refuse(ui, std::string(kMustBeNumber), BasisBox::Facil);
  if (study.kind == TypedFacility::NotFound)
    return Refuse(ui, std::string(facil) + std::string(kCannotBeFound), BasisBox::Facil);
  r.StudyFacility = study.index;
  if (s.model.ClosedFlag[static_cast<size_t>(study.index)] && !allowClosedStudy)
    return Refuse(ui, std::string(kMustBeOpen), BasisBox::Facil);

  if (!Trim(replace).empty()) {
    const TypedFacility replaced = LookUpTypedFacility(s, replace);
    if (replaced.kind == TypedFacility::NotNumber)
      return Refuse(ui, std::string(kReplaceMustBeNumber), BasisBox::Replace);
    if (replaced.kind == TypedFacility::NotFound)
      return Refuse(ui, std::string(replace) + std::string(kCannotBeFound), BasisBox::Replace);
    r.ReplaceFacility = replaced.index;
    // The reverse of the study's rule: an open facility is refused here. allowClosedStudy lifts
    // both rules at once.
    if (!s.model.ClosedFlag[static_cast<size_t>(replaced.index)] && !allowClosedStudy)
      return Refuse(ui, std::string(kReplaceMustBeClosed), BasisBox::Replace);
  }

  // Stored before parsing, because ParseFacGrp is handed the session and the group number but not
  // the text; a refused text therefore stays in the selection.
  s.selection.DesignationText = std::string(relate);
  if (Trim(relate).empty()) {
    s.selection.Count = 0;
  } else {
    int16_t group = 0;
    // The dialog's own group rule: "FG" and a number, whatever the length.
    if (StartsWithFG(relate)) {
      // "FG12" gives group 12; text without the prefix goes on with group 0.
      const NumResult<int16_t> number = ParseWhole16(relate.substr(2));
      if (!number.ok()) return Refuse(ui, std::string(kFaultyGroupNumber), BasisBox::Relate);
      group = number.value;
    }
    if (ParseFacGrp(s, ui, group)) return Refuse(ui, std::string(kFaultyGroup), BasisBox::Relate);
  }
  return {BasisOkOutcome::Accepted, BasisBox::None};
}

namespace {

constexpr int kCols = 8;

// One component of the first table: its label and the values of years 1 to 3.
struct Component {
  std::string label;
  double y1 = 0, y2 = 0, y3 = 0;
  bool existing = false;  // the replaced facility's sales, counted at the opening only
};

std::string MonthYear(const Session& s, int yearsOn) {
  return ShortMonth(s.run, s.run.MarketDate.Month) + " " + std::to_string(s.run.MarketDate.Year + yearsOn);
}

// Row 4's month headings, "Percent" and, beyond one year, the total's "Sales" and "Percent".
void WriteYearHeadings(Sheet& sheet, const Session& s, int r, int n) {
  WriteCell(sheet, 3, r, MonthYear(s, 0), false, HAlign::Right);
  WriteCell(sheet, 4, r, "Percent", false, HAlign::Right);
  if (n > 1) WriteCell(sheet, 5, r, MonthYear(s, 1), false, HAlign::Right);
  if (n > 2) WriteCell(sheet, 6, r, MonthYear(s, 2), false, HAlign::Right);
  if (n > 1) {
    WriteCell(sheet, 7, r, "Sales", false, HAlign::Right);
    WriteCell(sheet, 8, r, "Percent", false, HAlign::Right);
  }
}

void WriteTransferTitles(Sheet& sheet, int r, std::string_view salesTransfer) {
  WriteCell(sheet, 3, r, "---------------", false, HAlign::Right);
  WriteCell(sheet, 4, r, salesTransfer, false, HAlign::Left);
  WriteCell(sheet, 6, r, "------------------", false, HAlign::Left);
  WriteCell(sheet, 8, r, "  --------Total Transfer------", false, HAlign::Right);
}

void FormatBody(Sheet& sheet, int r1, int r2) {
  if (r2 < r1) return;
  SetNotBold(sheet, 1, kCols, r1, r2);
  FormatDataBlock(sheet, 1, 1, r1, r2, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 2, 2, r1, r2, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 3, 3, r1, r2, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 4, 4, r1, r2, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 5, 7, r1, r2, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 8, 8, r1, r2, DataFormat::Number(2, true));
}

void WriteRelatedTable(const Session& s, Sheet& sheet, const BasisOfSalesTables& t, int n, int title, int16_t study,
                       int16_t replaced, std::span<const int16_t> related) {
  WriteCell(sheet, 1, title, "  Related Stores", false, HAlign::Left);
  WriteTransferTitles(sheet, title, "--------------Sales Transfer-----------");
  WriteCell(sheet, 1, title + 1, "Map Key", false, HAlign::Right);
  WriteCell(sheet, 2, title + 1, "   Name", false, HAlign::Left);
  WriteYearHeadings(sheet, s, title + 1, n);
  FormatBody(sheet, title + 2, sheet.RowCount());

  double year1 = 0, year2 = 0, year3 = 0, total = 0, baseSum = 0;
  int r = title + 2;
  for (int16_t f : related) {
    // The study and the replaced facility may belong to the typed group but get no row here. r
    // moves on only for a store that is written, so the rows stay without gaps.
    if (f == study || f == replaced) continue;
    if (f < 1 || static_cast<size_t>(f) > t.BasisFacTransfer.size()) continue;
    const std::array<float, 5>& change = t.BasisFacTransfer[static_cast<size_t>(f)];
    const FacilityRec& rec = s.model.Facilities[static_cast<size_t>(f)];
    // Element 0 is the base of the percentages, elements 1 and 2 together make the first year, and
    // 3 and 4 are the next two. With a base of 200 and changes of -6 and -4, y1 is -10 and the
    // percentage -5.
    const double base = change[0];
    sheet.SetText(1, r, "   " + MapKeyText(rec.MapKey));
    sheet.SetText(2, r, CutAtNul(rec.Name.str()));
    const double y1 = static_cast<double>(change[1]) + static_cast<double>(change[2]);
    sheet.SetNumber(3, r, y1);
    // Without a base above 0 the percentage cell is left unwritten, which avoids a division by 0;
    // the store's changes still count in the total row.
    if (base > 0) {
      sheet.SetNumber(4, r, y1 / base * 100);
      baseSum += base;
    }
    const double sum = y1 + static_cast<double>(change[3]) + static_cast<double>(change[4]);
    if (n > 1) sheet.SetNumber(5, r, change[3]);
    if (n > 2) sheet.SetNumber(6, r, change[4]);
    if (n > 1) {
      sheet.SetNumber(7, r, sum);
      if (base > 0) sheet.SetNumber(8, r, sum / base * 100);
    }
    year1 += y1;
    year2 += change[3];
    year3 += change[4];
    total += sum;
    ++r;
  }
  const int totalRow = r + 1;
  sheet.SetText(2, totalRow, "Total");
  sheet.SetNumber(3, totalRow, year1);
  // The total percentage comes from the summed changes and bases, not from adding the stores'
  // percentages: -10 on 200 and -10 on 800 give -2, not -6.25.
  if (baseSum > 0) sheet.SetNumber(4, totalRow, year1 / baseSum * 100);
  if (n > 1) sheet.SetNumber(5, totalRow, year2);
  if (n > 2) sheet.SetNumber(6, totalRow, year3);
  if (n > 1) {
    sheet.SetNumber(7, totalRow, total);
    if (baseSum > 0) sheet.SetNumber(8, totalRow, total / baseSum * 100);
  }
  sheet.SetText(2, totalRow + 1, "Cumulative");
  sheet.SetNumber(3, totalRow + 1, year1);
  if (n > 1) sheet.SetNumber(5, totalRow + 1, year1 + year2);
  if (n > 2) sheet.SetNumber(6, totalRow + 1, year1 + year2 + year3);
}

}  // namespace

void RptBasisOfSales(const Session& s, Sheet& sheet, const BasisOfSalesTables& t, int16_t strategy, int16_t study,
                     int16_t replaced, std::span<const int16_t> related) {
  const Model& m = s.model;
  const int years = m.Forecasts[static_cast<size_t>(strategy)].Years;
  // A strategy of no years shows as one; its values were not computed and stay 0.
  const int n = std::clamp(years, 1, 3);
  const int relatedCount = static_cast<int>(related.size());
  // The last row of the first part, its population line. With neither option, five components fill
  // rows 6 to 10, the totals stand in 12 and 13 and the population in 15; a replaced facility and
  // related stores add one component row each.
  const int lastFirst = 15 + (replaced > 0 ? 1 : 0) + (relatedCount > 0 ? 1 : 0);

  // Column 6 belongs to the third year. For two years it holds no figures, so it shrinks to bring
  // column 7 next to column 5.
  const double widths[kCols] = {8, 16, 10, 8, 10, n == 2 ? 1.0 : 10.0, 10, 8};
  ReportSheetSpec spec;
  // The 10 extra rows hold the second table's titles, totals and blank rows: with three related
  // stores listed and no replacement, the sheet has 28 rows and the last cumulative line is in row
  // 26.
  spec.rows = 15 + (replaced > 0 ? 1 : 0) + (relatedCount > 0 ? relatedCount + 10 : 0);
  spec.cols = kCols;
  spec.fontSize = 9;
  spec.widths = widths;
  spec.overflow = true;
  LayOutReportSheet(sheet, spec);

  const FacilityRec& rec = m.Facilities[static_cast<size_t>(study)];
  WriteCell(sheet, 4, 1, "BASIS OF SALES", true, HAlign::Center);
  WriteCell(sheet, 2, 3, CutAtNul(rec.Name.str()), false, HAlign::Left);
  WriteTransferTitles(sheet, 3, "-------------Sales Transfer----------");
  WriteCell(sheet, 2, 4, "Map Key   " + MapKeyText(rec.MapKey), false, HAlign::Left);
  WriteYearHeadings(sheet, s, 4, n);
  FormatBody(sheet, 6, lastFirst);

  // The first column shows elements 0 and 1 as one figure, so 400 and 100 give 500. Population and
  // inflation below take element 1 alone.
  auto yearOne = [](const std::array<float, 4>& x) { return static_cast<double>(x[0]) + static_cast<double>(x[1]); };
  std::vector<Component> rows;
  if (replaced > 0) rows.push_back({"Existing Sales", t.BasisExistingSales, 0, 0, true});
  if (relatedCount > 0)
    rows.push_back({"Related Stores", yearOne(t.BasisRelated), t.BasisRelated[2], t.BasisRelated[3]});
  rows.push_back({"Competition", yearOne(t.BasisCompetition), t.BasisCompetition[2], t.BasisCompetition[3]});
  rows.push_back({"Population", t.BasisPopulation[1], t.BasisPopulation[2], t.BasisPopulation[3]});
  rows.push_back({"Inflation", t.BasisInflation[1], t.BasisInflation[2], t.BasisInflation[3]});
  rows.push_back({Trim(s.run.Vocabulary.FloatWord), yearOne(t.BasisFloat), t.BasisFloat[2], t.BasisFloat[3]});
  rows.push_back({"Outside Trade Area", yearOne(t.BasisOutsideTA), t.BasisOutsideTA[2], t.BasisOutsideTA[3]});

  const double firstYear = yearOne(t.BasisTotalTransfer);
  double grand = 0;
  // Elements 0 to n are added, so grand covers the shown years: totals of 400, 100, 50 and 30 give
  // 550 for two years and 580 for three. The clamp of n keeps the index within the array.
  for (int k = 0; k <= n; ++k) grand += t.BasisTotalTransfer[static_cast<size_t>(k)];
  float percent1 = 0, percent2 = 0;
  int r = 6;
  for (const Component& c : rows) {
    sheet.SetText(2, r, c.label);
    sheet.SetNumber(3, r, c.y1);
    // A share of the first year's total: 125 of 500 gives 25. A total of 0 or less gives 0 for
    // each row.
    const double p1 = firstYear > 0 ? c.y1 / firstYear * 100 : 0.0;
    sheet.SetNumber(4, r, p1);
    percent1 += static_cast<float>(p1);
    // Existing sales leave their year 2 and 3 cells unwritten instead of showing 0.
    if (!c.existing && n > 1) sheet.SetNumber(5, r, c.y2);
    if (!c.existing && n > 2) sheet.SetNumber(6, r, c.y3);
    if (n > 1) {
      // The third year counts only when it is shown, so that the row matches grand, which stops at
      // element n.
      const double total = c.existing ? c.y1 : c.y1 + c.y2 + (n > 2 ? c.y3 : 0.0);
      const double p2 = grand > 0 ? total / grand * 100 : 0.0;
      sheet.SetNumber(7, r, total);
      sheet.SetNumber(8, r, p2);
      percent2 += static_cast<float>(p2);
    }
    ++r;
  }
  const int totalRow = r + 1;
  sheet.SetText(2, totalRow, "Total");
  sheet.SetNumber(3, totalRow, firstYear);
  // The sum of the percentages above, so it shows what the components add up to, not a fixed 100.
  sheet.SetNumber(4, totalRow, percent1);
  if (n > 1) sheet.SetNumber(5, totalRow, t.BasisTotalTransfer[2]);
  if (n > 2) sheet.SetNumber(6, totalRow, t.BasisTotalTransfer[3]);
  if (n > 1) {
    sheet.SetNumber(7, totalRow, grand);
    sheet.SetNumber(8, totalRow, percent2);
  }
  sheet.SetText(2, totalRow + 1, "Cumulative");
  sheet.SetNumber(3, totalRow + 1, firstYear);
  if (n > 1) sheet.SetNumber(5, totalRow + 1, firstYear + t.BasisTotalTransfer[2]);
  if (n > 2) sheet.SetNumber(6, totalRow + 1, grand);

  // This lands on lastFirst, the last row given to FormatBody; a component added to the table
  // means changing that sum and spec.rows as well.
  const int popRow = totalRow + 3;
  sheet.SetText(2, popRow, "Trade Area Population");
  sheet.SetText(3, popRow, FormatPicture(static_cast<double>(t.BasisTAPopulation[1]), "###,###"));
  if (n > 1) sheet.SetText(5, popRow, FormatPicture(static_cast<double>(t.BasisTAPopulation[2]), "###,###"));
  if (n > 2) sheet.SetText(6, popRow, FormatPicture(static_cast<double>(t.BasisTAPopulation[3]), "###,###"));

  if (relatedCount > 0) WriteRelatedTable(s, sheet, t, n, popRow + 3, study, replaced, related);
  // The row labels ("Trade Area Population") and names show whole beside their figures.
  FitColumnsToTexts(sheet, 2, 2, 6, sheet.RowCount());
}

namespace {

// After a run whose pulls were recomputed, or a failed one: the market recalculated where stale,
// TotalPull as the preamble left it and the share pass over it, which gives the results of before.
void PutMarketBack(ReportContext& ctx, const std::vector<float>& totalPull) {
  Session& s = ctx.s;
  // This pass must come first: it brings stale data up to date, and the pulls it leaves are then
  // overwritten by the saved ones.
  Notices notices = CalcMarket(s.model, s.calc, s.run, ctx.ui, ctx.pool).notices;
  std::copy(totalPull.begin(), totalPull.end(), s.calc.TotalPull.raw());
  // Clearing the flag makes the second CalcMarket work over the copied pulls; its notices are
  // merged so that one raised by both passes is shown once.
  s.calc.MarketCalculated = false;
  for (const Notice& n : CalcMarket(s.model, s.calc, s.run, ctx.ui, ctx.pool).notices) AddNoticeOnce(notices, n);
  ShowNotices(ctx.ui, notices);
}

}  // namespace

void MnuRptBasisOfSales(ReportContext& ctx) {
  Session& s = ctx.s;
  Ui& ui = ctx.ui;
  // The run ends with a share pass over the pulls it put back; a share pass now gives the
  // results that one will reproduce.
  const bool wasCurrent = s.calc.MarketCalculated;
  s.calc.MarketCalculated = false;
  if (!PrepareGoingOn(ctx)) {
    // No report was made, so the flag goes back; otherwise a current market would be left marked
    // as stale.
    s.calc.MarketCalculated = wasCurrent;
    return;
  }
  s.run.ReportCode = "1F6";
  const std::optional<int16_t> strategy = AskForecastNumber(s.model, ui);
  if (!strategy) return;
  if (!ctx.basisOfSalesDialog) return;
  // The study must be open and the replacement closed.
  const std::optional<BasisChoice> choice = ctx.basisOfSalesDialog(false);
  if (!choice) return;

  BasisRequest request;
  request.strategy = *strategy;
  request.study = choice->StudyFacility;
  request.replaced = choice->ReplaceFacility;
  for (int k = 1; k <= s.selection.Count; ++k)
    request.related.push_back(s.selection.FacilityList[static_cast<size_t>(k)]);

  const size_t sectors = SectorsInUse(s.model);
  // Copied after the preparation and before the calculation, while the pulls are still those to go
  // back to. Only the sectors in use are kept, and no more than the array holds.
  const std::vector<float> totalPull(s.calc.TotalPull.raw(),
                                     s.calc.TotalPull.raw() + std::min(sectors, s.calc.TotalPull.size()));
  // A sister bar moved by the study or the replaced facility makes the run recompute every pull.
  const bool pullsRecomputed = NamesSisterPair(s.model, request.study) || NamesSisterPair(s.model, request.replaced);
  BasisOfSalesRun run;
  try {
    PutBackIfCancelled(s, pullsRecomputed, [&] {
      run = CalcBasisOfSales(s.model, s.calc, s.run, s.sys.SysSettings, request, ui, ctx.pool);
    });
    if (run.refusal == BasisRefusal::None) {
      ShowNotices(ui, run.notices);
      // Putting the market back can fail too; it is then put back once more, as for a failed run.
      if (pullsRecomputed) PutMarketBack(ctx, totalPull);
    }
  } catch (const RuntimeError& e) {
    // A failed run may have stopped partway, so the pulls are put back whatever pullsRecomputed
    // says, and before the message is shown.
    PutMarketBack(ctx, totalPull);
    ui.MsgBox(ErrorMessage(" Sub mnuRptBasisOfSales_Click", e), MsgButtons::OK, "Error");
    return;
  } catch (const std::bad_alloc&) {
    PutMarketBack(ctx, totalPull);
    ui.MsgBox(ErrorMessage(" Sub mnuRptBasisOfSales_Click", RuntimeError(kErrOutOfMemory)), MsgButtons::OK, "Error");
    return;
  }
  if (run.refusal != BasisRefusal::None) {
    ui.MsgBox(run.refusalText);
    return;
  }

  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  // RptBasisOfSales shows at most three years, so a strategy of 5 years gets this message and then
  // a report of its first 3.
  if (s.model.Forecasts[static_cast<size_t>(request.strategy)].Years > 3) ui.MsgBox(std::string(kOnlyThreeYears));
  RptBasisOfSales(s, ctx.grids.spReport, run.tables, request.strategy, request.study, request.replaced,
                  request.related);
}

}  // namespace tavri
