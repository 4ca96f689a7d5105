/*
 * Checks entries typed into the input grids and records their consequences. The ...CellChanged
 * handlers return at once while GridEventsOn is clear; otherwise they mark the grid changed, drop
 * a pending cell error and make the cell current, and the facility, sector and override handlers
 * also pass the column to ColumnWritten. The refusal functions change nothing: they return a
 * message, or nothing when the entry is acceptable. Map keys are compared as whole hundredths
 * through two lookups that return a record number from 1, or 0 for no match.
 */
#include "grids/cell_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/entry_rule.h"
#include "base/grouped_number.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/adjust_dot_value.h"
#include "grids/column_rules.h"
#include "grids/facility_grid.h"
#include "grids/grid_cells.h"
#include "grids/sector_grid.h"
#include "model/lifestyle.h"
#include "session/model_kind.h"
#include "session/session.h"
#include "grids/override_grid.h"
#include "grids/sister_grid.h"
#include "grids/survey_grid.h"

namespace tavri {

namespace {

// Bounds a header count by the records really held: -3 becomes 0, and 50 with 40 records becomes
// 40.
size_t UsedRecords(int16_t count, size_t size) {
  return std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), size);
}

// A number as a message shows a single-precision variable: its shortest decimal form.
std::string NumberText(double v) { return GeneralNumber(static_cast<float>(v)); }

// The value goes through single precision first, then to hundredths: 12.34 becomes about
// 12.3400002 and then the key 1234. The range is tested before the cast because converting a
// double that does not fit int32_t is undefined.
std::optional<int32_t> KeyOfNumber(double v) {
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) return std::nullopt;
  const double k = RoundHalfEven(static_cast<double>(f) * 100.0);
  if (k < std::numeric_limits<int32_t>::min() || k > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(k);
}

// VB's Trim: blanks only.
std::string_view TrimSpaces(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  // The result is a view into the caller's text, so it must not outlive that text.
  return v;
}

// Just a to z are changed, whatever the locale; other bytes pass through.
std::string Upper(std::string_view v) {
  std::string out(v);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

// An accepted code is written back when the check altered it, such as "7" to "07". A refused one
// is replaced by the default code after the message, with the error left pending and the cursor
// put back on the cell.
void LifestyleChanged(Session& s, Sheet& g, Ui& ui, int r) {
  const LifestyleCodeCheck check = CheckLifestyleCode(s, g.DisplayText(kSecLifestyleCol, r));
  if (check.message.empty()) {
    if (check.cell != g.DisplayText(kSecLifestyleCol, r)) g.SetText(kSecLifestyleCol, r, check.cell);
    return;
  }
  ui.MsgBox(check.message);
  g.SetText(kSecLifestyleCol, r, check.cell);
  s.run.CellErrorPending = true;
  g.SetActiveCell(kSecLifestyleCol, r);
}

// An empty key stops the expression before it is dereferenced.
bool NamesRecord(const Session& s, std::optional<int32_t> key, bool sector) {
  return key && (sector ? FindSectorByKey(s, *key) : FindFacilityByKey(s, *key)) > 0;
}

// A key entry as its refusal names it: an emptied cell, or one of blanks only, as "A blank", as the
// grids name it in every column, so that the words never start with a bare blank.
std::string KeyShown(std::string_view entry) { return EntryNamed(entry, true); }

// A number as the survey and sister grids name it.
std::string KeyRefusalText(std::optional<double> number, std::string_view entry, bool sector) {
  // An entry that parsed is named by its value, so "12.50" appears as 12.5; one that did not is
  // named as typed.
  const std::string shown = number ? NumberText(*number) : KeyShown(entry);
  return shown + (sector ? " is not a valid sector id" : " is not a valid facility id");
}

}  // namespace

// Row 0 holds the headings, so the refusal names the column by the words the user sees.
std::string RefusedEntryMessage(const Sheet& g, int c, int r, std::string_view entry) {
  return RefusalText(g.DisplayText(c, 0), g.Format(c, r), entry);
}

