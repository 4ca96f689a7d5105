/*
 * Prints sales forecasts: year by year for one facility (T8, T13, T18, T24), or as a three-year
 * table over the selected facilities (T10, with one strategy or several). Each report looks up its
 * strategy, has a stale model recalculated, and only then computes figures through ForecastRun or
 * YearEndSales. Lines go to run.out, while notices gathered during the calculation are shown
 * through run.ui after the lines that caused them. Forecast years start at the market date: year 1
 * ends there and each later year ends 12 months on.
 */
#include "writer/tactics/tactics_growth_tables.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "reports/facility/growth_multi.h"
#include "reports/report_sheet.h"
#include "reports/single/forecast_figures.h"
#include "session/session.h"
#include "writer/balance/balance_rows.h"
#include "writer/balance/row_rules.h"
#include "writer/tactics/tactics_rows.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

constexpr std::string_view kSales = "###,###,##0";
constexpr std::string_view kPerArea = "##0.00";
constexpr std::array<std::string_view, 4> kQuarterLabels = {" 1st Qtr.", " 2nd Qtr.", " 3rd Qtr.", " 4th Qtr."};

// The month is that of the run's market date, the same date from which the headings take their
// year.
std::string MarketMonth(const Session& s) { return ShortMonth(s.run, s.run.MarketDate.Month); }
std::string YearText(int year) { return FormatPicture(static_cast<double>(year), "0000"); }
bool SquareFeet(const Session& s) { return s.model.Header.AreaUnit == kAreaSquareFeet; }

// " 1st Year" to "10th Year".
std::string YearLabel9(int year) { return RightText(YearLabel(year), 9); }

// The strategy of a table, or nothing after "invalid forecast choice ".
const ForecastStrategy* Strategy(WriterRun& run, int forecast) {
  const Model& m = run.s.model;
  // Tested against the model's own count and also against kMaxForecasts, so a count larger than
  // the limit can't lead to an index beyond it. The pointer returned refers to the model's own
  // record, so it isn't the caller's to free.
  if (forecast < 1 || forecast > m.ForecastCount || forecast > static_cast<int>(kMaxForecasts)) {
    run.ui.MsgBox("invalid forecast choice ");
    return nullptr;
  }
  return &m.Forecasts[static_cast<size_t>(forecast)];
}

// Facility numbers start at 1; 0 and negative numbers are refused before the cast to an unsigned
// size.
bool FacilityInModel(const Session& s, int f) { return f >= 1 && static_cast<size_t>(f) <= s.model.Facilities.size(); }

// The left margin of T8, T13 and T24: 20 blanks in vocabulary set 2, nothing in the others. T18
// and the growth table don't use it.
std::string Indent(const Session& s) { return std::string(s.sys.SysHeader.VocabularySet == 2 ? 20 : 0, ' '); }

std::string InflationLine(const Session& s) {
  return "Inflation is " + GeneralNumber(s.model.Header.InflationPct) + "%";
}

// A label, 7 blanks, the sales and the sales per unit of size.
void SalesFields(ReportText& out, std::string_view label, double sales, double size) {
  // Leaves the line open, because T24 adds a second pair of figures to it; SalesLine is the
  // variant that ends it. The size is used as a divisor as it comes, so callers pass ForecastRun's
  // SizeDivisor.
  out << label << std::string(7, ' ') << NumField(sales, kSales, 12) << NumField(sales / size, kPerArea, 9);
}

void SalesLine(ReportText& out, const std::string& indent, std::string_view label, double sales, double size) {
  out << indent;
  SalesFields(out, label, sales, size);
  out.EndLine();
}

