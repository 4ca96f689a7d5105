/*
 * Checks the two boxes of a dialog, fills a grid with one row per tactic from the chosen
 * facility's own values, and lets the run close when the values in columns 1 to 5 pass their
 * facility columns' rules. ActivateWhatIf clears the state; after that either box may be accepted
 * first, and the grid is filled once both flags in WhatIfState are set. RunWhatIf checks both
 * boxes and then the cells, through the same TacticEntryRefusal that the typing rules use. The
 * answers leave through s.reports: the facility index once accepted, the result when the run
 * closes or is cancelled.
 */
#include "reports/what_if.h"

#include "reports/chain_groups.h"

#include <algorithm>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/number_format.h"
#include "base/ui.h"
#include "grids/column_rules.h"
#include "grids/fac_columns.h"
#include "session/session.h"

namespace tavri {

namespace {

// The last column's number: column 0 holds the tactic heading, columns 1 to 6 the five values and
// the footnote.
constexpr int kWhatIfCols = 6;
// A footnote is a few words; the column grows for a longer one.
constexpr double kFootnoteChars = 24;

}  // namespace

void SetUpWhatIfGrid(const Session& s, Sheet& g) {
  const VocabularyWords& w = s.run.Vocabulary;
  if (g.ColCount() != kWhatIfCols) g.SetColCount(kWhatIfCols);
  g.SetText(0, 0, "Tactic");
  g.SetColWidth(0, 9);
  const char* sizeHeading = "Size";
  g.SetText(1, 0, sizeHeading);
  g.SetText(2, 0, w.DrawWord);
  g.SetText(3, 0, w.ImageWord);
  g.SetText(4, 0, w.CurveWord);
  g.SetText(5, 0, "Radius");
  g.SetText(6, 0, "Footnotes");
  g.SetFormat(Block::Cols(1, 2), CellFormat::Number(0));
  g.SetFormat(Block::Cols(3, 3), CellFormat::Number(0));
  g.SetColWidth(3, 10);
  g.SetFormat(Block::Cols(4, 5), CellFormat::Number(2));
  g.SetFormat(Block::Cols(6, 6), CellFormat::Text());
  g.SetColWidth(6, kFootnoteChars);
  g.SetColsGrow(true);
}

void ActivateWhatIf(const Session& s, WhatIfState& state, Sheet& spWhatIf) {
  state.FacilityValid = false;
  state.TacticsValid = false;
  state.NumTactics = 0;
  SetUpWhatIfGrid(s, spWhatIf);
}

void FillWhatIfGrid(Session& s, const WhatIfState& state, Sheet& g) {
  const Model& m = s.model;
  const size_t f = static_cast<size_t>(state.facility);
  // Facility indexes start at 1, so 0, the state's starting value, leaves the grid and
  // WhatIfFacility as they were.
  if (state.facility < 1 || f > m.Facilities.size()) return;
  const FacilityRec& rec = m.Facilities[f];
  // The row count is set to NumTactics and the loop overwrites the rows, so typed values and
  // footnotes are lost; RunWhatIf takes care not to come here while the grid has rows.
  g.SetRowCount(std::max<int>(state.NumTactics, 0));
  for (int r = 1; r <= state.NumTactics; ++r) {
    g.SetNumber(1, r, m.FacilitySize[f]);
    g.SetNumber(2, r, rec.DrawPct);
    g.SetNumber(3, r, rec.Image);
    g.SetNumber(4, r, rec.Curve);
    g.SetNumber(5, r, rec.Radius);
    g.SetText(6, r, " ");
  }
  s.reports.WhatIfFacility = state.facility;
}

BoxOutcome CheckWhatIfFacility(Session& s, Ui& ui, WhatIfState& state, Sheet& g, const std::string& text) {
  BoxOutcome out;
  if (Trim(text).empty()) return out;
  // Text that is not a number does not reach ParseMapKey; it gets a failed result and ends in the
  // same message as a key no facility has.
  const NumResult<int32_t> key = IsNumber(text) ? ParseMapKey(text) : NumResult<int32_t>{0, NumError::NotNumber};
  if (key.ok()) {
    const Model& m = s.model;
    const int n = std::min<int>(m.Header.FacilityCount, static_cast<int>(m.Facilities.size()));
    for (int f = 1; f <= n; ++f) {
      if (m.Facilities[static_cast<size_t>(f)].MapKey != key.value) continue;
      state.FacilityValid = true;
      state.facility = static_cast<int16_t>(f);
      s.reports.WhatIfFacility = state.facility;
      out.check = BoxCheck::Accepted;
      if (state.TacticsValid) {
        FillWhatIfGrid(s, state, g);
        out.filled = true;
      }
      return out;
    }
  }
  ui.MsgBox(text + std::string(kNotValidWhatIfKey));
  out.check = BoxCheck::Refused;
  return out;
}

BoxOutcome CheckWhatIfTactics(Session& s, Ui& ui, WhatIfState& state, Sheet& g, const std::string& text) {
  BoxOutcome out;
  if (text.empty()) return out;
  if (IsNumber(text)) {
    const NumResult<int16_t> n = ParseWhole16(text);
    if (n.ok()) state.NumTactics = n.value;
    if (n.ok() && n.value >= 1 && n.value <= 99) {
      state.TacticsValid = true;
      out.check = BoxCheck::Accepted;
      // A fraction is taken to the nearest count of rows, which the box then shows.
      if (std::to_string(n.value) != Trim(text)) out.shown = std::to_string(n.value);
      if (state.FacilityValid) {
        FillWhatIfGrid(s, state, g);
        out.filled = true;
      }
      return out;
    }
  }
  ui.MsgBox(text + std::string(kNotValidTactics));
  out.check = BoxCheck::Refused;
  return out;
}

RunOutcome RunWhatIf(Session& s, Ui& ui, WhatIfState& state, Sheet& g, const std::string& facilityText,
                     const std::string& tacticsText) {
  RunOutcome out;
  // The check must not refill the rows the user has edited.
  state.TacticsValid = false;
  const BoxOutcome fac = CheckWhatIfFacility(s, ui, state, g, facilityText);
  if (fac.check == BoxCheck::Refused) {
    out.refuseFacility = true;
    return out;
  }
  // An empty box passes the check without a message; the run then needs a facility accepted since
  // the dialog was activated.
  if (!state.FacilityValid) {
    ui.MsgBox(facilityText + std::string(kNotValidWhatIfKey));
    out.refuseFacility = true;
    return out;
  }
  const std::optional<double> n = IsNumber(tacticsText) ? ParseNumber(tacticsText) : std::nullopt;
  // A half goes to the even neighbour: 2.5 gives 2, 0.5 gives 0 and 99.5 gives 100, and the last
  // two are refused.
  const double rounded = n ? RoundHalfEven(*n) : 0;
  if (!n || rounded < 1 || rounded > 99) {
    ui.MsgBox(tacticsText + std::string(kNotValidTactics));
    out.refuseTactics = true;
    return out;
  }
  state.NumTactics = static_cast<int16_t>(rounded);
  // Only a grid with no rows is filled here; rows already there keep what was typed in them.
  if (g.RowCount() < 1) FillWhatIfGrid(s, state, g);
  // A value pasted in, or a facility's own that its column refuses, stops the run at its cell.
  for (int r = 1; r <= g.RowCount(); ++r) {
    for (size_t k = 0; k < kWhatIfValueCols.size(); ++k) {
      const int c = static_cast<int>(k) + 1;
      // A cell that holds no number is checked by its text, so pasted words are refused as if they
      // had been typed.
      const std::optional<double> v = g.Number(c, r);
      const std::string text = v ? GeneralNumber(*v) : g.EditText(c, r);
      if (const std::optional<std::string> no = TacticEntryRefusal(s, kWhatIfValueCols[k], text)) {
        ui.MsgBox(*no);
        g.SetActiveCell(c, r);
        out.refuseCell = true;
        return out;
      }
    }
  }
  s.reports.WhatIfResult = 1;
  out.close = true;
  return out;
}

int TacticValueColumn(const Session& s, TacticValue v) {
  switch (v) {
    case TacticValue::Size: return FacSizeSourceCol(s.model.Header.SizeBasis);
    case TacticValue::Draw: return kFacDrawCol;
    case TacticValue::Image: return kFacImageCol;
    case TacticValue::Curve: return kFacCurveCol;
    case TacticValue::Radius: return kFacRadiusCol;
  }
  return kFacDrawCol;
}

std::optional<std::string> TacticEntryRefusal(const Session& s, TacticValue v, std::string_view text) {
  const std::string typed = Trim(std::string(text));
  const ColumnEntry e = CheckColumnEntry(s, RecordGrid::Facility, TacticValueColumn(s, v), typed, CheckAt::Model);
  // An entry can pass the column check and still carry no number; a tactic needs one, so it is
  // refused here with words of its own.
  if (e.ok() && e.number) return std::nullopt;
  return TypedRefusal(typed, e.ok() ? "not a valid number" : e.refusal);
}

bool WhatIfGridRules::AcceptsEntry(int c, int, std::string_view text) {
  // Columns outside 1 to 5, such as the footnotes in column 6, take anything. Column c maps to
  // element c - 1 of kWhatIfValueCols, so the array's order must match SetUpWhatIfGrid and
  // FillWhatIfGrid.
  if (c < 1 || c > static_cast<int>(kWhatIfValueCols.size())) return true;
  return !TacticEntryRefusal(s_, kWhatIfValueCols[static_cast<size_t>(c - 1)], text);
}

void WhatIfGridRules::EntryRefused(int c, int, std::string_view text) {
  if (c < 1 || c > static_cast<int>(kWhatIfValueCols.size())) return;
  // The refusal is worked out again because AcceptsEntry returns only yes or no; the edit is then
  // cancelled before the message opens.
  const std::optional<std::string> no = TacticEntryRefusal(s_, kWhatIfValueCols[static_cast<size_t>(c - 1)], text);
  if (grid_.IsEditing()) grid_.CancelEdit();
  if (no) ui_.MsgBox(*no);
}

void CancelWhatIf(Session& s) { s.reports.WhatIfResult = 0; }

std::vector<std::string> DistinctChains(const Session& s) { return GroupChains(s.model).names; }

}  // namespace tavri
