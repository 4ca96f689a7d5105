/*
 * Writes the two neighbourhood reports on the report sheet, one row for each facility (N3) or each
 * chain (N2). Both build a Neighbourhood from the chosen sectors, refuse a zero potential before
 * touching the sheet, lay the sheet out, write the shared headings, then fill rows while adding up
 * the totals. N3 takes its sectors and facilities from the selection and the counts in the report
 * state, which must be set beforehand; N2 asks for its sectors itself. Row positions all follow
 * from the number of rows listed, so a change to one offset affects the row count, formats and
 * footnotes.
 */
#include "reports/sector/nbhd_reports.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/progress_steps.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/main_grids.h"
#include "model/designation_prompt.h"
#include "reports/neighbourhood.h"
#include "reports/prepare_report.h"
#include "reports/projected_volume.h"
#include "reports/report_context.h"
#include "reports/report_sheet.h"
#include "reports/summary/hand_overs.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// Any unit other than square feet is labelled as square metres.
std::string AreaWord(const Session& s) { return s.model.Header.AreaUnit == kAreaSquareFeet ? "SqFt" : "SqMt"; }

// The Report tab to the front and the sheet laid out, the ReDo button left as it is.
void LayOut(ReportContext& ctx, const ReportSheetSpec& spec) {
  ctx.window.ShowTab(kTabReport);
  LayOutReportSheet(ctx.grids.spReport, spec);
}

// Rows 1 to 4 that both neighbourhood reports share from column 4 on.
void WriteNbhdHeadings(Sheet& sheet, const Session& s) {
  // WriteHeading takes the column before the row. Both reports use the same column numbers for
  // these headings, so moving one here moves it in both tables.
  const VocabularyWords& w = s.run.Vocabulary;
  WriteHeading(sheet, 13, 1, ReportDateText(s, " "));
  WriteHeading(sheet, 4, 3, "Nbhd");
  WriteHeading(sheet, 4, 4, "Share");
  WriteHeading(sheet, 5, 3, "Nbhd");
  WriteHeading(sheet, 5, 4, "Vol ");
  WriteHeading(sheet, 6, 3, "Nbhd");
  WriteHeading(sheet, 6, 4, w.DrawWord);
  // Outside Tactics the facility table shows the observed volume, so the column is headed without
  // "Proj".
  if (IsTactics(s.run)) WriteHeading(sheet, 7, 3, "Proj  ");
  WriteHeading(sheet, 7, 4, "Volume");
  WriteHeading(sheet, 8, 3, "Vol/ ");
  WriteHeading(sheet, 8, 4, AreaWord(s));
  WriteHeading(sheet, 10, 4, w.CurveWord);
  WriteHeading(sheet, 11, 4, "Radius");
  WriteHeading(sheet, 12, 3, SizeBasisHeading(s));
  WriteHeading(sheet, 12, 4, "Area");
  WriteHeading(sheet, 13, 4, w.ImageWord);
}

// The widths are the least the columns take: a heading, or the date beside the title, that needs
// more widens its column, so that none shows cut.
void FitHeadings(Sheet& sheet) {
  FitColumnsToTexts(sheet, 1, 14, 3, 4);
  FitColumnsToTexts(sheet, 13, 13, 1, 1);
}

// One width for each of the 14 columns. Column 2 gets neither format nor value and stands as a
// narrow gap between map key and name.
constexpr std::array<double, 14> kVolMSWidths = {6, 2, 12, 6, 7, 6, 7, 5, 5, 5, 5, 6, 5, 7};

void FormatVolMS(Sheet& sheet, int r1, int r2) {
  FormatDataBlock(sheet, 1, 1, r1, r2, DataFormat::Text(HAlign::Right));
  FormatDataBlock(sheet, 3, 3, r1, r2, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 4, 4, r1, r2, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 5, 5, r1, r2, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 6, 6, r1, r2, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 7, 7, r1, r2, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 8, 8, r1, r2, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 9, 9, r1, r2, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 10, 11, r1, r2, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 12, 14, r1, r2, DataFormat::Number(0, true));
}

}  // namespace

// The chooser is optional; without it the report runs on the neighbourhood already held. A sector
// count of 0 means there is none, and nothing is drawn.
void ShowNbhdReport(ReportContext& ctx) {
  if (ctx.chooseNeighborhood) ctx.chooseNeighborhood();
  if (ctx.s.reports.NbhdSectorCount != 0) RptNbhdVolMS(ctx);
}

