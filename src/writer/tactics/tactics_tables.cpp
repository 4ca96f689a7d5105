/*
 * Turns the market as it stands in the session into report text, and prepares the basis-of-sales
 * figures for a table written elsewhere. Each entry point calls RecalcIfStale before it reads any
 * figure, because earlier rows of the run may have changed the model; reading first would print
 * volumes of the old market. The two tables laid out here sum in unrounded values, round only when
 * a field is formatted, and append to the run's shared output line by line. The distance-band
 * table only fills in a specification and leaves the layout to the shared writer.
 */
#include "writer/tactics/tactics_tables.h"

#include <algorithm>
#include <string>

#include "base/codec.h"
#include "base/ui.h"
#include "base/file_helpers.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "calc/calc_snapshot.h"
#include "calc/what_if_market.h"
#include "session/session.h"
#include "writer/tables/share_by_distance.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

constexpr std::string_view kAmount = "##,###,###,###";

// Month names are indexed from 1, so a month outside 1 to 12 prints as dashes instead of reading a
// wrong entry.
std::string MarketMonth(const Session& s) {
  const MonthOfYear& date = s.run.MarketDate;
  return date.Month >= 1 && date.Month <= 12 ? s.run.MonthNames.shortName[static_cast<size_t>(date.Month)] : "---";
}

// The change from x1 to x2 in per cent, 0 from a start of 0.
float Change(double x1, double x2) { return x1 != 0 ? static_cast<float>((x2 - x1) * 100.0 / x1) : 0.0f; }

}  // namespace

std::optional<BasisOfSalesTables> TacBasisOfSales(WriterRun& run, const BasisRequest& request) {
  // The calculation starts from the market as the rows before it left it.
  RecalcIfStale(run);
  Session& s = run.s;
  BasisOfSalesRun result;
  // The result is declared outside the lambda because its refusal, notices and tables are read
  // after the wrapper returns. The flag is true when either the study or the replaced facility
  // names a sister pair.
  PutBackIfCancelled(s, NamesSisterPair(s.model, request.study) || NamesSisterPair(s.model, request.replaced), [&] {
    result = CalcBasisOfSales(s.model, s.calc, s.run, s.sys.SysSettings, request, run.ui, run.pool);
  });
  // A refusal shows its own text and yields no tables, so a caller must test the optional before
  // writing; notices appear only for an accepted request.
  if (result.refusal != BasisRefusal::None) {
    run.ui.MsgBox(result.refusalText);
    return std::nullopt;
  }
  ShowNotices(run.ui, result.notices);
  return std::move(result.tables);
}

void ReptT1(WriterRun& run) {
  RecalcIfStale(run);
  Session& s = run.s;
  const Model& m = s.model;
  const VocabularyWords& words = s.run.Vocabulary;
  const std::string indent(s.sys.SysHeader.VocabularySet == 2 ? 12 : 0, ' ');

  double P1 = 0, P2 = 0, V1 = 0, V2 = 0, F1 = 0, F2 = 0;
  for (int k = 1; k <= s.selection.Count; ++k) {
    const size_t i = static_cast<size_t>(s.selection.SectorList[static_cast<size_t>(k)]);
    // The list and the sectors count from 1. A negative entry becomes a huge size_t in the cast,
    // so this one test drops it along with zero and numbers past the end.
    if (i < 1 || i > m.Sectors.size()) continue;
    const SectorRec& r = m.Sectors[i];
    const double base = static_cast<double>(r.BasePop) * r.BasePce;
    const double current = static_cast<double>(r.CurrentPop) * r.Pce;
    P1 += r.BasePop;
    P2 += r.CurrentPop;
    V1 += base;
    V2 += current;
    F1 += base * r.BaseFloatPct * 0.01;
    F2 += current * r.FloatPct * 0.01;
  }
  // The percentage is weighted by potential: sectors of 1,000,000 at 10% and 3,000,000 at 2% give
  // 160,000 of 4,000,000, which is 4%, not the plain mean of 6%. A potential of 1 or less gives 0.
  const double Q1 = V1 > 1 ? F1 * 100 / V1 : 0;
  const double Q2 = V2 > 1 ? F2 * 100 / V2 : 0;
  const double A1 = V1 > 1 && P1 != 0 ? V1 / P1 : 0;
  const double A2 = V2 > 1 && P2 != 0 ? V2 / P2 : 0;
  const double W1 = V1 - F1;
  const double W2 = V2 - F2;

  const ModelHeader& h = m.Header;
  const MonthOfYear& date = s.run.MarketDate;
  const std::string market = MarketMonth(s);
  ReportText& out = run.out;
  out << indent << (s.selection.Count == h.SectorCount ? "Trade Area" : "District  ") << std::string(12, ' ')
      << s.run.MonthNames.ShortOfFieldMonth(h.FieldMonth) << " " << std::to_string(h.FieldYear) << std::string(7, ' ')
      << market << " " << std::to_string(date.Year) << "   % Change";
  out.EndLine();
  out.Line(indent);
  // For the fixed labels, label length plus w1 is 30, so the first figures end in one column; a
  // new label needs a matching w1.
  auto line = [&](std::string_view label, int w1, double x1, double x2, std::string_view picture, bool change) {
    out << indent << label << NumField(x1, picture, w1) << NumField(x2, picture, 15);
    out << (change ? NumField(static_cast<double>(Change(x1, x2)), "###.00", 10) : std::string(10, ' '));
    out.EndLine();
  };
  line("Population  ", 18, P1, P2, kAmount, true);
  line("Potential   ", 18, V1, V2, kAmount, true);
  line("Facility Volume", 15, W1, W2, kAmount, true);
  line(words.FloatWord + " Amount   ", 15, F1, F2, kAmount, true);
  line(words.FloatWord + " Percent  ", 15, Q1, Q2, "##.00", false);
  line(words.PceWordDotted + "         ", 15, A1, A2, "###.00", true);
}

