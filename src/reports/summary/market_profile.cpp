/*
 * Writes one bordered block of ratings and figures per facility and handles the menu that starts
 * the four marketplace profiles. RptMktProStore asks for the radius, brings ranks and sizes up to
 * date and calls BuildMktProStore, which stacks the blocks through WriteBlock. For an open
 * facility and a radius above 0, WriteBlock adds the trade area that SumCircle totals. BlockRows,
 * StoreBlockRows and the row offsets in WriteBlock describe the same layout and have to change
 * together. Notices gathered on the way down are shown once the sheet is finished.
 */
#include "reports/summary/market_profile.h"

#include <array>
#include <cfloat>
#include <cmath>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "calc/geometry.h"
#include "grids/main_grids.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/summary/market_profile_summary.h"
#include "reports/summary/trade_area.h"
#include "session/session.h"

namespace tavri {

namespace {

// A sixth, empty column past the blocks lets the ratings legend run on in full.
constexpr std::array<double, 6> kWidths = {1, 20, 25, 20, 5, 20};
constexpr int kCellChars = 1000;
constexpr Rgb kHeaderGrey{240, 240, 240};
constexpr std::string_view kCount = "###,###,###";

// A field of blanks counts as empty. WriteBlock and StoreBlockRows both ask here, so the rows
// reserved match the rows written.
bool HasSecondRetail(const FacilityRec& r) { return !Trim(CutAtNul(r.AdjacentRetail2.str())).empty(); }

// Rows of a block without the optional second retail line. The 12 extra rows are a blank one and
// the 11 that WriteTradeArea fills, top to top + 10.
int BlockRows(bool trade) { return trade ? 28 : 16; }

// The unit carries its own leading space. An area of 40,000 with a volume of 500,000 gives "40,000
// sq. ft., $12.50 per sq. ft.".
std::string AreaLine(int32_t area, float volume, const std::string& unit) {
  // No area, no rate: the line keeps the area and its unit.
  if (area == 0) return "0" + unit;
  return FormatPicture(static_cast<double>(area), "###,###,###") + unit + ", " +
         FormatPicture(static_cast<double>(volume) / area, "$##0.00") + " per" + unit;
}

// An unknown period gives an empty label, which WriteBlock leaves out of the sheet; the volume
// itself is still written.
std::string_view VolumeLabel(int16_t period) {
  switch (period) {
    case 0: return "Weekly Volume: ";
    case 1: return "Monthly Volume: ";
    case 2: return "Annual Volume: ";
    default: return "";
  }
}

std::string_view Legend(int16_t scale) {
  if (scale == 5) return "Evaluation Ratings: 0-N/A; 1-Poor; 2-Below Average; 3-Average; 4-Above Average; 5-Excellent";
  if (scale == 10) return "Evaluation Ratings: 0-N/A; 1-Poor;  5-Average;  10-Excellent";
  return "";
}

// The sums of one trade-area circle.
struct Circle {
  // Counts the other facilities inside the circle, whatever their chain or closed flag.
  double competitors = 0;
  double census = 0, current = 0, third = 0, households = 0, persons = 0, income = 0;
  // These are sums of a sector's percentage times its current population, not head counts; they
  // mean something only after division by current.
  double college = 0, military = 0, white = 0, black = 0, asian = 0, other = 0, hispanic = 0, under18 = 0, over65 = 0;
};

// Goes through the facilities and then the sectors, taking a sector in whole or not at all by the
// position of its point. Sums that start at 0 stay 0 for an empty circle, so the caller tests
// current and households before dividing.
Circle SumCircle(const Model& m, size_t f, float radius, Notices& notices) {
  Circle c;
  const FacilityRec& self = m.Facilities[f];
  const TradeAreaCircle circle(m.Header, self.X, self.Y, radius);
  for (size_t g = 1; g <= FacilitiesInUse(m); ++g) {
    if (g != f && circle.Inside(m.Facilities[g].X, m.Facilities[g].Y, notices)) c.competitors += 1;
  }
  for (size_t i = 1; i <= SectorsInUse(m); ++i) {
    const SectorRec& r = m.Sectors[i];
    if (!circle.Inside(r.X, r.Y, notices)) continue;
    const SectorDemo& d = m.SectorDemos[i];
    const double pop = r.CurrentPop;
    // HouseholdSize is held in hundredths: 250 means 2.5 persons, so a BasePop of 1,000 makes 400
    // households. A size of 0 gives no households instead of a division by zero.
    const double h = d.HouseholdSize > 0 ? r.BasePop / (d.HouseholdSize / 100.0) : 0.0;
    c.census += d.CensusPop;
    c.current += pop;
    c.third += r.ThirdPop;
    c.households += h;
    // Leads back to the sector's BasePop, 250 * 400 / 100 = 1,000, but leaves out sectors without
    // a household size. Persons and households thus cover the same sectors when they are divided.
    c.persons += d.HouseholdSize * h / 100;
    // Weighted by households, so the printed figure is a mean of the sectors' medians, not a true
    // median of the circle.
    c.income += static_cast<double>(d.MedianIncome) * h;
    c.college += r.CollegePct * pop;
    c.military += r.MilitaryPct * pop;
    c.white += d.WhitePct * pop;
    c.black += d.BlackPct * pop;
    c.asian += d.AsianPct * pop;
    c.other += r.OtherPct * pop;
    c.hispanic += d.HispanicPct * pop;
    c.under18 += d.Under18Pct * pop;
    c.over65 += d.Over65Pct * pop;
  }
  return c;
}

// Fills 11 rows from top, with counts in columns 2 and 3 and population shares in columns 4 and 5.
// Rows whose divisor is 0 stay blank, and the rows after them keep their places.
void WriteTradeArea(Sheet& sheet, const Session& s, size_t f, float radius, int top, Notices& notices) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const Circle c = SumCircle(m, f, radius, notices);
  const std::string cy = std::to_string(h.CensusYear);
  const std::string fy = std::to_string(h.FieldYear);
  const double P = c.current;
  const bool people = P > 0;
  const bool homes = c.households > 0;