// The first five lines of T8 and T13: key and market date, the title and the sales period.
void WriteSalesForecastHeading(ReportText& out, const Session& s, int f, const std::string& indent) {
  const ModelHeader& h = s.model.Header;
  out << indent << "Facility Map Key = " << MapKeyText(s.model.Facilities[static_cast<size_t>(f)].MapKey)
      << std::string(10, ' ') << MarketMonth(s) << " " << YearText(s.run.MarketDate.Year);
  out.EndLine();
  out.Empty();
  out << indent << std::string(19, ' ') << " Sales Forecast";
  out.EndLine();
  static constexpr std::string_view kPeriods[] = {"Weekly Sales  ", "Monthly Sales  ", "Annual Sales  "};
  // With a volume period outside 0 to 2 the line is left out altogether, which makes the heading
  // one line shorter.
  if (h.VolumePeriod >= 0 && h.VolumePeriod <= 2) {
    out << indent << std::string(18, ' ') << kPeriods[h.VolumePeriod] << (SquareFeet(s) ? "/SqFt" : "/SqMt");
    out.EndLine();
  }
  out.Empty();
}

// The year-end forecast of every year, one line each (T8 and T13).
void YearEndLines(ReportText& out, const Session& s, ForecastRun& forecast, const ForecastStrategy& strategy,
                  const std::string& indent) {
  // With 8 months to the market date, years 1, 2 and 3 are computed at months 8, 20 and 32. The
  // factors are indexed by the year itself, from 1.
  const int months = s.model.Header.MonthsToMarket;
  for (int year = 1; year <= ForecastYears(strategy); ++year) {
    const double sales =
        forecast.CalcForecastSales(strategy.EndFactors[static_cast<size_t>(year)], months + 12 * (year - 1));
    SalesLine(out, indent, YearLabel9(year), sales, forecast.SizeDivisor());
  }
}

}  // namespace

// The recalculation comes first, so the ForecastRun is built on a current model. An invalid
// forecast number gets its message from Strategy, a facility outside the model ends the report
// silently; in both cases nothing has been printed yet.
void ReptT8(WriterRun& run, int f, int forecast) {
  RecalcIfStale(run);
  const ForecastStrategy* strategy = Strategy(run, forecast);
  if (!strategy || !FacilityInModel(run.s, f)) return;
  const Session& s = run.s;
  const std::string indent = Indent(s);
  ReportText& out = run.out;
  WriteSalesForecastHeading(out, s, f, indent);
  ForecastRun forecastRun(s, f, *strategy);
  YearEndLines(out, s, forecastRun, *strategy, indent);
  // Has to follow the year lines, since it is their calculation that can add notices.
  ShowNotices(run.ui, forecastRun.notices);
  out.Empty();
  out.Line(indent + InflationLine(s));
}

// Like T8, but each year has two pairs of figures, the average and the ending sales, each with its
// value per unit of size.
void ReptT24(WriterRun& run, int f, int forecast) {
  RecalcIfStale(run);
  const ForecastStrategy* strategy = Strategy(run, forecast);
  if (!strategy || !FacilityInModel(run.s, f)) return;
  const Session& s = run.s;
  const std::string indent = Indent(s);
  const std::string unit = SquareFeet(s) ? "/SqFt" : "/SqMt";
  ReportText& out = run.out;
  out << indent << "Facility Map Key = " << MapKeyText(s.model.Facilities[static_cast<size_t>(f)].MapKey)
      << std::string(35, ' ') << MarketMonth(s) << " " << YearText(s.run.MarketDate.Year);
  out.EndLine();
  out.Line(Trim(strategy->Name.trimmed()));
  out.Empty();
  out << indent << std::string(17, ' ') << "Average Sales  " << unit << "      Ending Sales   " << unit;
  out.EndLine();
  out.Empty();

  ForecastRun forecastRun(s, f, *strategy);
  // Taken once, as the same divisor serves both pairs in all years.
  const double size = forecastRun.SizeDivisor();
  const int months = s.model.Header.MonthsToMarket;
  for (int year = 1; year <= ForecastYears(*strategy); ++year) {
    const size_t k = static_cast<size_t>(year);
    // With 8 months to the market date, year 2 ends at month 20 and its average is taken at month
    // 14. Year 1 uses month 8 for both.
    const int end = months + 12 * (year - 1);
    // The first year's average is taken at the market date, the later ones at mid-year; the first
    // year ends at the market date, where a projection is the facility's sales as they stand.
    const double average = forecastRun.CalcForecastSales(strategy->AvgFactors[k], year == 1 ? months : end - 6);
    // The stored base sales are used for year 1 only when the strategy is not of the factor
    // method; with factors, the first year's end factor is applied like that of any later year.
    const double ending = year == 1 && !forecastRun.FactorMethod()
                              ? forecastRun.BaseSales()
                              : forecastRun.CalcForecastSales(strategy->EndFactors[k], end);
    out << indent;
    SalesFields(out, YearLabel9(year), average, size);
    out.NextZone();
    out << NumField(ending, kSales, 12) << NumField(ending / size, kPerArea, 9);
    out.EndLine();
  }
  ShowNotices(run.ui, forecastRun.notices);
  out.Empty();
  out.Line(indent + InflationLine(s));
}

