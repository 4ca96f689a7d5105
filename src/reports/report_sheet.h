// The Report tab's grid as every report writes it: the sheet made ready for a new report, the
// title, headings and data-block formats, map keys, the facility and vocabulary lines and the
// report's date.
//
// Design note: a report writes numbers at full precision into cells whose kind shows them with
// the column's decimals, so a workbook export keeps the values and the screen and the printout
// show the rounded ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/sheet_types.h"
#include "grids/input_grids.h"

namespace tavri {

class Sheet;
class Ui;
struct Session;
struct RunFlags;
struct ModelHeader;

inline constexpr const char* kReportFontName = "Times New Roman";
inline constexpr float kReportFontSize = 10;

// What reports ask of the main window beyond its tabs: the Report tab's ReDo button.
class ReportWindow : public GridTabs {
 public:
  virtual void SetReDoVisible(bool visible) = 0;
};

struct ReportSheetSpec {
  int rows = 0;
  int cols = 0;
  int frozenRows = 0;
  float fontSize = kReportFontSize;
  std::span<const double> widths{};  // characters, column 1 first; missing ones keep the default
  bool showReDo = false;             // the two redo-able facility reports show the ReDo button
  bool overflow = false;             // texts run on into the empty cells beside them, by their alignment
};

// The ReDo button hidden (or shown), the Report tab on show, then the sheet laid out.
void BeginReportSheet(Sheet& sheet, ReportWindow& window, const ReportSheetSpec& spec);
// The sheet half alone: every cell and style cleared, no headings or grid lines, the counts,
// frozen rows, the report font on every cell, one-line rows, the widths and the overflow.
void LayOutReportSheet(Sheet& sheet, const ReportSheetSpec& spec);

// Row 1's title and the like: bold unless told otherwise, left-aligned.
void WriteTitle(Sheet& sheet, int c, int r, std::string_view text, bool bold = true);
// A plain heading; right-aligned over number columns.
void WriteHeading(Sheet& sheet, int c, int r, std::string_view text, HAlign align = HAlign::Right);

// The kind, decimals, separators and alignment of a data block, set over column ranges before
// the values are written.
struct DataFormat {
  bool number = false;
  int decimals = 0;
  bool separator = false;
  HAlign align = HAlign::Right;
  bool currency = false;  // shown with a "$" ("$45,000")

  static DataFormat Text(HAlign align) { return {false, 0, false, align, false}; }
  static DataFormat Number(int decimals, bool separator, HAlign align = HAlign::Right) {
    return {true, decimals, separator, align, false};
  }
  static DataFormat Currency(int decimals, bool separator, HAlign align = HAlign::Right) {
    return {true, decimals, separator, align, true};
  }
};
void FormatDataBlock(Sheet& sheet, int c1, int c2, int r1, int r2, const DataFormat& format);
void SetNotBold(Sheet& sheet, int c1, int c2, int r1, int r2);
// A layout's widths are the least its columns take: a text of rows r1 to r2 that needs more widens
// its column to its own width and half a character, so that no heading shows cut. Hidden columns
// keep their width. Trailing blanks count (a label's blank keeps it off the figure beside it)
// unless told to be ignored, as for the padding of a fixed-length field in the last column.
enum class TrailingBlanks { Count, Ignore };
void FitColumnsToTexts(Sheet& sheet, int c1, int c2, int r1, int r2, TrailingBlanks blanks = TrailingBlanks::Count);

// A text with its own bold and alignment.
void WriteCell(Sheet& sheet, int c, int r, std::string_view text, bool bold, HAlign align);
// A bold title on row r over columns c1 to c2, which a title never widens: centred over the middle
// column where it fits there, else running on from c1 to the right, over one spare empty column
// added at the sheet's end when c1 to c2 are too narrow for it. Call it once the widths are set.
void WriteSpanTitle(Sheet& sheet, int c1, int c2, int r, std::string_view text);
// A heading of cell (c, r) that runs on over columns first to last takes the room it lacks from all
// of them alike, so that no one of them (a figure's column) grows alone to hold it. Call it once
// the widths are set.
void SpreadRunOnText(Sheet& sheet, int c, int r, int first, int last);
// Columns c1 to c2 as wide as the widest text each holds now, plus `extra` characters.
void FitWidthsToTexts(Sheet& sheet, int c1, int c2, double extra);

// " km. " or " mi. " by the model's distance unit.
std::string DistanceUnitText(const ModelHeader& header);
// A distance under the picture "#.00", the unit text and a direction: "2.35 mi. NE ", ".48 km. S ".
std::string DistDirText(double distance, std::string_view unit, std::string_view direction);

// A map key as right-aligned text in its shortest decimal form: 123, 123.5, 123.45.
void WriteMapKey(Sheet& sheet, int c, int r, int32_t key);

// "Facility Map Key = " and the key in general number form (1250 gives 12.5).
std::string FacilityLine(int32_t key);
// A vocabulary word without its trailing blanks, " = " and the value in general number form
// ("Draw = 85", also from the padded "Draw ").
std::string VocabularyLine(std::string_view word, float value);
std::string VocabularyLine(std::string_view word, double value);

// A month's three-letter name (1 = January) from the run's MonthNames; "---" for a month not yet
// chosen (a Tactics market month of 0) or out of range.
std::string ShortMonth(const RunFlags& run, int month1);
// The full name ("January"); empty out of range.
std::string FullMonth(const RunFlags& run, int month1);

// Tactics: the market month's three-letter name, two blanks (or the separator given) and its
// year; Balance: the field month and year in the same form.
std::string ReportDateText(const RunFlags& run, const ModelHeader& header, std::string_view separator = "  ");
std::string ReportDateText(const Session& s, std::string_view separator = "  ");
// The market date in that form whatever the mode: the forecast reports always show it.
std::string MarketDateText(const RunFlags& run, std::string_view separator = "  ");

// The heading of a field-date column pair: "---" and the field month's name over the volume,
// the field year and "---" over the volume per area.
std::string FieldMonthHeading(const Session& s);
std::string FieldYearHeading(const Session& s);
// The report date's month name and year (Tactics: the market date; Balance: the field date)
// framed by dashes over a column pair: "----Mar" beside "2007----".
std::string ReportMonthHeading(const Session& s, std::string_view dashes);
std::string ReportYearHeading(const Session& s, std::string_view dashes);
// "/SqFt" or "/SqMt" by the area unit; "Sales" or "Total" by the size basis.
std::string PerAreaHeading(const Session& s);
std::string SizeBasisHeading(const Session& s);

inline constexpr std::string_view kCommaQuestion = "Would you prefer a format with commas?";
inline constexpr int16_t kCommaYes = 6;
inline constexpr int16_t kCommaNo = 7;

// Asks whether the report's figures show thousands separators (Yes/No, the title given or the
// program's own) and keeps the answer in the run's CommaFormat; true for Yes.
bool AskCommaFormat(Session& s, Ui& ui, std::string_view title = {});
// The run's answer: separators unless No was chosen.
bool CommasWanted(const RunFlags& run);

// The headings of the columns the facility reports open with (rows 1 to 5): "Facility", the
// name, and the field-date volume and volume per area.
void WriteFacilityHeadings(Sheet& sheet, const Session& s);

}  // namespace tavri