void ReptT5(WriterRun& run) {
  RecalcIfStale(run);
  Session& s = run.s;
  const Model& m = s.model;
  const std::string indent(s.sys.SysHeader.VocabularySet == 2 ? 17 : 0, ' ');
  const MonthOfYear& date = s.run.MarketDate;
  const std::string month = MarketMonth(s);
  ReportText& out = run.out;
  out << indent << "Facility" << std::string(16, ' ') << " -----" << month << " " << NumberItem(date.Year) << "----- ";
  out.EndLine();
  out << indent << " Map Key    Name" << std::string(11, ' ') << " M.S.      Volume";
  out.EndLine();
  out.Empty();
  const double potential = s.calc.MarketTotals.Potential;
  // The headings are already out at this point, so an empty market still gets a titled table, and
  // the division below never sees a potential under 1.
  if (potential < 1) {
    out.Line(" Report T5 facility market share is not available when market potential is 0.");
    return;
  }
  float SS = 0;
  float SV = 0;
  // A negative count is raised to 0 first, since the cast would otherwise make it enormous.
  const size_t count = static_cast<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0));
  for (size_t f = 1; f <= count && f <= m.Facilities.size(); ++f) {
    if (m.ClosedFlag[f]) continue;
    const float volume = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0f;
    // A volume of 250,000 in a potential of 2,000,000 gives 12.50. The total adds unrounded
    // shares, so it can differ slightly from the sum of the printed ones.
    const float S = static_cast<float>(volume / potential * 100.0);
    SV += volume;
    SS += S;
    out << indent << FmtMapKey(m.Facilities[f].MapKey) << "  " << TextField(CutAtNul(m.Facilities[f].Name.str()), 16)
        << NumField(static_cast<double>(S), "##.00", 6) << NumField(static_cast<double>(volume), "###,###,##0", 12);
    out.EndLine();
  }
  out.Empty();
  out << indent << "Totals" << std::string(20, ' ') << NumField(static_cast<double>(SS), "##0.00", 6)
      << NumField(static_cast<double>(SV), "###,###,##0", 12);
  out.EndLine();
}

void ReptT7(WriterRun& run, int f, float interval) {
  // Written as a negation so that NaN is turned away too, before the reciprocal below is taken; an
  // interval of 0.5 gives 2 bands per unit.
  if (!(interval > 0)) return;
  RecalcIfStale(run);
  DistanceBands spec;
  spec.width = interval;
  spec.perUnit = 1.0f / interval;
  spec.period = MarketMonth(run.s) + " " + NumberItem(run.s.run.MarketDate.Year);
  spec.drawGap = 22;
  spec.equals = "= ";
  WriteShareByDistance(run, f, spec);
}

}  // namespace tavri