// A numeric cell is rounded by KeyOfNumber, while a text cell is parsed from its digits. Blank,
// non-numeric or unparsable content gives nothing; whether a record has the key is left to the
// caller.
std::optional<int32_t> TypedKey(const Sheet& g, int c, int r) {
  const CellValue v = g.Value(c, r);
  if (v.type == ValueType::Number) return KeyOfNumber(v.number);
  if (v.type != ValueType::Text || !IsNumber(v.text)) return std::nullopt;
  const NumResult<int32_t> key = ParseMapKey(v.text);
  if (!key.ok()) return std::nullopt;
  return key.value;
}

// With duplicate keys the lowest-numbered facility wins. Record 0 is not searched, which leaves 0
// free to mean "not found".
int FindFacilityByKey(const Session& s, int32_t key) {
  const Model& m = s.model;
  const size_t n = UsedRecords(m.Header.FacilityCount, m.Facilities.size());
  for (size_t i = 1; i <= n; ++i) {
    if (m.Facilities[i].MapKey == key) return static_cast<int>(i);
  }
  return 0;
}

// The same search as for facilities, over the used sectors.
int FindSectorByKey(const Session& s, int32_t key) {
  const Model& m = s.model;
  const size_t n = UsedRecords(m.Header.SectorCount, m.Sectors.size());
  for (size_t i = 1; i <= n; ++i) {
    if (m.Sectors[i].MapKey == key) return static_cast<int>(i);
  }
  return 0;
}

void FacilityCellChanged(Session& s, Sheet& g, Sheet& spcorr, Ui& ui, int c, int r) {
  RunFlags& run = s.run;
  // Values the program writes with events switched off, as AdjustDotValue does to the survey grid,
  // are not taken as user edits. Computed columns are skipped for the same reason: their contents
  // are not entries.
  if (IsComputedFacColumn(c) || !run.GridEventsOn) return;
  run.GridChanged = true;
  run.CellErrorPending = false;
  g.SetCurrentCell(c, r);
  ColumnWritten(s, RecordGrid::Facility, g, c, r, r);
  // The rescale is offered for columns whose change rule asks for it, and for this one row's draw.
  if (ColumnChangeOf(s, RecordGrid::Facility, c).asksSurvey) OfferSurveyRescale(s, &spcorr, ui, NewDrawsOfRows(g, {r}));
}

// The pending error is cleared at the start and the lifestyle check runs last. In the opposite
// order the clearing would wipe out the error that LifestyleChanged has just set.
void SectorCellChanged(Session& s, Sheet& g, Ui& ui, int c, int r) {
  RunFlags& run = s.run;
  if (IsComputedSecColumn(c) || !run.GridEventsOn) return;
  run.CellErrorPending = false;
  run.GridChanged = true;
  g.SetCurrentCell(c, r);
  // The entry was checked by the column's rule before the cell took it (EditCycle::AcceptsEntry).
  ColumnWritten(s, RecordGrid::Sector, g, c, r, r);
  if (c == kSecLifestyleCol) LifestyleChanged(s, g, ui, r);
}