void RptNbhdVolMS(ReportContext& ctx) {
  Session& s = ctx.s;
  const ReportState& nbhdChoice = s.reports;
  if (nbhdChoice.NbhdSectorCount == 0) return;
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const Neighbourhood nbhd = NbhdOf(m, c, ListOf(s.selection.SectorList, nbhdChoice.NbhdSectorCount));
  // The shares divide by the neighbourhood's potential. Refusing here, before LayOut, leaves the
  // sheet showing what it showed.
  if (nbhd.potential == 0 || c.MarketTotals.Potential == 0) {
    ctx.ui.MsgBox(kZeroNbhdPotential);
    return;
  }
  const int facilities = std::max<int>(m.Header.FacilityCount, 0);
  Sheet& sheet = ctx.grids.spReport;
  ReportSheetSpec spec;
  // Room for the case where every facility is listed once: with 40 facilities the rows run from 7
  // to 46, the total stands in 48 and the footnotes in 50 and 51, which makes 40 + 11 rows. The
  // surplus is cut off at the end.
  spec.rows = facilities + 11;
  spec.cols = 14;
  spec.frozenRows = 5;
  spec.widths = kVolMSWidths;
  spec.overflow = true;  // the title and the footnotes run on into the empty cells beside them
  LayOut(ctx, spec);
  const bool tactics = IsTactics(s.run);
  const VocabularyWords& w = s.run.Vocabulary;
  WriteTitle(sheet, 5, 1, "NEIGHBORHOOD VOLUME AND MARKET SHARE ");
  WriteNbhdHeadings(sheet, s);
  WriteHeading(sheet, 1, 3, "Facility", HAlign::Center);
  WriteHeading(sheet, 1, 4, "Map Key", HAlign::Center);
  WriteHeading(sheet, 3, 4, "Name", HAlign::Left);
  WriteHeading(sheet, 9, 4, w.DrawWord);
  if (tactics) {
    WriteHeading(sheet, 14, 3, "T.A.");
    WriteHeading(sheet, 14, 4, "Diff");
  }
  FormatVolMS(sheet, 6, facilities + 8);
  FitHeadings(sheet);

  const float cutoff = s.sys.SysSettings.MarketShareCutoff;
  int n = 0;
  float sumShare = 0, sumNbhd = 0, sumVolume = 0, sumSize = 0, sumCurve = 0, sumImage = 0, sumDiff = 0;
  const std::vector<int16_t> chosen = ListOf(s.selection.FacilityList, nbhdChoice.NbhdFacilityCount);
  ProgressSteps steps(ctx.ui, static_cast<int64_t>(chosen.size()));
  for (int16_t fi : chosen) {
    // Advanced before the tests below, so that facilities passed over still count as progress.
    steps.Advance();
    // The list holds facility numbers counted from 1; one outside the model must not index the
    // arrays.
    if (fi < 1 || fi > facilities) continue;
    const size_t f = static_cast<size_t>(fi);
    const FacilityRec& r = m.Facilities[f];
    const float nbhdVolume = nbhd.volume[f];
    // Share and cutoff are both percentages: a volume of 50,000 in a potential of 200,000 is 25,
    // which a cutoff of 25 keeps and one of 26 drops.
    const float share = nbhdVolume / nbhd.potential * 100;
    if (share < cutoff) continue;
    // A closed facility is still listed when it has an observed volume.
    if (m.ClosedFlag[f] && !(r.ObservedVolume > 0)) continue;
    const float volume = tactics ? HeldProjectedVolume(r, c.FacilityVolume[f]) : r.ObservedVolume;
    const float size = m.FacilitySize[f];
    ++n;
    // Rows follow the count of listed facilities, not the place in the selection, so those passed
    // over leave no gaps. The first one lands in row 7.
    const int row = n + 6;
    WriteMapKey(sheet, 1, row, r.MapKey);
    sheet.SetText(3, row, CutAtNul(r.Name.str()));
    sheet.SetNumber(4, row, share);
    sheet.SetNumber(5, row, nbhdVolume);
    // The part of the facility's volume that comes from the neighbourhood: 2,000 out of 8,000
    // shows 25. Without a volume the cell stays blank rather than dividing by zero.
    if (volume > 0) sheet.SetNumber(6, row, nbhdVolume / volume * 100);
    sheet.SetNumber(7, row, volume);
    if (size > 0) sheet.SetNumber(8, row, volume / size);
    sheet.SetNumber(9, row, r.DrawPct);
    sheet.SetNumber(10, row, r.Curve);
    // A radius below 0.1 counts as not set, and the model's default is shown in its place.
    sheet.SetNumber(11, row, r.Radius < 0.1f ? m.Header.DefaultRadius : r.Radius);
    sheet.SetNumber(12, row, size);
    sheet.SetNumber(13, row, r.Image);
    if (tactics) {
      // Compares the calculated volume, not the one shown in column 7, with the drawn part of the
      // observed volume. Observed 10,000 at a draw of 80 gives 8,000, so a calculated 8,500 shows
      // 500.
      const float diff = c.FacilityVolume[f] - r.ObservedVolume * 0.01f * r.DrawPct;
      sheet.SetNumber(14, row, diff);
      sumDiff += diff;
    }
    sumShare += share;
    sumNbhd += nbhdVolume;
    sumVolume += volume;
    sumSize += size;
    sumCurve += r.Curve;
    sumImage += r.Image;
  }
  const std::string cutoffText = GeneralNumber(cutoff);
  // The averages below divide by n, so an empty table has to end here.
  if (n == 0) {
    ctx.ui.MsgBox("Non of the facilities chosen were above the market share cutoff of " + cutoffText);
    return;
  }

  // One row mixes sums and means: share and difference are summed, while neighbourhood volume,
  // curve, size and image are averaged over the listed facilities. Volume per area is the ratio of
  // the two sums, so large stores weigh more: volumes 8,000 and 3,000 on areas 100 and 200 give
  // 11,000 / 300, about 36.7, not the mean of 80 and 15.
  const int total = n + 8;
  const float count = static_cast<float>(n);
  sheet.SetText(3, total, "Total/Average");
  sheet.SetNumber(4, total, sumShare);
  sheet.SetNumber(5, total, sumNbhd / count);
  if (sumSize > 0) sheet.SetNumber(8, total, sumVolume / sumSize);
  sheet.SetNumber(10, total, sumCurve / count);
  sheet.SetNumber(12, total, sumSize / count);
  sheet.SetNumber(13, total, sumImage / count);
  if (tactics) sheet.SetNumber(14, total, sumDiff);
  FitColumnsToTexts(sheet, 1, 14, 7, total, TrailingBlanks::Ignore);

  sheet.SetRowCount(n + 11);
  // The footnotes can fall on rows that FormatVolMS prepared for data. With 40 facilities and 10
  // listed they stand in rows 20 and 21, inside the formatted rows 6 to 48, so format and style
  // are set anew before the text goes in.
  const Block notes = Block::Range(1, n + 10, 10, n + 11);
  sheet.SetFormat(notes, CellFormat::Text(200));
  StylePatch plain;
  plain.bold = false;
  plain.hAlign = HAlign::Left;
  sheet.ApplyStyle(notes, plain);
  // The 200-character limit bounds what a person may type there; the footnote is kept whole.
  sheet.SetText(1, n + 10, "Neighborhood = " + Trim(nbhdChoice.NbhdSectorText));
  if (cutoff > 0) {
    sheet.SetText(1, n + 11, "Market Share Cutoff is " + cutoffText);
  } else {
    // Without a cutoff there is no second footnote, and its row is dropped.
    sheet.SetRowCount(n + 10);
  }
}