  sheet.SetText(2, top, GeneralNumber(static_cast<double>(radius)) + " Mile Trade Area ");
  // Dividing by P gives the weighted mean and by 10 turns tenths of a percent into percent.
  // Sectors of 1,000 people at 250 and 3,000 at 50 sum to 400,000; / 4,000 / 10 gives 10.00.
  auto share = [&](int r, std::string_view label, double sum) {
    if (!people) return;
    sheet.SetText(4, r, cy + std::string(label));
    sheet.SetText(5, r, FormatPicture(sum / P / 10, "0.00"));
  };
  if (people) {
    sheet.SetText(2, top + 2, "Dollars per Person");
    sheet.SetText(3, top + 2, FormatPicture(m.Facilities[f].ObservedVolume / P, "$0.00"));
  }
  share(top + 2, " % College", c.college);
  sheet.SetText(2, top + 3, "Number of Competitors");
  sheet.SetText(3, top + 3, FormatPicture(c.competitors, "#,##0"));
  share(top + 3, " % Military", c.military);
  sheet.SetText(2, top + 4, cy + " Population");
  sheet.SetText(3, top + 4, FormatPicture(c.census, "#,###,##0"));
  share(top + 4, " % White", c.white);
  sheet.SetText(2, top + 5, "Est. " + fy + " Population");
  sheet.SetText(3, top + 5, FormatPicture(P, "#,###,##0"));
  share(top + 5, " % Black", c.black);
  // From the census count to the current estimate: 10,000 to 11,500 gives 15.00. Without a census
  // population the growth shows as 0.00.
  const float growth = c.census > 0 ? static_cast<float>((P - c.census) / c.census * 100) : 0.0f;
  // Both years are cut to two digits with a leading zero, so 1990 and 2005 read "90-05".
  sheet.SetText(2, top + 6,
                "% Growth " + FormatPicture(static_cast<double>(h.CensusYear % 100), "00") + "-" +
                    FormatPicture(static_cast<double>(h.FieldYear % 100), "00"));
  sheet.SetText(3, top + 6, FormatPicture(growth, "0.00"));
  share(top + 6, " % Asian", c.asian);
  sheet.SetText(2, top + 7, "Est. " + std::to_string(h.FieldYear + h.ThirdPopYears) + " Population");
  sheet.SetText(3, top + 7, FormatPicture(c.third, "#,###,##0"));
  share(top + 7, " % Other", c.other);
  if (homes) {
    sheet.SetText(2, top + 8, cy + " Avg Household Size");
    sheet.SetText(3, top + 8, FormatPicture(c.persons / c.households, "0.00"));
    sheet.SetText(2, top + 9, cy + " Median Income");
    sheet.SetText(3, top + 9, FormatPicture(c.income / c.households, "$#,###,##0"));
  }
  share(top + 8, " % Hispanic", c.hispanic);
  share(top + 9, " % Under 18", c.under18);
  share(top + 10, " % Over 65", c.over65);
}

// One facility's block from row R; returns its last row.
int WriteBlock(Sheet& sheet, const Session& s, size_t f, float radius, int R, Notices& notices) {
  const Model& m = s.model;
  const ModelHeader& h = m.Header;
  const FacilityRec& r = m.Facilities[f];
  const VocabularyWords& w = s.run.Vocabulary;
  const bool trade = radius > 0;
  // One extra row when there is a second retail text; it moves everything below that line down by
  // one.
  const int E = HasSecondRetail(r) ? 1 : 0;
  // From R = 2, a plain block ends at row 17; one with a trade area and a second retail text ends
  // at 2 + 28 - 1 + 1 = 30.
  const int last = R + BlockRows(trade) - 1 + E;
  const std::string unit = h.AreaUnit == kAreaSquareFeet ? " sq. ft." : " sq. mt.";
  const std::string drawWord = TrimRight(w.DrawWord);

  StylePatch body;
  body.bold = false;
  body.hAlign = HAlign::Left;
  body.format = CellFormat::Text(kCellChars);
  // The whole block is styled first, because the header patch below turns bold back on for its
  // first three rows.
  sheet.ApplyStyle(Block::Range(2, R, 5, last), body);
  StylePatch head;
  head.bold = true;
  head.backColor = kHeaderGrey;
  sheet.ApplyStyle(Block::Range(2, R, 5, R + 2), head);
  sheet.SetOutline(Block::Range(2, R, 5, R + 2), BorderLine::Thin);

  // Skipping empty texts keeps the cell empty, which the width loop at the end of the block relies
  // on to see whether a text can run on to the right.
  auto text = [&](int c, int row, std::string_view t) {
    if (!t.empty()) sheet.SetText(c, row, t);
  };
  // MapKey is held in hundredths, so 1200 prints as 12.
  text(2, R, "Map Key " + FormatPicture(r.MapKey / 100.0, "#"));
  text(2, R + 1, Trim(CutAtNul(r.Name.str())));
  // The cross streets may be fewer than the facilities; a missing one leaves the third header row
  // blank.
  text(2, R + 2, Trim(CutAtNul(f <= m.CrossStreet.size() ? m.CrossStreet[f].str() : std::string())));
  text(2, R + 3, VolumeLabel(h.VolumePeriod));
  text(3, R + 3, FormatPicture(r.ObservedVolume, "$###,###,##0"));
  text(4, R + 3, "Ratings");
  // The share uses the calculated volume, while the volume line above and the rates per area use
  // the observed one.
  const double volume = f <= s.calc.FacilityVolume.size() ? s.calc.FacilityVolume[f] : 0.0;
  text(2, R + 4, "Market Share: ");
  text(3, R + 4, FormatPicture(volume / s.calc.MarketTotals.Potential, "#0.00%"));
  text(4, R + 4, "Operations: ");
  text(5, R + 4, FormatPicture(r.Operation, "#0"));
  text(2, R + 5, "Total Area: ");
  text(3, R + 5, AreaLine(r.TotalArea, r.ObservedVolume, unit));
  text(4, R + 5, "External Conditions: ");
  text(5, R + 5, FormatPicture(r.ExteriorCondition, "#0"));
  text(2, R + 6, "Sales Area: ");
  text(3, R + 6, AreaLine(r.SalesArea, r.ObservedVolume, unit));
  text(4, R + 6, "Internal Conditions: ");
  text(5, R + 6, FormatPicture(static_cast<double>(r.InteriorCondition), "#0"));
  text(2, R + 7, "Check Outs: ");
  text(3, R + 7, FormatPicture(static_cast<double>(r.Checkouts), kCount));
  text(4, R + 7, "Meat: ");
  text(5, R + 7, FormatPicture(r.Rating1, "#0"));
  text(2, R + 8, "Primary Parking: ");
  text(3, R + 8, FormatPicture(static_cast<double>(r.Parking), kCount));
  text(4, R + 8, "Produce: ");
  text(5, R + 8, FormatPicture(r.Rating2, "##0"));
  text(2, R + 9, "Store Hours: ");
  text(3, R + 9, FormatPictureText(CutAtNul(r.Hours.str()), kCount));
  text(4, R + 9, "Deli: ");
  text(5, R + 9, FormatPicture(r.Rating3, "#0"));
  text(2, R + 10, drawWord + ": ");
  text(3, R + 10, FormatPicture(r.DrawPct, kCount));
  text(4, R + 10, "Bakery: ");
  text(5, R + 10, FormatPicture(r.Rating4, "#0"));
  text(2, R + 11, w.ImageWord + ": ");
  text(3, R + 11, FormatPicture(r.Image, kCount));
  // The fifth rating has no fixed meaning: the model's RatingsKind decides what it is called.
  text(4, R + 11, h.RatingsKind == 3 ? "Natural Foods: " : "Pharmacy: ");
  text(5, R + 11, FormatPicture(r.Rating5, "#0"));
  text(2, R + 12, w.ImageWord + " Rank: ");
  text(3, R + 12,
       FormatPicture(static_cast<double>(r.ImageRank), "0") + " of " +
           FormatPicture(static_cast<double>(h.FacilityCount), "#"));
  text(2, R + 13, "Adjacent Retail: ");
  text(3, R + 13, FormatPictureText(CutAtNul(r.AdjacentRetail1.str()), kCount));
  if (E == 1) {
    text(2, R + 14, "Adjacent Retail 2: ");
    text(3, R + 14, FormatPictureText(CutAtNul(r.AdjacentRetail2.str()), kCount));
  }
  // The last row of a block without a trade area. One blank row separates it from the retail
  // lines, with or without the second one.
  text(2, R + 15 + E, Legend(h.RatingsScale));

  const bool open = !(f <= m.ClosedFlag.size() && m.ClosedFlag[f]);
  // A closed facility gets no figures, but its rows stay reserved in last, so the sheet size does
  // not depend on closed flags.
  if (trade && open) WriteTradeArea(sheet, s, f, radius, R + E + 17, notices);
  // A label or value with a neighbour to its right cannot run on: its column widens instead.
  for (int row = R + 3; row <= last; ++row) {
    // Has to run after the block's texts are written, since it looks at both neighbours. Column 5
    // needs no fitting because column 6 stays empty.
    for (int c = 2; c <= 4; ++c) {
      if (!sheet.IsEmpty(c, row) && !sheet.IsEmpty(c + 1, row)) FitColumnsToTexts(sheet, c, c, row, row);
    }
  }
  sheet.SetOutline(Block::Range(2, R, 5, last), BorderLine::Thin);
  return last;
}

}  // namespace