// The strategy is looked up before the recalculation here, so an invalid forecast number is
// reported without the model being recalculated first.
void ReptT13(WriterRun& run, int f, int forecast) {
  const ForecastStrategy* strategy = Strategy(run, forecast);
  if (!strategy) return;
  RecalcIfStale(run);
  if (!FacilityInModel(run.s, f)) return;
  const Session& s = run.s;
  const std::string indent = Indent(s);
  ReportText& out = run.out;
  WriteSalesForecastHeading(out, s, f, indent);
  ForecastRun forecastRun(s, f, *strategy);
  // In the first vocabulary set the fourth quarter, which ends at the market date, is the
  // facility's sales as they stand.
  const bool projectFourth = s.sys.SysHeader.VocabularySet == 2;
  // Set 2 has the fourth quarter projected like the other three.
  for (int q = 1; q <= 4; ++q) {
    SalesLine(out, indent, kQuarterLabels[static_cast<size_t>(q - 1)],
              forecastRun.QuarterSales(q, s.model.Header.MonthsToMarket, projectFourth), forecastRun.SizeDivisor());
  }
  out.Empty();
  YearEndLines(out, s, forecastRun, *strategy, indent);
  ShowNotices(run.ui, forecastRun.notices);
}

// Gives sales per selling area and per total area side by side, so it divides by the facility's
// two areas itself and does not use SizeDivisor.
void ReptT18(WriterRun& run, int f, int forecast) {
  RecalcIfStale(run);
  const ForecastStrategy* strategy = Strategy(run, forecast);
  if (!strategy || !FacilityInModel(run.s, f)) return;
  const Session& s = run.s;
  const ModelHeader& h = s.model.Header;
  const FacilityRec& rec = s.model.Facilities[static_cast<size_t>(f)];
  const std::string unit = SquareFeet(s) ? "/Sq. Ft." : "/Sq. Mt.";
  ReportText& out = run.out;
  out << "Facility Map Key = " << MapKeyText(rec.MapKey) << std::string(50, ' ') << MarketMonth(s) << " "
      << YearText(s.run.MarketDate.Year);
  out.EndLine();
  out.Line("Forecast = " + Trim(strategy->Name.trimmed()));
  out.Empty();
  out.Line(std::string(39, ' ') + " Sales Forecast" + std::string(31, ' '));
  out.Empty();
  out << std::string(21, ' ') << " Estimated    Sales" << unit << "   Sales" << unit << "   Share of      %";
  out.EndLine();
  static constexpr std::string_view kPeriods[] = {"Weekly Sales   Selling Area    Total Area      Market     Beyond",
                                                  "Monthly Sales  Selling Area    Total Area      Market     Beyond",
                                                  "Annual Sales   Selling Area    Total Area      Market     Beyond"};
  out << std::string(21, ' ');
  // An unknown volume period prints 21 blanks and no column titles, but the line itself stays, so
  // the heading keeps its number of lines.
  if (h.VolumePeriod >= 0 && h.VolumePeriod <= 2) out << kPeriods[h.VolumePeriod];
  out.EndLine();
  out.Empty();

  ForecastRun forecastRun(s, f, *strategy);
  // The part of the sales that the draw percentage leaves over: a draw of 85 gives 15. It does not
  // depend on the year, so each line shows the same value.
  const float beyond = 100 - rec.DrawPct;
  for (int year = 1; year <= ForecastYears(*strategy); ++year) {
    // One call yields sales, volume and spending for the same month, so the share on a line
    // belongs to the sales printed beside it.
    const ForecastRun::YearFigures y =
        forecastRun.YearAt(strategy->EndFactors[static_cast<size_t>(year)], h.MonthsToMarket + 12 * (year - 1));
    // A facility without a selling area shows 0 per unit instead of a division by zero; the total
    // area is treated the same way.
    const double perSelling = rec.SalesArea > 0 ? y.sales / rec.SalesArea : 0.0;
    const double perTotal = rec.TotalArea > 0 ? y.sales / rec.TotalArea : 0.0;
    // A month whose market has no spending shows a share of 0.
    const double share = y.spending > 0 ? y.volume / y.spending : 0.0;
    // With a market date in 2030, year 1 is printed as 2030 and year 3 as 2032. The share is a
    // ratio, such as 250 / 1000 = 0.25, and its picture holds the percent sign, while the "beyond"
    // figure is already a percentage and has the sign added after it.
    out << std::to_string(s.run.MarketDate.Year + year - 1) << " (" << YearLabel9(year) << ")"
        << "   " << NumField(y.sales, kSales, 12) << NumField(perSelling, kPerArea, 14)
        << NumField(perTotal, kPerArea, 15) << NumField(share, "0.00%", 14) << NumField(beyond, "##0", 9) << "%";
    out.EndLine();
  }
  ShowNotices(run.ui, forecastRun.notices);
  out.Empty();
  out.Line(InflationLine(s));
}