// The report code is set after the last refusal, so a command refused here leaves the earlier code
// in place.
void MnuRptNbhdChainVolBal(ReportContext& ctx) {
  if (!PrepareReport(ctx)) return;
  const Session& s = ctx.s;
  if (s.model.Header.FacilityCount < 1) {
    ctx.ui.MsgBox(kNbhdChainNoFacilities);
    return;
  }
  if (s.calc.MarketTotals.Potential < 1) {
    ctx.ui.MsgBox(kNbhdChainNoPotential);
    return;
  }
  ctx.s.run.ReportCode = "N2";
  RptNbhdChainVol(ctx);
}

void RptNbhdChainVol(ReportContext& ctx) {
  Session& s = ctx.s;
  DesignationPrompt prompt;
  prompt.prompt = kNbhdChainPrompt;
  prompt.defaultText = "*";
  // The designation fills the session's selection, from which the sector list and the footnote
  // text are read below; no answer ends the report with the sheet untouched.
  if (!AskDesignation(s, ctx.ui, DesignationKind::Sector, prompt)) return;
  const Model& m = s.model;
  const CalcState& c = s.calc;
  const Neighbourhood nbhd = NbhdOf(m, c, ListOf(s.selection.SectorList, s.selection.Count));
  if (nbhd.potential == 0 || c.MarketTotals.Potential == 0) {
    ctx.ui.MsgBox(kZeroNbhdPotential);
    return;
  }
  const std::optional<std::vector<NbhdChain>> chains = NbhdChains(m, c, nbhd, false);
  // An empty optional means there are no chains to report, which is told apart from a list that
  // merely has few entries.
  if (!chains) {
    ctx.ui.MsgBox(kNbhdChainNoOpenStores);
    return;
  }

  const int n = static_cast<int>(chains->size());
  Sheet& sheet = ctx.grids.spReport;
  // Fourteen columns as in the facility table, because WriteNbhdHeadings writes to fixed column
  // numbers; a width of 0 marks a column this report does not show.
  static constexpr std::array<double, 14> kWidths = {12, 2, 5, 6, 7, 0, 7, 5, 0, 0, 0, 6, 5, 0};
  ReportSheetSpec spec;
  // Three chains fill rows 6 to 8, the total stands in 10, the average in 11 and the footnotes in
  // 13 and 14, which is n + 11.
  spec.rows = n + 11;
  spec.cols = 14;
  spec.frozenRows = 5;
  spec.widths = kWidths;
  spec.overflow = true;
  LayOut(ctx, spec);
  // The columns without width keep their headings but show nowhere: not on screen, in print or in
  // a workbook.
  for (int col = 1; col <= 14; ++col) {
    if (kWidths[static_cast<size_t>(col - 1)] == 0) sheet.SetColHidden(col, true);
  }
  WriteTitle(sheet, 1, 1, "NEIGHBORHOOD CHAIN VOLUME  ");
  WriteNbhdHeadings(sheet, s);
  WriteHeading(sheet, 1, 3, "Chain", HAlign::Center);
  WriteHeading(sheet, 1, 4, "Name", HAlign::Center);
  WriteHeading(sheet, 3, 4, "Count", HAlign::Left);
  WriteHeading(sheet, 9, 3, "Mkt");
  WriteHeading(sheet, 9, 4, "Shr");
  WriteHeading(sheet, 13, 3, "Avg  ");

  const int last = n + 11;
  FormatDataBlock(sheet, 1, 1, 6, last, DataFormat::Text(HAlign::Left));
  FormatDataBlock(sheet, 3, 3, 6, last, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 4, 4, 6, last, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 5, 5, 6, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 6, 6, 6, last, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 7, 7, 6, last, DataFormat::Number(0, true));
  FormatDataBlock(sheet, 8, 8, 6, last, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 9, 9, 6, last, DataFormat::Number(0, false));
  FormatDataBlock(sheet, 10, 11, 6, last, DataFormat::Number(2, true));
  FormatDataBlock(sheet, 12, 14, 6, last, DataFormat::Number(0, true));

  FitHeadings(sheet);
  int16_t totalCount = 0;
  float totalShare = 0, totalNbhd = 0, totalProjected = 0, totalSize = 0, totalImage = 0;
  ProgressSteps steps(ctx.ui, n);
  for (int i = 1; i <= n; ++i, steps.Advance()) {
    const NbhdChain& chain = (*chains)[static_cast<size_t>(i - 1)];
    const int row = i + 5;
    const float share = chain.nbhdVolume * 100 / nbhd.potential;
    sheet.SetText(1, row, chain.name);
    sheet.SetNumber(3, row, chain.count);
    sheet.SetNumber(4, row, share);
    sheet.SetNumber(5, row, chain.nbhdVolume);
    sheet.SetNumber(7, row, chain.projected);
    if (chain.size > 0) sheet.SetNumber(8, row, chain.projected / chain.size);
    sheet.SetNumber(12, row, chain.size);
    if (chain.count > 0) sheet.SetNumber(13, row, chain.imageSum / chain.count);
    totalCount = static_cast<int16_t>(totalCount + chain.count);
    totalShare += share;
    totalNbhd += chain.nbhdVolume;
    totalProjected += static_cast<float>(chain.projected);
    totalSize += static_cast<float>(chain.size);
    totalImage += static_cast<float>(chain.imageSum);
  }
  FitColumnsToTexts(sheet, 1, 14, 6, n + 5, TrailingBlanks::Ignore);
  // With no facilities counted the averages would divide by zero, so the table ends without totals
  // or footnotes.
  if (totalCount < 1) return;

  // The averages are per facility, not per chain: chains of 3 and 1 facilities with neighbourhood
  // volumes of 6,000 and 2,000 give 8,000 / 4 = 2,000.
  const float count = totalCount;
  sheet.SetText(1, n + 7, "Total ");
  sheet.SetNumber(3, n + 7, totalCount);
  sheet.SetNumber(4, n + 7, totalShare);
  sheet.SetNumber(5, n + 7, totalNbhd);
  sheet.SetText(1, n + 8, "Facility Average ");
  sheet.SetNumber(5, n + 8, totalNbhd / count);
  sheet.SetNumber(7, n + 8, totalProjected / count);
  if (totalSize > 0) sheet.SetNumber(8, n + 8, totalProjected / totalSize);
  sheet.SetNumber(12, n + 8, totalSize / count);
  sheet.SetNumber(13, n + 8, totalImage / count);
  // Column 1 is left out so that the long "Facility Average" label does not widen it.
  FitColumnsToTexts(sheet, 2, 14, n + 7, n + 8);
  sheet.SetText(1, n + 10, "Neighborhood = " + s.selection.DesignationText);
  sheet.SetText(1, n + 11, "Facilities included only if nbhd vol >.01% of nbhd potential");
}

}  // namespace tavri
