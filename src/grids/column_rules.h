// The rule of each column of every input grid: what a value of it may be, and what a change of it
// does to the rest of the model (the staleness flags it clears, the cells and fields kept in step
// with it, the survey question a new draw asks).
//
// Design note: a value comes to the same whatever way it comes in. Every door is one path through
// here: the check (CheckColumnEntry, ColumnValueRefusal) before anything is written, and the
// change (ColumnWritten, RecordFieldChanged) after. The typed edit asks the check before the cell
// takes the entry and runs the change from the cell's change event; the paste, Edit Grid
// arithmetic and Close/Open Highlighted write through ApplyColumnEdit, the map windows' dialogs,
// the Groups window's parameters and the sector radius commands through ApplyFieldEdit, and the
// imports check every value first: a block with one value refused writes nothing. The grids' set-ups write
// the formats and headings from here, and the stores take their zero checks from here, so every
// door refuses in the same words. No other code clears a staleness flag for a column edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet_types.h"
#include "calc/sister_pairs.h"
#include "grids/grid_columns.h"
#include "model/field_facts.h"

namespace tavri {

struct Session;
class Sheet;
class Ui;

// The input grids with column rules: the two record grids and the smaller grids.
enum class RecordGrid : uint8_t {
  Facility,
  Sector,
  Barrier,
  CurveOverride,
  ImageOverride,
  RadiusOverride,
  Sister,
  Survey,
  SiteEvaluation,
  FacilityGroup,
  SectorGroup,
  Forecast
};

// The grid of the main window's sheet of that name; nothing for a grid without column rules.
std::optional<RecordGrid> RuleGridOf(std::string_view sheetName);

// What a change of one column makes stale: its field's change (model/field_facts.h).
using ColumnChange = FieldChange;

// Column c's change in the session's mode and size basis. Columns the program fills change nothing.
ColumnChange ColumnChangeOf(const Session& s, RecordGrid grid, int c);

// A column of a smaller grid, as one row of its table: the columns first to last (every `step`th)
// share it.
struct GridColumnRule {
  RecordGrid grid = RecordGrid::Barrier;
  int first = 0;
  int last = 0;
  int step = 1;
  ColumnFormat format = {};  // bounds and decimals; Longitude and Latitude follow the coordinate decimals
  bool required = true;      // an emptied number cell is refused
  KeyRule key = KeyRule::None;
  ColumnChange change = {};  // the flags its change clears
  // The record field the columns show, whose facts the row was written from (OnField).
  const FieldFacts* facts = nullptr;
};

// The facts of the record field column c of the grid shows (a facility's lifestyle weight for
// every weight column); nothing for a column that is no field's.
const FieldFacts* ColumnFieldFacts(RecordGrid grid, int c);

// The row of column c of a smaller grid; nothing for a record grid or a column without one.
const GridColumnRule* FindColumnRule(RecordGrid grid, int c);
// The cell format of a row at the coordinate decimals in force.
CellFormat RuleCellFormat(const GridColumnRule& rule, int coordDecimals);
// The set-up's formats of a smaller grid, whole columns, from its table.
void WriteColumnFormats(RecordGrid grid, Sheet& g, int coordDecimals);

// Clears the flags of column c's change (ColumnChangeOf), unless its grid's store clears them.
void MarkColumnChanged(Session& s, RecordGrid grid, int c);

// Column c's cell format in the session's settings (ratings scale, coordinate decimals, lifestyle
// weights): kind, decimals, bounds, and whether an empty entry is refused. Nothing for a column
// whose cells keep the sheet's own format (the sector grid's index).
std::optional<CellFormat> ColumnCellFormat(const Session& s, RecordGrid grid, int c);
// The rating columns' format at a ratings scale.
CellFormat RatingCellFormat(int16_t ratingsScale);
// The lifestyle weight's format, in the facility grid and the weights editor alike: a whole
// number from 1 to 300; an empty weight is the even one.
CellFormat WeightCellFormat();

// Column c's heading as the grid's set-up writes it, and without its leading and trailing blanks
// as the messages name it.
std::string ColumnHeadingText(const Session& s, RecordGrid grid, int c);
std::string ColumnHeadingOf(const Session& s, RecordGrid grid, int c);

// The words of a number column's refusal of an entry: "<heading> is out of range (<min> to <max>)"
// for a number outside the bounds, "<heading> must be a number (<min> to <max>)" for an empty
// entry or one that is no number. The bounds as the column shows its numbers. A check box, which
// has no bounds, says "<heading> must be 1 (ticked) or 0 (not ticked)".
std::string RefusalText(std::string_view heading, const CellFormat& f, std::string_view entry);

// A dialog's or an input box's refusal of the text typed into it: the text as typed, then the
// column's words: "\"150\": Float % is out of range (0 to 100)"; an empty box is "A blank".
std::string TypedRefusal(std::string_view text, std::string_view refusal);

// An import's refusal of a file's value: the file, where in it, the value as the file gives it and
// the column's words: "fac.txt, line 3: \"150\": draw is out of range (1 to 99)."
std::string ImportFieldRefusal(std::string_view file, std::string_view where, std::string_view value,
                               std::string_view refusal);

// Where a checked value goes: into a cell, whose grid's store checks the rows afterwards, or
// straight into the model (a dialog), where the store's zero checks are made at once.
enum class CheckAt : uint8_t { Cell, Model };

// The check of one entry for column c, typed or pasted as text: the value it stands for, the text
// the cell takes (a lifestyle code as the scheme writes it), and the refusal, empty when taken.
// Refused: an empty or unreadable entry or a number out of bounds (RefusalText), a PCE not above
// 0.0001 ("PCE cannot be zero"), a lifestyle code the scheme refuses (its message), a key that
// names no record of the model ("999 is not a valid sector id", checked before the bounds); at the
// model also the store's zero checks ("Zero draw is not allowed - please change").
struct ColumnEntry {
  std::optional<double> number;
  std::string text;
  std::string refusal;
  bool columnWords = false;  // the refusal is the column's words (RefusalText), which name no entry
  bool ok() const { return refusal.empty(); }
};
ColumnEntry CheckColumnEntry(const Session& s, RecordGrid grid, int c, std::string_view text,
                             CheckAt at = CheckAt::Cell);
// The same for a computed value: the refusal, nothing when taken.
std::optional<std::string> ColumnValueRefusal(const Session& s, RecordGrid grid, int c, double value,
                                              CheckAt at = CheckAt::Cell);
// A value ColumnValueRefusal refuses as a message names it: with the decimals the column shows,
// and as many more as keep the text a refused value (100.004, never 100, against a limit of 100).
std::string RefusedValueText(const Session& s, RecordGrid grid, int c, double value, CheckAt at = CheckAt::Cell);

// One value for one cell of a grid as it comes: typed, pasted, read from a file, or worked out
// (GeneralNumber of the new number).
struct CellEdit {
  int c = 0;
  int r = 0;
  std::string text;
  std::optional<double> number;  // a worked-out value, written as it is (its text is GeneralNumber of it)
  // A sector's lifestyle code that the sector store puts right with its message, as it does a
  // typed one: taken as it stands, blank or not a code of the scheme (an import's).
  bool storeJudges = false;
};
// A worked-out value for cell (c, r).
CellEdit NumberEdit(int c, int r, double value);

// A block of edits refused: the first cell refused, its entry and the rule's words, and how many
// of the block's cells are refused.
struct EditRefusal {
  int c = 0;
  int r = 0;
  std::string entry;
  std::string words;
  bool columnWords = false;  // the words are the column's (RefusalText), which name no entry
  int refused = 0;
  int cells = 0;
};

// The check of a block of edits of grid g, all before any is written: each cell by its column's
// rule (CheckColumnEntry) and by the cell's own format where that differs; a cell the program
// fills or locks takes only what it already shows; and each row's cross-column facts with the
// block's values in it (a facility's sales area not above its total area).
std::optional<EditRefusal> CheckColumnEdits(const Session& s, RecordGrid grid, const Sheet& g,
                                            const std::vector<CellEdit>& edits);

// The one writer of a grid's values: the block checked (CheckColumnEdits), and refused whole, or
// every cell written as its rule reads it, the dependent cells kept in step and the staleness
// flags of the written columns cleared (ColumnWritten); GridChanged is set. The door says the
// refusal in its own words and asks the survey question of the new draws.
std::optional<EditRefusal> ApplyColumnEdit(Session& s, RecordGrid grid, Sheet& g, const std::vector<CellEdit>& edits);

// A block for a door that adds rows as it writes (an import): `added` rows appended after the
// grid's last, each set up as its grid's new row (InitFacRow, InitSecRow), and the edits for them
// and for the rows before, checked whole (CheckColumnEdits) with the rows in place. The check
// takes the rows off again whatever it finds; the writer takes them off when it refuses, so the
// grid is as it was, and otherwise writes the block (ApplyColumnEdit) and clears what rows added
// to the grid make stale. Only the facility and the sector grid take rows this way.
std::optional<EditRefusal> CheckRowsAddedEdit(const Session& s, RecordGrid grid, Sheet& g, int added,
                                              const std::vector<CellEdit>& edits);
std::optional<EditRefusal> ApplyRowsAddedEdit(Session& s, RecordGrid grid, Sheet& g, int added,
                                              const std::vector<CellEdit>& edits);

// One new value for one field of a record, named by the grid column that shows it: what a dialog,
// a group command or a calculation gives record `index` (as the model counts its records) without
// the grid in between.
struct FieldEdit {
  size_t index = 0;
  int c = 0;
  double value = 0;
};

// A block of field edits refused: the first edit refused, its value as the column names it
// (RefusedValueText) and the rule's words.
struct FieldRefusal {
  FieldEdit edit;
  std::string value;
  std::string words;
};

// The check of a block of field edits of a record grid (the facility or the sector grid), all
// before any is written: each value by its column's rule at the model (the store's zero checks
// too), and each record's cross-column facts with the block's values in it.
std::optional<FieldRefusal> CheckFieldEdits(const Session& s, RecordGrid grid, const std::vector<FieldEdit>& edits);

// The writer of the record fields behind a grid's columns, for the doors that write the model
// straight: the block checked (CheckFieldEdits) and refused whole, or every field set as the
// grid's store would set it from the cell, the fields kept in step and the staleness flags of the
// written columns cleared (RecordFieldChanged). The door reloads the grid and says the refusal in
// its own words.
std::optional<FieldRefusal> ApplyFieldEdit(Session& s, RecordGrid grid, const std::vector<FieldEdit>& edits);

// Sector radii (sector, radius) written through ApplyFieldEdit: the calculation's commands take it
// as their writer (SectorRadiusWriter); the words of the first refused, nothing when all are written.
std::optional<std::string> WriteSectorRadii(Session& s, const std::vector<std::pair<int16_t, float>>& radii);

// The model's sister pairs replaced by the block (Create Sister Pairs' writer, SisterPairWriter):
// every field of every pair checked first by the sister grid's column rule at the model, and
// refused whole, naming the first pair refused with the value and the column's words; or the
// pairs written as pairs 1 to n, the count n, and the results the sister store clears cleared.
// An empty block deletes every pair. PairsWrite::Check only checks.
std::optional<SisterPairRefusal> WriteSisterPairs(Session& s, const std::vector<SisterPair>& pairs,
                                                  PairsWrite mode = PairsWrite::Write);

// The first of one record's values (column, value) its columns refuse at the model, in the words
// of ImportFieldRefusal for the file and the place in it; nothing when the rule takes them all.
std::optional<std::string> FirstFieldRefusal(const Session& s, RecordGrid grid,
                                             const std::vector<std::pair<int, double>>& fields, std::string_view file,
                                             std::string_view where);

// The store's refusal of a zero in column c ("Zero draw is not allowed - please change"), where
// the store refuses one; the stores and the dialogs name their zeros by it.
std::optional<std::string> StoreZeroRefusal(const Session& s, RecordGrid grid, int c);

// A census tract as a table gives it, read by the tract rule before the column's range is
// checked: a number of 10 digits is tenths of the tract, of 11 hundredths, and a longer one is cut
// to its first 11 (`cut`, which the import says once). Any other text stands as it is.
struct TractEntry {
  std::string text;
  bool cut = false;
};
TractEntry CensusTractEntry(std::string_view text);

// The facility row's cross-column rule: a sales area greater than the total area (both above 0)
// is refused, "Facility 3.00 has a sales area greater than the total area - error".
std::optional<std::string> AreasRefusal(std::string_view facilityKey, double salesArea, double totalArea);

// What follows a write of column c into rows r1 to r2 of the grid, by whatever door: the
// staleness flags of its change cleared (MarkColumnChanged) and its dependent cells kept in step
// (KeepCellsInStep). The door sets GridChanged and asks the survey question (OfferSurveyRescale).
void ColumnWritten(Session& s, RecordGrid grid, Sheet& g, int c, int r1, int r2);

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