// An empty message means accepted, and cell is then the text the grid should hold; with a message,
// cell is the default segment code.
LifestyleCodeCheck CheckLifestyleCode(const Session& s, std::string_view typed) {
  const LifestyleState& ls = s.model.Lifestyle;
  const std::string_view v = TrimSpaces(typed);
  auto refuse = [&](const char* message) { return LifestyleCodeCheck{ls.DefaultSegmentCode, message}; };

  if (TwoDigitScheme(s.model.Header.LifestyleScheme)) {
    if (IsNumber(v)) {
      if (v.size() == 1) return {"0" + std::string(v), {}};
      const std::optional<double> n = ParseNumber(v);
      // A failed parse becomes -1, which the range test below turns into a refusal.
      const double whole = n ? RoundHalfEven(*n) : -1;
      if (whole >= 0 && whole <= 89) return {std::string(typed), {}};
    }
    return refuse("Lifestyle Segment should be between 00 and 89");
  }

  if (v.size() != 2) return refuse("Lifestyle Segment should be 2 characters ");
  const std::string code = Upper(v);
  // Letters count from A = 1 and digits from their own value, each bounded by the model's
  // LifestyleDims. "b3" is raised to "B3" and gives 2 and 3; with a second dimension of 8, "B9"
  // gives 9 and is refused.
  const int first = static_cast<unsigned char>(code[0]) - 64;
  if (first < 1 || first > ls.LifestyleDims.first)
    return refuse("Lifestyle Segment  error - the 1st character must be a letter between A and O ");
  const int second = static_cast<unsigned char>(code[1]) - 48;
  if (second < 1 || second > ls.LifestyleDims.second)
    return refuse("Lifestyle Segment  error - the 2nd character must be a number between 1 and 8");
  return {code, {}};
}

// A numeric entry must be the key of an existing record and is not tried as a group. Other text
// passes on its first two letters, in either case: "fg3" suits a facility override, "sg3" a sector
// one.
std::optional<std::string> OverrideKeyRefusal(const Session& s, std::string_view entry, bool facility) {
  const std::string t(entry);
  if (IsNumber(t)) {
    const NumResult<int32_t> key = ParseMapKey(t);
    if (key.ok() && (facility ? FindFacilityByKey(s, key.value) : FindSectorByKey(s, key.value)) > 0)
      return std::nullopt;
    return t + (facility ? " is not a valid facility id" : " is not a valid sector id");
  }
  if (Upper(t.substr(0, std::min<size_t>(2, t.size()))) == (facility ? "FG" : "SG")) return std::nullopt;
  return KeyShown(t) +
         (facility ? " is not a valid facility id or facility group" : " is not a valid sector id or sector group");
}

void OverrideCellChanged(Session& s, Sheet& g, Ui&, int c, int r) {
  RunFlags& run = s.run;
  if (!run.GridEventsOn) return;
  run.GridChanged = true;
  run.CellErrorPending = false;
  g.SetCurrentCell(c, r);
  // The entry was checked by the column's rule before the cell took it; the three override grids
  // share their columns' rules: a change of any moves the pull.
  ColumnWritten(s, RecordGrid::CurveOverride, g, c, r, r);
}

// Unlike OverrideKeyRefusal this accepts no group names: the entry has to be a number that leads
// to an existing record.
std::optional<std::string> KeyEntryRefusal(const Session& s, std::string_view entry, bool sector) {
  const std::optional<double> number = ParseGroupedNumber(entry);
  if (number && NamesRecord(s, KeyOfNumber(*number), sector)) return std::nullopt;
  return KeyRefusalText(number, entry, sector);
}

// No ColumnWritten call is made, so a survey edit marks the grid changed without reporting a
// column.
void SurveyCellChanged(Session& s, Sheet& g, Ui&, int c, int r) {
  RunFlags& run = s.run;
  if (!run.GridEventsOn) return;
  run.CellErrorPending = false;
  run.GridChanged = true;
  g.SetCurrentCell(c, r);
}

void SisterCellChanged(Session& s, Sheet& g, Ui&, int c, int r) {
  RunFlags& run = s.run;
  if (!run.GridEventsOn) return;
  // A sister pair is a barrier between its two facilities: the store that takes the rows moves
  // the distances.
  run.CellErrorPending = false;
  run.GridChanged = true;
  g.SetCurrentCell(c, r);
}

// There is no grid cell behind this change, so the current cell and any pending cell error are
// left alone.
void NotIncChanged(Session& s) {
  if (s.run.GridEventsOn) s.run.GridChanged = true;
}

}  // namespace tavri