namespace {

// The three-year growth table of T10 and T10 with ";": its heading, the lines of each
// designation's facilities under its strategy, and the sums across all of them.
class GrowthTable {
 public:
  // The sums start empty with the object and grow with each FacilityLines call, so a report needs
  // one table of its own. Run, session and output are held by reference and must outlive it.
  explicit GrowthTable(WriterRun& run) : run_(run), s_(run.s), out_(run.out) {}

  // Names three year-ends: the market date's year and the two after it, all with the market month.
  void Heading() {
    const std::string month = MarketMonth(s_);
    const int year = s_.run.MarketDate.Year;
    const std::string unit = SquareFeet(s_) ? "/SqFt" : "/SqMt";
    out_.Empty();
    out_ << std::string(25, ' ');
    for (int k = 0; k < 3; ++k) out_ << "       Forecast   ";
    out_ << std::string(13, ' ');
    out_.EndLine();
    out_ << "Facility" << std::string(21, ' ') << "---" << month << " " << YearText(year) << "---    ---" << month
         << " " << YearText(year + 1) << "---    ---" << month << " " << YearText(year + 2) << "---"
         << std::string(13, ' ');
    out_.EndLine();
    out_ << "Map Keys  Name" << std::string(16, ' ');
    for (int k = 0; k < 3; ++k) out_ << (k ? "     Volume  " : "Volume  ") << unit;
    // The last two columns hold the same draw and image figures in either case; only their titles
    // change with the vocabulary set.
    out_ << (s_.sys.SysHeader.VocabularySet == 1 ? "  Draw  Image" : " % Expl Flavor");
    out_.EndLine();
    out_.Empty();
  }

