/*
 * BeginReportSheet empties and resizes the sheet; the writers then work on it by one-based
 * numbers, column before row. The helpers that fit columns or place a spanning title measure what
 * the sheet holds at that moment, so the order of calls matters: texts before fitting, widths
 * before spanning. The report-date builders take the run's market date in Tactics and the model's
 * field date otherwise. The answer AskCommaFormat stores in CommaFormat is what CommasWanted reads
 * back.
 */
#include "reports/report_sheet.h"

#include <algorithm>
#include <array>

#include "base/number_format.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// Slot 0 is a filler in both tables, so that a month number from 1 to 12 is itself the index.
constexpr std::array<std::string_view, 13> kShortMonths = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr std::array<std::string_view, 13> kFullMonths = {"",        "January",  "February", "March",  "April",
                                                          "May",     "June",     "July",     "August", "September",
                                                          "October", "November", "December"};

}  // namespace

// The fixed names stand in before MonthNames is filled. A month not chosen gets a placeholder of
// a name's width, so the headings that name it keep their shape.
std::string ShortMonth(const RunFlags& run, int month1) {
  if (month1 < 1 || month1 > 12) return "---";
  const std::string& name = run.MonthNames.shortName[static_cast<size_t>(month1)];
  return name.empty() ? std::string(kShortMonths[static_cast<size_t>(month1)]) : name;
}

void LayOutReportSheet(Sheet& sheet, const ReportSheetSpec& spec) {
  sheet.ClearAll();
  sheet.ClearSelection();
  // Dropping every row and column also drops their heights, widths and hidden flags.
  sheet.SetRowCount(0);
  sheet.SetColCount(0);
  sheet.SetColHeadersVisible(false);
  sheet.SetRowHeadersVisible(false);
  sheet.SetGridLines(false);
  sheet.SetOverflow(false);  // a report that lets its texts run on says so itself
  // A negative count is taken as 0; a sheet left without cells gets no active cell below.
  sheet.SetRowCount(std::max(spec.rows, 0));
  sheet.SetColCount(std::max(spec.cols, 0));
  sheet.SetFrozen(std::max(spec.frozenRows, 0), 0);
  sheet.SetOverflow(spec.overflow);
  sheet.SetColsGrow(true);  // a report's widths are the least its columns take
  FontSpec font;
  font.name = kReportFontName;
  font.size = spec.fontSize;
  sheet.SetSheetFont(font);
  // A row height of 0 is one line of the sheet's font.
  for (int c = 1; c <= spec.cols && c <= static_cast<int>(spec.widths.size()); ++c) {
    // Widths count from 0 and columns from 1, so column 3 takes widths[2]. The shorter of the two
    // ends the loop: 8 columns with 5 widths leave columns 6 to 8 at the default.
    sheet.SetColWidth(c, spec.widths[static_cast<size_t>(c - 1)]);
  }
  // A new report opens at its top left, wherever the last one was left.
  if (sheet.RowCount() > 0 && sheet.ColCount() > 0) sheet.SetActiveCell(1, 1);
  sheet.ScrollIntoView(1, 1);
}

void BeginReportSheet(Sheet& sheet, ReportWindow& window, const ReportSheetSpec& spec) {
  window.SetReDoVisible(spec.showReDo);
  window.ShowTab(kTabReport);
  LayOutReportSheet(sheet, spec);
}

void WriteTitle(Sheet& sheet, int c, int r, std::string_view text, bool bold) {
  sheet.SetText(c, r, text);
  StylePatch p;
  p.bold = bold;
  p.hAlign = HAlign::Left;
  sheet.ApplyStyle(Block::Cell(c, r), p);
}

void WriteHeading(Sheet& sheet, int c, int r, std::string_view text, HAlign align) {
  sheet.SetText(c, r, text);
  StylePatch p;
  p.bold = false;
  p.hAlign = align;
  sheet.ApplyStyle(Block::Cell(c, r), p);
}

void FormatDataBlock(Sheet& sheet, int c1, int c2, int r1, int r2, const DataFormat& format) {
  // An empty range is no error: a block of no data rows may come as rows 6 to 5, and nothing is
  // formatted.
  if (c2 < c1 || r2 < r1) return;
  StylePatch p;
  // The currency flag counts only together with number; a text block ignores it, as it does
  // decimals and separator.
  p.format = !format.number    ? CellFormat::Text()
             : format.currency ? CellFormat::Dollars(format.decimals, format.separator)
                               : CellFormat::Number(format.decimals, format.separator);
  p.hAlign = format.align;
  sheet.ApplyStyle(Block::Range(c1, r1, c2, r2), p);
}