// Zero and negative numbers are accepted; later tests ask for a radius above 0, so an answer of -3
// gives the sheet without trade areas.
std::optional<float> ParseRadius(const std::optional<std::string>& answer) {
  if (!answer || !IsNumber(*answer)) return std::nullopt;
  const NumResult<double> value = ParseDouble(*answer);
  // The negated comparison turns down NaN together with values too large for the cast to float.
  if (!value.ok() || !(std::fabs(value.value) <= FLT_MAX)) return std::nullopt;
  return static_cast<float>(value.value);
}

// Must reach at least the last row WriteBlock uses. Without a radius two plain facilities fill
// rows 2 to 17 and 19 to 34, exactly 2 * 17. With one they fill 2 to 29 and 31 to 58, within 2 *
// 30.
int StoreBlockRows(const Session& s, float radius) {
  const int per = radius > 0 ? 30 : 17;
  int rows = 0;
  for (size_t f = 1; f <= FacilitiesInUse(s.model); ++f) rows += per + (HasSecondRetail(s.model.Facilities[f]) ? 1 : 0);
  return rows;
}

Notices BuildMktProStore(const Session& s, float radius, Sheet& sheet, Progress& progress) {
  ReportSheetSpec spec;
  spec.rows = StoreBlockRows(s, radius);
  spec.cols = 6;
  spec.widths = kWidths;
  spec.overflow = true;
  LayOutReportSheet(sheet, spec);
  Notices notices;
  // Row 1 stays blank above the first block; the + 2 in the loop leaves one blank row between
  // blocks.
  int row = 2;
  const size_t facilities = FacilitiesInUse(s.model);
  ProgressSteps steps(progress, static_cast<int64_t>(facilities));
  for (size_t f = 1; f <= facilities; ++f, steps.Advance()) row = WriteBlock(sheet, s, f, radius, row, notices) + 2;
  // Done after the blocks, since WriteBlock aligns its whole range to the left and would undo the
  // right alignment of the values in column 5. Without facilities there are no rows to style.
  if (spec.rows > 0) {
    StylePatch values;
    values.bold = false;
    values.hAlign = HAlign::Right;
    sheet.ApplyStyle(Block::Range(5, 1, 5, spec.rows), values);
  }
  return notices;
}