  // One line per facility of the SelectionList, in list order.
  void FacilityLines(const ForecastStrategy& strategy) {
    const Model& m = s_.model;
    // The count is held between 0 and the length of the list, so a count that doesn't match the
    // list can't lead past its end.
    const int n = std::clamp<int>(s_.selection.Count, 0, static_cast<int>(s_.selection.FacilityList.size()));
    std::vector<int16_t> list;
    list.reserve(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
      const int16_t f = s_.selection.FacilityList[static_cast<size_t>(k)];
      // Numbers outside the model are dropped before the calculation, so position k in list and
      // position k in each year's sales mean the same facility.
      if (FacilityInModel(s_, f)) list.push_back(f);
    }
    Notices notices;
    // Computes all facilities in one call, handing over the run's pool. The result is indexed by
    // year first, from 0, and then by position in the list.
    const std::vector<std::vector<double>> sales =
        YearEndSales(s_, strategy, list, GrowthSums::kYears, run_.pool, notices);
    const bool factorMethod = strategy.CalcMethod == 1;
    for (size_t k = 0; k < list.size(); ++k) {
      const size_t f = static_cast<size_t>(list[k]);
      const FacilityRec& rec = m.Facilities[f];
      const float facilitySize = m.FacilitySize[f];
      // A size of 0 is replaced by 1 for the printed division, so such a facility shows its sales
      // as the value per unit. The sums below are given the real 0.
      const float size = facilitySize == 0 ? 1.0f : facilitySize;
      out_ << FmtMapKey(rec.MapKey) << " " << TextField(CutAtNul(rec.Name.str()), 16);
      std::array<double, GrowthSums::kYears> held{};
      for (size_t y = 0; y < GrowthSums::kYears; ++y) {
        // The table holds its figures in single precision.
        const float v = static_cast<float>(sales[y][k]);
        // The sums get the single-precision figure before VolumeToPrint changes it for print, so
        // totals and averages are built on that and not on the printed text.
        held[y] = v;
        out_ << NumField(VolumeToPrint(v), volume_, 11) << NumField(v / size, perArea_, 7);
      }
      out_ << NumField(rec.DrawPct, draw_, 7) << NumField(rec.Image, image_, 6);
      out_.EndLine();
      sums_.Add(rec.Image, facilitySize, factorMethod, held);
    }
    ShowNotices(run_.ui, notices);
  }

  // Both reports call this only with more than one line, as the average of a single line would
  // just repeat it.
  void Averages() {
    out_ << "       Averages          ";
    for (int y = 0; y < GrowthSums::kYears; ++y) {
      out_ << NumField(VolumeToPrint(sums_.AverageSales(y)), volume_, 11)
           << NumField(sums_.AveragePerArea(y), perArea_, 7);
    }
    // The width of 13 spans the draw column of 7 and the image column of 6, so the average image
    // stands under the images and the draw stays blank.
    out_ << NumField(static_cast<float>(sums_.AverageImage()), image_, 13);
    out_.EndLine();
  }

  void Totals() {
    // The label is 18 characters and each field is 18 wide, the 11 of a volume plus the 7 of a
    // value per unit. The first total therefore ends at column 36, as does the first average after
    // its label of 25 and field of 11.
    out_ << "       Totals     ";
    for (int y = 0; y < GrowthSums::kYears; ++y) out_ << NumField(VolumeToPrint(sums_.Sales(y)), volume_, 18);
    out_.EndLine();
  }

  void Inflation() { out_.Line(InflationLine(s_) + std::string(77, ' ')); }

  // Counts the facility lines over all calls of FacilityLines, not just those of the latest one.
  int lines() const { return sums_.count(); }

 private:
  WriterRun& run_;
  const Session& s_;
  ReportText& out_;
  GrowthSums sums_;
  const NumberPicture volume_{"##,###,##0"};
  const NumberPicture perArea_{"##0.00"};
  const NumberPicture draw_{"##0"};
  const NumberPicture image_{"#####0"};
};

// Uses the number as an index without testing it, so it has to be in range already: ReptT10
// ensures this through Strategy, ReptT10List while reading its segments.
bool HasThreeYears(WriterRun& run, int forecast) {
  if (run.s.model.Forecasts[static_cast<size_t>(forecast)].Years >= 3) return true;
  run.ui.MsgBox(NoThreeYearForecastMessage(forecast));
  return false;
}

}  // namespace

