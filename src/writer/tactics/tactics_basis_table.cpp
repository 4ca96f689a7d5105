// T12: the basis of sales of a study facility as two text tables, from the tables of one
// basis-of-sales calculation.
#include <algorithm>
#include <array>
#include <string>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "calc/basis_of_sales.h"
#include "reports/report_sheet.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/tactics/tactics_market_tables.h"
#include "writer/tactics/tactics_tables.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

constexpr std::string_view kAmount = "###,###,##0";
constexpr std::string_view kRelatedAmount = "##,###,##0";
constexpr std::string_view kPercent = "#0.00";

// Only the steps 0 to n and the years 1 to n belong to the calculation (and the sales outside
// the trade area only to a study of class 1 or 3); whatever else the tables hold counts as 0.
BasisOfSalesTables Filled(const BasisOfSalesTables& in, int n, bool outsideTA) {
  // Works on a copy, so the caller's tables keep their values. With n = 1, steps 2 and 3 and years
  // 2 and 3 become 0, and the printing code can then add all columns without asking how many years
  // there are.
  BasisOfSalesTables t = in;
  for (size_t step = static_cast<size_t>(n) + 1; step < 4; ++step) {
    t.BasisRelated[step] = t.BasisCompetition[step] = t.BasisFloat[step] = t.BasisOutsideTA[step] = 0;
    t.BasisTotalTransfer[step] = 0;
  }
  for (size_t year = static_cast<size_t>(std::max(n, 0)) + 1; year <= 3; ++year) {
    t.BasisPopulation[year] = 0;
    t.BasisInflation[year] = 0;
  }
  if (!outsideTA) t.BasisOutsideTA.fill(0);
  return t;
}

// Steps 0 and 1 together form the first printed period; steps 2 and 3 are the second and third.
float FirstYear(const std::array<float, 4>& x) { return x[0] + x[1]; }
float AllSteps(const std::array<float, 4>& x) { return x[0] + x[1] + x[2] + x[3]; }

// The heading names three consecutive years from the market date. The two tables pass different
// gaps because their columns are spaced differently.
std::string Years(const Session& s, std::string_view between1, std::string_view between2) {
  const std::string mon = ShortMonth(s.run, s.run.MarketDate.Month);
  const int year = s.run.MarketDate.Year;
  auto period = [&](int y) { return mon + " " + FormatPicture(static_cast<double>(y), "0000"); };
  return period(year) + std::string(between1) + period(year + 1) + std::string(between2) + period(year + 2) +
         "      Sales Percent";
}

// Lists what each related store gives up, as a part of its own reference amount. The caller passes
// the tables after Filled, and the totals here rely on that for step 0.
void RelatedTable(const Session& s, const BasisOfSalesTables& t, const BasisRequest& request, ReportText& out) {
  const Model& m = s.model;
  out.Empty();
  out.Empty();
  out.Empty();
  out.Line("   Related Stores          " + std::string("    ------------Sales Transfer------------   ") +
           "-Total Transfer-");
  out.Line(" Map Key  Name                 " + Years(s, "  Percent  ", "   "));
  out.Empty();
  // The smallest of the header's count and the two table sizes is the limit, since a number from
  // the request indexes both tables.
  const size_t facilities = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0)),
                                             std::min(m.Facilities.size(), t.BasisFacTransfer.size()));
  float F = 0;
  double sum2 = 0, sum3 = 0, sumR = 0;
  for (const int16_t f : request.related) {
    // The study facility and the one it replaces are not related stores and get no line, even if
    // the request names them.
    if (f == request.study || f == request.replaced) continue;
    if (f < 1 || static_cast<size_t>(f) > facilities) continue;
    const std::array<float, 5>& x = t.BasisFacTransfer[static_cast<size_t>(f)];
    const float ref = x[0];
    // The transfer entries sit one place later than the steps, because entry 0 is the reference
    // amount: 1 and 2 make the first period, 3 and 4 the others.
    const float r1 = x[1] + x[2];
    const float r2 = x[3];
    const float r3 = x[4];
    const double R = static_cast<double>(r1) + r2 + r3;
    float q1 = 0, qT = 0;
    // With entries 200, 10, 20, 5, 5 the first period is 30 or 15 percent, and the total 40 or 20
    // percent. A reference of 0 prints 0 percent and adds nothing to F, but its transfers still
    // enter the sums.
    if (ref > 0) {
      q1 = r1 / ref * 100;
      qT = static_cast<float>(R * 100 / ref);
      F += ref;
    }
    sum2 += r2;
    sum3 += r3;
    sumR += R;
    const FacilityRec& rec = m.Facilities[static_cast<size_t>(f)];
    out.Line(FmtMapKey(rec.MapKey) + Blanks(3) + StoredText(rec.Name) + Blanks(2) + Fld(r1, kRelatedAmount, 10) +
             Fld(q1, kPercent, 8) + Fld(r2, kRelatedAmount, 11) + Fld(r3, kRelatedAmount, 11) +
             Fld(R, kRelatedAmount, 11) + Fld(qT, kPercent, 8));
  }
  // The first-period total is taken from step 0 of the related-stores figures with its sign
  // turned, not from adding the lines above. The cumulative line starts from the same amount.
  const float stepZero = -t.BasisRelated[0];
  const float QA = F > 0 ? stepZero / F * 100 : 0.0f;
  const double QB = F > 0 ? sumR / F * 100 : 0.0;
  out.Empty();
  out.Line(" Total" + Blanks(23) + Fld(stepZero, kRelatedAmount, 10) + Fld(QA, kPercent, 8) +
           Fld(sum2, kRelatedAmount, 11) + Fld(sum3, kRelatedAmount, 11) + Fld(sumR, kRelatedAmount, 11) +
           Fld(QB, kPercent, 8));
  out.Line(" Cumulative" + Blanks(18) + Fld(stepZero, kRelatedAmount, 10) + Blanks(8) +
           Fld(stepZero + sum2, kRelatedAmount, 11) + Fld(stepZero + sum2 + sum3, kRelatedAmount, 11) + Blanks(19));
}

}  // namespace