void RptMktProStore(ReportContext& ctx) {
  Session& s = ctx.s;
  if (FacilitiesInUse(s.model) == 0) {
    ctx.ui.MsgBox(std::string(kNoFacilitiesForProfile));
    return;
  }
  if (!PrepareReport(ctx)) return;
  // Set before the prompt, so the code stays "MP3" even if the radius is refused and no sheet is
  // written.
  s.run.ReportCode = "MP3";
  const std::optional<float> radius =
      ParseRadius(ctx.ui.InputBox(std::string(kRadiusPrompt), std::string(kRadiusTitle), "0"));
  // Cancel ends here as well and shows the same message as a text that is no number.
  if (!radius) {
    ctx.ui.MsgBox(std::string(kRadiusNotNumeric));
    return;
  }
  // Has to come before the build, which only reads the session and prints the stored ImageRank.
  RankByImageIfUnranked(s, ctx.grids.spfacil1);
  // This report keeps the total areas for the calculations that follow.
  if (TotalAreaOverride(s.model, s.sys.SysSettings)) {
    // The sheet prints TotalArea and SalesArea straight from the facility records, so this loop
    // does not alter its figures. The second bound covers a size list shorter than the facility
    // list.
    for (size_t f = 1; f <= FacilitiesInUse(s.model) && f <= s.model.FacilitySize.size(); ++f)
      s.model.FacilitySize[f] = static_cast<float>(s.model.Facilities[f].TotalArea);
  }
  ctx.window.SetReDoVisible(false);
  ctx.window.ShowTab(kTabReport);
  BusyCursor busy(ctx.ui);
  const Notices notices = BuildMktProStore(s, *radius, ctx.grids.spReport, ctx.ui);
  ShowNotices(ctx.ui, notices);
}

// Checks and preamble come first for any index; an index outside 1 to 4 then changes no report
// code and starts nothing. The profile argument serves only indices 1 and 2.
void MnuRptMarketPro(ReportContext& ctx, int index, MktProfileReport profile) {
  Session& s = ctx.s;
  if (FacilitiesInUse(s.model) == 0) {
    ctx.ui.MsgBox(std::string(kNoFacilitiesForProfile));
    return;
  }
  if (!PrepareReport(ctx)) return;
  switch (index) {
    case 1:
      // The code is set before the hand-over because the profile report expects its caller to have
      // done so.
      s.run.ReportCode = "MP1";
      profile(ctx, "St");
      break;
    case 2:
      s.run.ReportCode = "MP2";
      profile(ctx, "Ch");
      break;
    case 3:
      s.run.ReportCode = "MP3";
      // Runs its own facility check and preamble again; if that second preamble returns false, the
      // code set above remains.
      RptMktProStore(ctx);
      break;
    case 4:
      s.run.ReportCode = "MP4";
      RptMktProSummary(ctx);
      break;
    default: break;
  }
}

}  // namespace tavri
