// The rule of each column of the facility and sector grids: what a value of it may be, and what a
// change of it does to the rest of the model (the staleness flags it clears, the cells and fields
// kept in step with it).
//
// Design note: a value comes to the same whatever way it comes in. The typed edit (cell_checks.h),
// the paste (grid_clipboard.h), Edit Grid arithmetic (group_arithmetic.h) and the map windows'
// dialogs read these functions and hold no column rule of their own; the grid's set-up writes the
// formats and headings from them, so the cell, the paste and a dialog refuse in the same words.
// A column whose change is a calculation input clears what depends on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
class Sheet;
class Ui;

enum class RecordGrid : uint8_t { Facility, Sector };

// What a change of one column makes stale.
struct ColumnChange {
  bool rows = false;  // keys: FacRowsChanged / SecRowsChanged
  bool distances = false;
  bool pull = false;
  bool market = false;
  bool curPop = false;
  bool asksSurvey = false;  // the facility's draw: its first survey may be rescaled to it

  friend bool operator==(const ColumnChange&, const ColumnChange&) = default;
};

// Column c's change in the session's mode and size basis. Columns the program fills change nothing.
ColumnChange ColumnChangeOf(const Session& s, RecordGrid grid, int c);

// Clears the flags of column c's change (ColumnChangeOf).
void MarkColumnChanged(Session& s, RecordGrid grid, int c);

// Column c's cell format in the session's settings (ratings scale, coordinate decimals, lifestyle
// weights): kind, decimals, bounds, and whether an empty entry is refused. Nothing for a column
// whose cells keep the sheet's own format (the sector grid's index).
std::optional<CellFormat> ColumnCellFormat(const Session& s, RecordGrid grid, int c);
// The rating columns' format at a ratings scale.
CellFormat RatingCellFormat(int16_t ratingsScale);

// Column c's heading as the grid's set-up writes it, and without its leading and trailing blanks
// as the messages name it.
std::string ColumnHeadingText(const Session& s, RecordGrid grid, int c);
std::string ColumnHeadingOf(const Session& s, RecordGrid grid, int c);

// The headings that follow a setting, as the grids' set-ups and the settings write them: the area
// unit's (facility columns 4, 6 and 8), rating i's (0 to 4, columns 27 to 31) by the ratings kind,
// the sector area's by the distance unit, and the dated populations (sector columns 4 to 7).
std::string FacAreaHeading(int16_t areaUnit, int c);
std::string FacRatingHeading(int16_t ratingsKind, int i);
std::string SecAreaHeading(int16_t distanceUnit);
std::array<std::string, 4> SecPopHeadings(const Session& s);

// The words of a number column's refusal of an entry: "<heading> is out of range (<min> to <max>)"
// for a number outside the bounds, "<heading> must be a number (<min> to <max>)" for an empty
// entry or one that is no number. The bounds as the column shows its numbers.
std::string RefusalText(std::string_view heading, const CellFormat& f, std::string_view entry);

// A dialog's or an input box's refusal of the text typed into it: the text as typed, then the
// column's words: "\"150\": Float % is out of range (0 to 100)"; an empty box is "A blank".
std::string TypedRefusal(std::string_view text, std::string_view refusal);

// Where a checked value goes: into a cell, whose grid's store checks the rows afterwards, or
// straight into the model (a dialog), where the store's zero checks are made at once.
enum class CheckAt : uint8_t { Cell, Model };

// The check of one entry for column c, typed or pasted as text: the value it stands for, the text
// the cell takes (a lifestyle code as the scheme writes it), and the refusal, empty when taken.
// Refused: an empty or unreadable entry or a number out of bounds (RefusalText), a PCE not above
// 0.0001 ("PCE cannot be zero"), a lifestyle code the scheme refuses (its message); at the model
// also the store's zero checks ("Zero draw is not allowed - please change").
struct ColumnEntry {
  std::optional<double> number;
  std::string text;
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};
ColumnEntry CheckColumnEntry(const Session& s, RecordGrid grid, int c, std::string_view text,
                             CheckAt at = CheckAt::Cell);
// The same for a computed value: the refusal, nothing when taken.
std::optional<std::string> ColumnValueRefusal(const Session& s, RecordGrid grid, int c, double value,
                                              CheckAt at = CheckAt::Cell);

// The grid's cells kept in step with column c in rows r1 to r2: the size column with the area of
// the size basis, the Balance current population with the base population.
void KeepCellsInStep(const Session& s, RecordGrid grid, Sheet& g, int c, int r1, int r2);

// After a dialog wrote column c's field of record `index` straight into the model: the staleness
// flags cleared and the fields kept in step (the facility's size with the area of the size basis;
// in Balance the sector's current population with its base population, its base PCE and base
// float with the PCE and float).
void RecordFieldChanged(Session& s, RecordGrid grid, int c, size_t index);

// A facility's new draw, by its stored key.
struct NewDraw {
  int32_t facilityKey = 0;
  float draw = 0;
};
// The new draws of rows of the facility grid (rows without a readable key left out).
std::vector<NewDraw> NewDrawsOfRows(const Sheet& spfacil1, const std::vector<int>& rows);
// New draws of facilities with a survey get one question for all, however they came in;
// Yes rescales the first survey of each to its new draw (AdjustDotValue). spcorr, the survey
// grid, may be null where a dialog works without the main window's grids.
void OfferSurveyRescale(Session& s, Sheet* spcorr, Ui& ui, const std::vector<NewDraw>& draws);

}  // namespace tavri
