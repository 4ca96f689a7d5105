/*
 * Writes the Tactics tables that project the market as the run has left it: one row per selected
 * facility for T2 and T15, and one facility's sales by census tract for T14. Both paths bring a
 * stale market up to date, read the model with the calculated volumes or shares, and send text
 * lines to the run's report. ProjectedMarketplace works out each facility's figures, decides
 * whether its forecast may show, adds it to the totals and writes the row; totals, averages and
 * notes follow. T14 sums sectors into tracts and tracts into totals, then sets the facility's
 * whole sales against them.
 */
#include "writer/tactics/tactics_market_tables.h"

#include <string>
#include <vector>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/ui.h"
#include "reports/census_tracts.h"
#include "reports/projected_volume.h"
#include "reports/report_sheet.h"
#include "session/session.h"
#include "writer/tables/balance_fields.h"
#include "writer/text/report_text.h"
#include "writer/text/writer_run.h"

namespace tavri {

namespace {

constexpr std::string_view kWhole = "###,###,##0";
constexpr std::string_view kCents = "##0.00";

// ---- T2 and T15 ----

enum class RowKind { Shown, Hidden, Closed };

// The sums cover different sets of rows, so each average needs its own divisor. listed and images
// take in each printed row, the current sums only rows with observed sales, and open only
// facilities that are not closed. The forecast sums include hidden forecasts in T2 but not in T15.
struct MarketTotalsOfList {
  float listed = 0, images = 0;
  float current = 0, currentArea = 0, currentCount = 0;
  float taDiff = 0;
  float open = 0, openArea = 0;
  float forecast = 0, forecastArea = 0, forecastCount = 0;
  bool lowDraw = false;  // a row hid its forecast for its draw
  bool class3 = false;   // a row hid its forecast for its class (low draw 0)
};

// The table's fields behind the key and name, set 1's layout with % change unless set2.
struct FacilityFigures {
  float obs = 0, size = 0, d = 0, image = 0;
  float forecast = 0, forecastPerArea = 0, currentPerArea = 0, taDiff = 0, change = 0;
};

std::string ForecastColumns(const FacilityFigures& x, RowKind kind) {
  if (kind == RowKind::Closed) return " --closed--   -----";
  if (kind == RowKind::Hidden) return Blanks(19);
  return Fld(VolumeToPrint(x.forecast), "##,###,##0", 12, 11) + Fld(x.forecastPerArea, kCents, 8, 8);
}

std::string CurrentColumns(const FacilityFigures& x) {
  return Fld(x.obs, kWhole, 12, 12) + Fld(x.currentPerArea, kCents, 8, 8) + Fld(x.taDiff, kWhole, 10, 11);
}

// The headings must match the columns ProjectedMarketplace writes: T2 in vocabulary set 2 has no %
// change column, while T15 has it in both sets and adds curve and radius at the end.
void MarketHeading(const Session& s, bool plus, ReportText& out) {
  const ModelHeader& h = s.model.Header;
  const bool set2 = s.sys.SysHeader.VocabularySet == 2;
  const std::string sizeWord = h.SizeBasis == 1 ? "Sales" : "Total";
  const std::string unitWord = h.AreaUnit == kAreaSquareFeet ? "Ft" : "Mt";
  out << Blanks(32) << "Forecast" << Blanks(13) << "Current";
  if (plus || !set2) out << Blanks(28) << "Fcst";
  if (!plus && !set2) out << Blanks(15);
  out.EndLine();
  // FieldMonth counts from 0 and the market month from 1, so only the field date needs the + 1: a
  // FieldMonth of 5 prints as June.
  out << "Facility" << Blanks(20) << " ---" << ShortMonth(s.run, s.run.MarketDate.Month) << " "
      << NumberItem(s.run.MarketDate.Year) << "--- " << Blanks(2) << "----" << ShortMonth(s.run, h.FieldMonth + 1)
      << NumberItem(h.FieldYear) << (set2 && !plus ? "----       T.A.     " : "----       T.A.    %      ") << sizeWord;
  if (!plus) out << Blanks(15);
  out.EndLine();
  out << " Map Key    Name" << Blanks(15) << "Volume   /Sq" << unitWord << Blanks(6) << "Volume   /Sq" << unitWord;
  if (plus) {
    out << (set2 ? "      Diff.    Chg     Area  % Expl Flavor   Norm  Radius"
                 : "      Diff.   Chg      Area    Draw  Image  Curve  Radius");
  } else {
    out << (set2 ? "      Diff.      Area  % Expl Flavor" : "      Diff.   Chg      Area    Draw  Image");
  }
  out.EndLine();
  out.Empty();
}

// Sales per unit of size are total sales over total size, not the mean of the rows' ratios:
// forecasts of 300 and 300 on sizes 10 and 30 give 600 / 40 = 15, not 20. Each divisor is guarded,
// so a list without forecasts or observed sales prints 0.
std::string AveragesRow(const MarketTotalsOfList& t, int gap) {
  const float forecast = t.forecastCount > 0.5f ? t.forecast / t.forecastCount : 0.0f;
  const float forecastPerArea = t.forecastArea > 0 ? t.forecast / t.forecastArea : 0.0f;
  const float current = t.current / (t.currentCount == 0 ? 1.0f : t.currentCount);
  const float currentPerArea = t.currentArea > 0 ? t.current / t.currentArea : 0.0f;
  const float area = t.open > 0 ? t.openArea / t.open : t.openArea;
  const float image = t.listed > 0 ? t.images / t.listed : 0.0f;
  return "Averages" + Blanks(17) + Fld(VolumeToPrint(forecast), kWhole, 12, 12) + Fld(forecastPerArea, kCents, 8, 8) +
         Fld(current, kWhole, 12, 12) + Fld(currentPerArea, kCents, 8, 8) + Blanks(gap) + Fld(area, kWhole, 9, 10) +
         Blanks(8) + Fld(image, "###0", 5, 6);
}

// The forecast total behind its two-character marker in 12 columns; a total too wide for them is
// "*"s, the marker giving way before any digit.
std::string ForecastTotalField(float total, bool marked) {
  const std::string digits = FormatPicture(VolumeToPrint(total), kWhole);
  if (digits.size() > 12) return std::string(12, '*');
  const std::string text = Blanks(12) + (marked ? "* " : "  ") + digits;
  // Taking the last 12 characters cuts from the left: ten digits and commas leave room for "* ",
  // while eleven, as in "123,456,789", keep only the blank and lose the star.
  return text.substr(text.size() - 12);
}

void ProjectedMarketplace(WriterRun& run, bool plus, char totalsFlag) {
  RecalcIfStale(run);
  const Session& s = run.s;
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const bool set2 = s.sys.SysHeader.VocabularySet == 2;
  const float low = s.sys.SysSettings.LowDraw;
  const bool addresses = !plus && s.sys.SysSettings.IncludeAddresses != 0;
  ReportText& out = run.out;
  MarketHeading(s, plus, out);

  MarketTotalsOfList t;
  for (size_t f : ListedFacilities(s)) {
    const FacilityRec& r = m.Facilities[f];
    const bool closed = f <= m.ClosedFlag.size() && m.ClosedFlag[f];
    FacilityFigures x;
    x.obs = r.ObservedVolume;
    x.size = f <= m.FacilitySize.size() ? m.FacilitySize[f] : 0.0f;
    x.d = r.DrawPct;
    x.image = r.Image;
    // A closed facility without observed sales has nothing to print, so it is left out before it
    // can count in any total or average.
    if (closed && !(x.obs > 0)) continue;
    const float v = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0f;
    t.listed += 1;
    t.images += x.image;
    if (x.obs > 0) {
      t.current += x.obs;
      t.currentArea += x.size;
      t.currentCount += 1;
    }
    x.currentPerArea = x.size > 1 ? x.obs / x.size : 0.0f;
    // The observed sales are cut down to their trade-area part before the comparison: a calculated
    // volume of 900 against observed sales of 1,000 with a draw of 80 gives 900 - 800 = 100.
    // Closed rows count in this total too.
    x.taDiff = v - x.obs * 0.01f * x.d;
    t.taDiff += x.taDiff;

    RowKind kind = RowKind::Closed;
    if (!closed) {
      t.open += 1;
      t.openArea += x.size;
      x.forecast = HeldProjectedVolume(r, v);
      x.change = x.obs > 0 ? (x.forecast - x.obs) * 100 / x.obs : 0.0f;
      x.forecastPerArea = x.size > 1 ? x.forecast / x.size : 0.0f;
      // The test is strict, so a draw equal to the low limit hides the forecast. With a limit of
      // 0, T2 also hides class 3 facilities whose draw is above 0.
      const bool shownByDraw = x.d > low;
      const bool hiddenByClass = !plus && shownByDraw && low == 0 && r.StoreClass == 3;
      kind = shownByDraw && !hiddenByClass ? RowKind::Shown : RowKind::Hidden;
      // T2 keeps a hidden forecast in its sums although the row leaves it blank; T15 sums only
      // what it shows.
      if (!plus || kind == RowKind::Shown) {
        t.forecast += x.forecast;
        t.forecastArea += x.size;
        t.forecastCount += 1;
      }
      if (hiddenByClass) t.class3 = true;
      if (!shownByDraw) t.lowDraw = true;
    }

    out << FmtMapKey(r.MapKey) << "  " << StoredText(r.Name) << ForecastColumns(x, kind) << CurrentColumns(x);
    const bool setOneLayout = plus || !set2;
    if (kind == RowKind::Closed) {
      if (setOneLayout) {
        // The 16 blanks take the place of the change and size columns that an open row prints
        // here.
        out << Blanks(16) << Fld(x.d, "0", 8, 8);
      } else {
        // The size is negated to pick the second half of the picture, so a closed facility's size
        // of 25,000 prints as (25,000).
        out << Fld(-x.size, "###,###,##0;(#,###,##0)", 11, 11) << Fld(x.d, "0", 7, 7);
      }
    } else {
      if (setOneLayout) out << Fld(x.change, "##0", 6, 6);
      out << Fld(x.size, kWhole, 9, 10) << Fld(x.d, "0", 8, 8);
    }
    out << Fld(x.image, "###0", 5, 6);
    if (plus) {
      // A radius below 0.01 counts as not set, and the row prints the model's default instead.
      const float radius = r.Radius >= 0.01f ? r.Radius : h.DefaultRadius;
      out << Fld(r.Curve, "#.00", 7, 8) << Fld(radius, "#.00", 7, 8);
    }
    out.EndLine();
    if (addresses) out.Line(Blanks(11) + (f <= m.CrossStreet.size() ? StoredText(m.CrossStreet[f]) : Blanks(32)));
  }

  const std::string drawWord = Trim(s.run.Vocabulary.DrawWordLower);
  const std::string lowNote = "The low " + drawWord + " for forecast volumes is " + GeneralNumber(low);
  const std::string starNote = "* Forecast total includes low " + drawWord + " stores whose volumes are not shown.";
  if (plus) {
    out.Empty();
    out.Line("Totals" + Blanks(59) + Fld(t.taDiff, "##,###,##0", 11, 11) + Blanks(46));
    out.Line(AveragesRow(t, 17) + Blanks(16));
    return;
  }
  // Without totals the low draw note still prints when a limit is set, because rows may have blank
  // forecasts that need explaining.
  if (totalsFlag == 'N') {
    if (low > 0) {
      out.Empty();
      out.Line(lowNote);
    }
    return;
  }
  out.Empty();
  out.Line("Totals" + Blanks(19) + ForecastTotalField(t.forecast, t.lowDraw) + Blanks(8) +
           Fld(t.current, kWhole, 12, 12) + Blanks(8) + Fld(t.taDiff, "##,###,##0", 11, 11) + Blanks(30));
  out.Line(AveragesRow(t, set2 ? 11 : 17));
  if (low > 0) {
    out.Empty();
    out.Line(lowNote);
    if (t.lowDraw) out.Line(starNote);
  } else if (t.class3) {
    out.Empty();
    out.Line(starNote);
  }
}

}  // namespace

void ReptT2(WriterRun& run, char totalsFlag) { ProjectedMarketplace(run, false, totalsFlag); }

// The 'Y' only fills the parameter: the T15 branch writes its totals and returns before the flag
// is tested.
void ReptT15(WriterRun& run) { ProjectedMarketplace(run, true, 'Y'); }

// ---- T14 ----

void ReptT14(WriterRun& run, int f) {
  // f must be the index of a facility in the model, since its record is read at the end for the
  // draw and the whole sales. The sector test comes before the recalculation, so a refused request
  // leaves the market untouched.
  const Session& s = run.s;
  if (s.model.Header.SectorCount < 1) {
    run.ui.MsgBox("You must have sector information to create this report");
    return;
  }
  // The shares must belong to the market as the rows before this one left it.
  RecalcIfStale(run);
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const std::string indent(s.sys.SysHeader.VocabularySet == 2 ? 9 : 0, ' ');
  const int year = s.run.MarketDate.Year;
  ReportText& out = run.out;
  out.Line(indent + Blanks(25) + "Sales Forecast" + Blanks(23));
  out.Empty();
  out.Line(indent + Blanks(32) + "Available  Projected");
  out.Line(indent + "   Census       " + NumberItem(year) + Blanks(11) + "Suprmkt    Share of   Dollars");
  out.Line(indent + "    Tract         Pop    " + Trim(s.run.Vocabulary.PceWord) + "     Dollars " +
           "    Market    to Site");
  out.Empty();

  const CensusTracts tracts = GroupCensusTracts(m);
  const size_t fac = static_cast<size_t>(f);
  // A facility or sector outside the share matrix gets a share of 0, so its tract still prints
  // with population and dollars.
  const bool shares = fac >= 1 && fac <= c.ShareMatrix.rows();
  double totalPop = 0, totalDollars = 0, totalProjected = 0;
  for (size_t k = 0; k < tracts.Count(); ++k) {
    float pop = 0, dollars = 0, projected = 0;
    for (const int i : tracts.SectorsOf(k)) {
      const SectorRec& r = m.Sectors[static_cast<size_t>(i)];
      const float sectorDollars = static_cast<float>(r.CurrentPop) * r.Pce;
      const float share =
          shares && static_cast<size_t>(i) <= c.ShareMatrix.cols() ? c.ShareMatrix(fac, static_cast<size_t>(i)) : 0.0f;
      pop += static_cast<float>(r.CurrentPop);
      dollars += sectorDollars;
      // The share is a percentage: 25 on a sector with 1,000 people spending 30 each gives 0.25 *
      // 30,000 = 7,500.
      projected += share / 100 * sectorDollars;
    }
    totalPop += pop;
    totalDollars += dollars;
    totalProjected += projected;
    const float perPerson = pop > 0 ? dollars / pop : 0.0f;
    // The tract's share is weighted by dollars: sectors of 30,000 at 25% and 10,000 at 5% give
    // 8,000 / 40,000 = 20%, not the plain mean of 15%. The totals row works the same way over all
    // tracts.
    const float share = dollars > 0 ? projected / dollars * 100 : 0.0f;
    out.Line(indent + Fld(tracts.numbers[k], "######.00", 9, 9) + Fld(pop, " #,###,##0", 12, 12) +
             Fld(perPerson, "0.00", 8, 8) + Fld(dollars, "#,###,##0", 10, 11) + Fld(share, "  ##0.0", 8, 10) +
             Fld(projected, "#,###,##0", 10, 12));
  }
  out.Empty();
  const double perPerson = totalPop > 0 ? totalDollars / totalPop : 0.0;
  const double share = totalDollars > 0 ? totalProjected / totalDollars * 100 : 0.0;
  out.Line(indent + "Totals/Avgs" + Fld(totalPop, " #,###,##0", 10, 10) + Fld(perPerson, "0.00", 7, 8) +
           Fld(totalDollars, "#,###,##0", 10, 11) + Fld(share, "  ##0.0", 7, 10) +
           Fld(totalProjected, "#,###,##0", 10, 12));

  const FacilityRec& rec = m.Facilities[fac];
  const double P = totalProjected;
  const double T = ProjectedVolume(rec, P);
  out.Empty();
  // The draw is the percentage of sales from inside the trade area, so a draw of 80 prints 20.0
  // here. The dollars beside it are the whole sales less the tracts' sum.
  out.Line(indent + "Projected Dollars from Beyond TA" + Blanks(11) + Fld(100 - rec.DrawPct, "  ##0.0", 7, 7) +
           Fld(T - P, "#,###,##0", 10, 12));
  out.Empty();
  out.Line(indent + "Projected Total Sales (" + std::to_string(year) + ")" + Blanks(13) + Fld(T, "#,###,##0", 21, 21));
}

}  // namespace tavri