// Prints the facilities that are already in the session's selection; it reads no designation
// itself. Both tests of the strategy come before the recalculation and the heading, so a refusal
// prints nothing.
void ReptT10(WriterRun& run, int forecast) {
  const ForecastStrategy* strategy = Strategy(run, forecast);
  if (!strategy || !HasThreeYears(run, forecast)) return;
  RecalcIfStale(run);
  GrowthTable table(run);
  table.Heading();
  table.FacilityLines(*strategy);
  if (table.lines() > 1) {
    run.out.Empty();
    table.Averages();
  }
  run.out.Empty();
  table.Inflation();
}

// Works in two passes: all segments are cut out and their forecast numbers tested before the
// heading is printed, then each is read and printed in turn. A designation refused in the second
// pass leaves the heading and the earlier segments in the report.
void ReptT10List(WriterRun& run, int row, std::string_view text) {
  Session& s = run.s;
  auto stop = [&](std::string_view message, bool normalPointer) {
    run.ui.MsgBox(RowMessage(row, message));
    if (normalPointer) run.ui.SetBusy(false);
  };
  struct Segment {
    int16_t strategy = 0;
    std::string designation;
  };
  std::vector<size_t> semicolons;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ';') semicolons.push_back(i);
  }
  // One segment more than there are semicolons, so a text without any still gives one segment.
  const size_t k = semicolons.size() + 1;
  std::vector<Segment> segments(k);
  for (size_t j = 0; j < k; ++j) {
    // The strategy number's two characters: column 5 for the first segment, after its ";" for the others.
    const size_t at = j == 0 ? 4 : semicolons[j - 1] + 1;
    // In "T10 2 15;3 7" the first number is read at index 4 and the second at index 9, just after
    // the semicolon. A start beyond the end of the text gives an empty number, which is refused.
    const std::string_view number = at < text.size() ? text.substr(at, 2) : std::string_view();
    std::optional<double> value;
    if (IsNumber(number)) {
      const NumResult<double> v = ParseDouble(number);
      // The range is tested before the value is narrowed to 16 bits below.
      if (v.ok() && v.value >= 1 && v.value <= s.model.ForecastCount) value = v.value;
    }
    if (!value) {
      stop(" in the FI file requests an invalid forecast number - " + std::string(number), true);
      return;
    }
    Segment& seg = segments[j];
    seg.strategy = static_cast<int16_t>(RoundHalfEven(*value));
    // Skips the number and one blank: 2 characters for strategies up to 9, 3 from 10 on. In "T10 2
    // 15;3 7" the designations start at index 6 and 11, giving "15" and "7".
    const size_t from = at + (seg.strategy > 9 ? 3 : 2);
    const size_t end = from < text.size() ? text.find(';', from) : std::string_view::npos;
    if (j + 1 < k) {
      // Only a row whose strategy number runs over its ";" has no ";" after the designation's start.
      if (end == std::string_view::npos) {
        stop(" in the FI file has problems - contact programmer", false);
        return;
      }
      seg.designation = std::string(text.substr(from, end - from));
    } else if (from < text.size()) {
      // The last segment runs to the end of the text. If the text ends before that, its
      // designation stays empty and is passed on as such.
      seg.designation = std::string(text.substr(from));
    }
  }

  // One table serves all segments, so the totals and averages run across them. A facility named in
  // two segments has a line in each and counts twice.
  GrowthTable table(run);
  table.Heading();
  for (const Segment& seg : segments) {
    // Refills the selection for this segment, so it has to come directly before the segment's own
    // lines; FacilityLines prints whatever the selection holds.
    if (!ReadRowFacilities(s, run.ui, row, seg.designation)) {
      run.ui.SetBusy(false);
      return;
    }
    if (!HasThreeYears(run, seg.strategy)) return;
    RecalcIfStale(run);
    table.FacilityLines(s.model.Forecasts[static_cast<size_t>(seg.strategy)]);
  }
  run.out.Empty();
  // Totals are printed even for a single facility line, unlike the averages; ReptT10 has no totals
  // line.
  table.Totals();
  if (table.lines() > 1) table.Averages();
  run.out.Empty();
  table.Inflation();
}

}  // namespace tavri