void BuildT12(const Session& s, const BasisOfSalesTables& tables, const BasisRequest& request, ReportText& out) {
  const Model& m = s.model;
  // An unknown strategy leaves n at 0, so only step 0 is kept. The study number is not checked
  // here and must already be a valid facility.
  const bool strategyOk = request.strategy >= 1 && request.strategy <= m.ForecastCount;
  const int n = strategyOk ? std::clamp<int>(m.Forecasts[static_cast<size_t>(request.strategy)].Years, 0, 3) : 0;
  const FacilityRec& study = m.Facilities[static_cast<size_t>(request.study)];
  const BasisOfSalesTables t = Filled(tables, n, study.StoreClass == 1 || study.StoreClass == 3);

  out.Empty();
  out.Line(StoredText(study.Name) + " " + " ------------Sales Transfer------------- " + "--Total Transfer--");
  out.Line("Map Key " + FmtMapKey(study.MapKey) + Blanks(3) + Years(s, " Percent   ", "   "));
  out.Empty();

  double T = 0;
  // T is the divisor of all total percentages, so a sum below 1 ends the report before any of them
  // is worked out.
  for (int step = 0; step <= n; ++step) T += t.BasisTotalTransfer[static_cast<size_t>(step)];
  if (T < 1) {
    out.Line("The above facility has no vol - basis of sales skipped");
    return;
  }
  const float D = FirstYear(t.BasisTotalTransfer);
  float P1 = 0, PT = 0;
  // A first year without sales has no share to give: its percentages are 0.
  auto percentages = [&](float a1, double S) {
    const float p1 = D != 0 ? a1 / D * 100 : 0.0f;
    const float pT = static_cast<float>(S / T * 100);
    P1 += p1;
    PT += pT;
    return std::array<float, 2>{p1, pT};
  };
  // Label and first amount share 27 characters, so a wider label narrows the amount and the later
  // columns stay aligned: 16 leaves 11, and 18 leaves 9.
  auto row = [&](const std::string& label, int labelWidth, float a1, float a2, float a3, double S) {
    const std::array<float, 2> p = percentages(a1, S);
    out.Line(TextField(label, labelWidth) + Fld(a1, kAmount, 27 - labelWidth) + Fld(p[0], kPercent, 8) +
             Fld(a2, kAmount, 11) + Fld(a3, kAmount, 11) + Fld(S, kAmount, 11) + Fld(p[1], kPercent, 8));
  };
  auto steps = [&](const std::string& label, int labelWidth, const std::array<float, 4>& x) {
    row(label, labelWidth, FirstYear(x), x[2], x[3], AllSteps(x));
  };
  auto years = [&](const std::string& label, const Array1<float, 3>& x) {
    // The yearly tables start at 1 and have no step 0, so the first period is x[1] alone.
    row(label, 16, x[1], x[2], x[3], static_cast<double>(x[1] + x[2] + x[3]));
  };

  // Sales taken over from the replaced facility fall wholly in the first period, so the same
  // amount serves as the total.
  if (request.replaced > 0) {
    const float a = t.BasisExistingSales;
    const std::array<float, 2> p = percentages(a, a);
    out.Line("Existing Sales  " + Fld(a, kAmount, 11) + Fld(p[0], kPercent, 8) + Blanks(22) + Fld(a, kAmount, 11) +
             Fld(p[1], kPercent, 8));
  }
  if (!request.related.empty()) steps("Related Stores", 16, t.BasisRelated);
  steps("Competition", 16, t.BasisCompetition);
  years("Population", t.BasisPopulation);
  years("Inflation", t.BasisInflation);
  steps(Trim(s.run.Vocabulary.FloatWord), 16, t.BasisFloat);
  steps("Outside Trade Area", 18, t.BasisOutsideTA);

  out.Empty();
  // The amounts come from the total transfer, while the percentages are the sums gathered from the
  // lines above.
  out.Line("Total           " + Fld(D, kAmount, 11) + Fld(P1, kPercent, 8) + Fld(t.BasisTotalTransfer[2], kAmount, 11) +
           Fld(t.BasisTotalTransfer[3], kAmount, 11) + Fld(T, kAmount, 11) + Fld(PT, kPercent, 8));
  // T closes the running sum, because steps beyond n were set to 0 and D plus steps 2 and 3
  // therefore equals T.
  out.Line("Cumulative      " + Fld(D, kAmount, 11) + Blanks(8) + Fld(D + t.BasisTotalTransfer[2], kAmount, 11) +
           Fld(T, kAmount, 11) + Blanks(19));

  if (!request.related.empty()) RelatedTable(s, t, request, out);
}

void ReptT12(WriterRun& run, const BasisRequest& request) {
  const std::optional<BasisOfSalesTables> tables = TacBasisOfSales(run, request);
  // No tables means no report, and nothing is written. Otherwise stale results are recalculated
  // before the text is built.
  if (!tables) return;
  RecalcIfStale(run);
  BuildT12(run.s, *tables, request, run.out);
}

}  // namespace tavri