void SetNotBold(Sheet& sheet, int c1, int c2, int r1, int r2) {
  if (c2 < c1 || r2 < r1) return;
  sheet.SetBold(Block::Range(c1, r1, c2, r2), false);
}

// Each text is measured in its own cell's font and turned from twips into character units. With
// 120 twips to a unit, a text of 960 needs 960 / 120 + 0.5 = 8.5: a column set to 8 grows to that,
// one set to 10 stays.
void FitColumnsToTexts(Sheet& sheet, int c1, int c2, int r1, int r2, TrailingBlanks blanks) {
  constexpr double kPadChars = 0.5;
  const TextMeasure& measure = sheet.Measure();
  const double unit = sheet.CharUnitTwips();
  for (int c = c1; c <= c2; ++c) {
    if (sheet.ColHidden(c)) continue;
    double need = 0;
    for (int r = r1; r <= r2; ++r) {
      std::string text = sheet.DisplayText(c, r);
      const CellStyle style = sheet.Style(c, r);
      // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
      // text is erased and asks for no width.
      if (blanks == TrailingBlanks::Ignore) text.erase(text.find_last_not_of(' ') + 1);
      if (!text.empty()) need = std::max(need, measure.TextWidth(text, style.font) / unit + kPadChars);
    }
    if (need > sheet.ColWidthAsSet(c)) sheet.SetColWidth(c, need);
  }
}

void WriteCell(Sheet& sheet, int c, int r, std::string_view text, bool bold, HAlign align) {
  sheet.SetText(c, r, text);
  StylePatch p;
  p.bold = bold;
  p.hAlign = align;
  sheet.ApplyStyle(Block::Cell(c, r), p);
}

void WriteSpanTitle(Sheet& sheet, int c1, int c2, int r, std::string_view text) {
  // The division rounds down: columns 1 to 6 give 3, with two columns to its left and three to its
  // right.
  const int mid = c1 + (c2 - c1) / 2;
  WriteCell(sheet, mid, r, text, true, HAlign::Center);
  // Measured after the write, because the width depends on the text and the bold style now in the
  // cell.
  const double need = sheet.TextColWidth(mid, r);
  double left = 0;
  double right = 0;
  for (int c = c1; c < mid; ++c) left += sheet.ColWidthAsSet(c);
  for (int c = mid + 1; c <= c2; ++c) right += sheet.ColWidthAsSet(c);
  // What a centred title spills over each side of the middle column. A need of 30 over a middle of
  // 10 gives 10, and both sides must have that room: 12 on the left but 8 on the right sends the
  // title to c1. A title narrower than the middle gives a negative half and stays.
  const double half = (need - sheet.ColWidthAsSet(mid)) / 2;
  if (half <= left && half <= right) return;
  // Cleared before the rewrite, not after: over one or two columns mid is c1 itself, and a later
  // clear would wipe the title.
  sheet.ClearCell(mid, r);
  // The spare column is added only when c2 is the sheet's last; otherwise the column count stays.
  if (need > left + sheet.ColWidthAsSet(mid) + right && c2 == sheet.ColCount()) sheet.SetColCount(c2 + 1);
  WriteCell(sheet, c1, r, text, true, HAlign::Left);
}

void SpreadRunOnText(Sheet& sheet, int c, int r, int first, int last) {
  const std::string text = sheet.DisplayText(c, r);
  if (text.empty() || last < first) return;
  const FontSpec font = sheet.Style(c, r).font;
  const TextMeasure& measure = sheet.Measure();
  // Measured as the sheet measures a text that runs on: on screen with its margin, or on paper.
  const double need =
      std::max(measure.TextWidth(text, font) + measure.CellMargin(false), measure.PrintWidth(text, font)) /
      sheet.CharUnitTwips();
  double room = 0;
  for (int k = first; k <= last; ++k) room += sheet.ColWidthAsSet(k);
  if (need <= room) return;
  // A need of 30 against a room of 24 over three columns adds 2 to each. The early return for last
  // < first keeps the divisor at 1 or more.
  const double more = (need - room) / (last - first + 1);
  for (int k = first; k <= last; ++k) sheet.SetColWidth(k, sheet.ColWidthAsSet(k) + more);
}

void FitWidthsToTexts(Sheet& sheet, int c1, int c2, double extra) {
  for (int c = c1; c <= c2; ++c) sheet.FitColWidth(c, extra, false);
}

std::string DistanceUnitText(const ModelHeader& header) {
  return header.DistanceUnit == kDistanceKilometres ? " km. " : " mi. ";
}

std::string DistDirText(double distance, std::string_view unit, std::string_view direction) {
  return FormatPicture(distance, "#.00") + std::string(unit) + std::string(direction);
}

void WriteMapKey(Sheet& sheet, int c, int r, int32_t key) {
  sheet.SetText(c, r, MapKeyText(key));
  sheet.SetHAlign(Block::Cell(c, r), HAlign::Right);
}

std::string FacilityLine(int32_t key) { return "Facility Map Key = " + MapKeyText(key); }

namespace {

// The result is a view into the caller's characters, not a copy, so it must not outlive them;
// VocabularyLine copies it at once. A word of blanks alone gives an empty view.
std::string_view WithoutTrailingBlanks(std::string_view word) {
  const size_t end = word.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : word.substr(0, end + 1);
}

}  // namespace

std::string VocabularyLine(std::string_view word, float value) {
  return std::string(WithoutTrailingBlanks(word)) + " = " + GeneralNumber(value);
}
std::string VocabularyLine(std::string_view word, double value) {
  return std::string(WithoutTrailingBlanks(word)) + " = " + GeneralNumber(value);
}

std::string FullMonth(const RunFlags& run, int month1) {
  if (month1 < 1 || month1 > 12) return {};
  const std::string& name = run.MonthNames.fullName[static_cast<size_t>(month1)];
  return name.empty() ? std::string(kFullMonths[static_cast<size_t>(month1)]) : name;
}

// FieldMonth counts from 0 while the market date's month counts from 1, hence the + 1 on this path
// alone: a FieldMonth of 2 with the year 2007 gives "Mar  2007" under the default separator.
std::string ReportDateText(const RunFlags& run, const ModelHeader& header, std::string_view separator) {
  if (IsTactics(run)) return MarketDateText(run, separator);
  return ShortMonth(run, header.FieldMonth + 1) + std::string(separator) + std::to_string(header.FieldYear);
}

std::string MarketDateText(const RunFlags& run, std::string_view separator) {
  return ShortMonth(run, run.MarketDate.Month) + std::string(separator) + std::to_string(run.MarketDate.Year);
}

std::string ReportDateText(const Session& s, std::string_view separator) {
  return ReportDateText(s.run, s.model.Header, separator);
}

std::string FieldMonthHeading(const Session& s) { return "---" + ShortMonth(s.run, s.model.Header.FieldMonth + 1); }
std::string FieldYearHeading(const Session& s) { return std::to_string(s.model.Header.FieldYear) + "---"; }
// Makes the same mode test as ReportYearHeading. The two must stay in step, or a column pair would
// join the month of one date to the year of the other.
std::string ReportMonthHeading(const Session& s, std::string_view dashes) {
  const int month = IsTactics(s.run) ? s.run.MarketDate.Month : s.model.Header.FieldMonth + 1;
  return std::string(dashes) + ShortMonth(s.run, month);
}
std::string ReportYearHeading(const Session& s, std::string_view dashes) {
  const int year = IsTactics(s.run) ? s.run.MarketDate.Year : s.model.Header.FieldYear;
  return std::to_string(year) + std::string(dashes);
}
// Any unit other than square feet reads as square metres, just as SizeBasisHeading reads any basis
// other than 1 as "Total".
std::string PerAreaHeading(const Session& s) { return s.model.Header.AreaUnit == kAreaSquareFeet ? "/SqFt" : "/SqMt"; }
std::string SizeBasisHeading(const Session& s) { return s.model.Header.SizeBasis == 1 ? "Sales" : "Total"; }

// Columns 4 and 5 read as one date over two headings: March 2007 gives "---Mar" above "Volume" and
// "2007---" above the per-area unit. Column 2 gets no heading here.
void WriteFacilityHeadings(Sheet& sheet, const Session& s) {
  WriteHeading(sheet, 1, 5, "Facility");
  WriteHeading(sheet, 3, 5, "   Name", HAlign::Left);
  WriteHeading(sheet, 4, 4, FieldMonthHeading(s));
  WriteHeading(sheet, 4, 5, "Volume");
  WriteHeading(sheet, 5, 4, FieldYearHeading(s));
  WriteHeading(sheet, 5, 5, PerAreaHeading(s));
}

// Only an explicit No turns the separators off; whatever else the box returns is stored as Yes.
bool AskCommaFormat(Session& s, Ui& ui, std::string_view title) {
  const Answer a = ui.MsgBox(std::string(kCommaQuestion), MsgStyle(MsgButtons::YesNo), std::string(title));
  s.run.CommaFormat = a == Answer::No ? kCommaNo : kCommaYes;
  return s.run.CommaFormat == kCommaYes;
}

bool CommasWanted(const RunFlags& run) { return run.CommaFormat != kCommaNo; }

}  // namespace tavri
