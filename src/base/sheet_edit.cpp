// The edit cycle of a Sheet: focus, moves of the active cell, block selection, the open edit and
// the events they raise, always in the order: commit of the open edit, LeaveCell, the move or
// LostFocus.
#include <algorithm>

#include "base/numeric_text.h"
#include "base/sheet_data.h"

namespace tavri {

using sheet_detail::CutToChars;
using sheet_detail::ReadNumberText;

bool Sheet::CanEdit(int c, int r) const {
  if (c < 1 || r < 1 || c > d_->cols || r > d_->rows) return false;
  if (d_->LockedAt(c, r) || d_->FormulaAt(c, r)) return false;
  const CellKind kind = d_->FormatAt(c, r).kind;
  return kind != CellKind::StaticText && kind != CellKind::Picture;
}

std::string Sheet::EditText(int c, int r) const {
  const CellValue v = d_->ValueAt(c, r, 0);
  if (v.type != ValueType::Number) return std::string(v.text);
  const CellFormat format = d_->FormatAt(c, r);
  if (format.kind == CellKind::Number || format.kind == CellKind::Currency) {
    return sheet_detail::FixedNumberText(v.number, format.decimals, false);
  }
  return d_->FormatValue(v, format);
}

bool Sheet::BeginEdit() {
  if (d_->editing) return true;
  const int c = d_->activeCol;
  const int r = d_->activeRow;
  // A check box is clicked, never typed into.
  if (!CanEdit(c, r) || d_->FormatAt(c, r).kind == CellKind::CheckBox) return false;
  d_->editing = true;
  return true;
}

bool Sheet::IsEditing() const { return d_->editing; }

EditOutcome Sheet::CommitEdit(std::string_view text) { return Commit(text, true); }

void Sheet::CancelEdit() {
  if (!d_->editing) return;
  d_->editing = false;
  if (d_->observer) d_->observer->EditorClosed();
}

Sheet::EntryCheck Sheet::CheckEntry(int c, int r, std::string_view text) {
  EntryCheck e;
  const CellFormat format = d_->FormatAt(c, r);
  // The editor's starting text given back untouched changes nothing, even where it shows fewer
  // decimals than the cell holds.
  if (text == EditText(c, r)) {
    e.same = true;
    return e;
  }
  e.text = text;
  const bool emptyRefused = text.empty() && format.required && format.kind != CellKind::CheckBox && format.IsNumeric();
  if ((!text.empty() && format.IsNumeric()) || emptyRefused) {
    if (!emptyRefused) e.number = ReadNumberText(text);
    if (!e.number || !format.Admits(*e.number)) {
      e.refused = true;
      return e;
    }
  } else if (!text.empty()) {
    e.text = CutToChars(text, format.maxLength);
    e.cut = e.text.size() < text.size();
  }
  if (d_->events && !d_->events->AcceptsEntry(c, r, text)) e.refused = true;
  return e;
}

bool Sheet::WriteEntry(int c, int r, const EntryCheck& e) {
  const CellValue old = d_->ValueAt(c, r, 0);
  if (e.text.empty()) {
    d_->Erase(c, r);
    return !old.IsEmpty();
  }
  if (e.number) {
    d_->WriteNumber(c, r, *e.number);
    const CellValue now = d_->ValueAt(c, r, 0);
    return old.type != ValueType::Number || old.number != now.number;
  }
  const bool changed = old.type != ValueType::Text || old.text != e.text;
  if (changed) d_->StoreText(d_->Touch(c, r), e.text);
  return changed;
}

EditOutcome Sheet::Commit(std::string_view text, bool refuseOutOfBounds) {
  if (!d_->editing) return EditOutcome::NotEditing;
  const int c = d_->activeCol;
  const int r = d_->activeRow;
  const EntryCheck e = CheckEntry(c, r, text);
  if (e.same) {
    d_->editing = false;
    if (d_->observer) d_->observer->EditorClosed();
    return EditOutcome::Accepted;
  }
  if (e.refused) {
    if (!refuseOutOfBounds) CancelEdit();  // a focus loss or code keeps the old value
    // The handler may show a message: the entry is copied, the editor's text may go with it.
    const std::string entry(text);
    if (d_->events) d_->events->EntryRefused(c, r, entry);
    return EditOutcome::Refused;
  }
  // A text longer than the cell holds is cut, as the editor stops at the limit.
  const bool changed = WriteEntry(c, r, e);

  d_->editing = false;
  if (d_->observer) d_->observer->EditorClosed();
  if (changed) {
    NotifyCells(Block::Cell(c, r));
    if (d_->events) d_->events->CellChanged(c, r);
  }
  return EditOutcome::Accepted;
}

// Ends an open edit with the editor's text. False only when a person's move meets a value the
// cell refuses: the editor then stays open and the move does not happen.
bool Sheet::EndEdit(EditEnd how) {
  if (!d_->editing) return true;
  if (!d_->observer) {
    CancelEdit();  // no editor to take a text from
    return true;
  }
  const std::string text = d_->observer->EditorText();
  return Commit(text, how == EditEnd::User) != EditOutcome::Refused || how != EditEnd::User;
}

bool Sheet::MoveActive(int c, int r, EditEnd how) {
  if (c < 1 || r < 1 || c > d_->cols || r > d_->rows) return false;
  if (!EndEdit(how)) return false;
  if (c == d_->activeCol && r == d_->activeRow) return true;
  if (d_->events && d_->events->LeaveCell(d_->activeCol, d_->activeRow, c, r)) return false;
  d_->activeCol = c;
  d_->activeRow = r;
  ScrollIntoView(c, r);
  return true;
}

bool Sheet::SetActiveCell(int c, int r) { return MoveActive(c, r, EditEnd::Code); }

bool Sheet::CommitInPlace() {
  EndEdit(EditEnd::Code);
  const int c = d_->activeCol;
  const int r = d_->activeRow;
  if (c < 1 || r < 1 || c > d_->cols || r > d_->rows || !d_->events) return true;
  return !d_->events->LeaveCell(c, r, c, r);
}

bool Sheet::UserMoveTo(int c, int r) { return MoveActive(c, r, EditEnd::User); }

void Sheet::FocusIn() {
  if (d_->hasFocus) return;
  d_->hasFocus = true;
  if (d_->events) d_->events->GotFocus();
}

void Sheet::FocusOut() {
  if (!d_->hasFocus) return;
  EndEdit(EditEnd::FocusLoss);
  // The focus goes whatever LeaveCell answers: there is no move to refuse.
  if (d_->events) d_->events->LeaveCell(d_->activeCol, d_->activeRow, -1, -1);
  d_->hasFocus = false;
  if (d_->events) d_->events->LostFocus();
}

void Sheet::UserSelectBlock(const Block& block, bool addToSelection) {
  Block b = block;
  if (b.c1 > b.c2) std::swap(b.c1, b.c2);
  if (b.r1 > b.r2) std::swap(b.r1, b.r2);
  if (!addToSelection) d_->selections.clear();
  d_->selections.push_back(b);
  if (d_->events) d_->events->BlockSelected(b.c1, b.r1, b.c2, b.r2);
}

void Sheet::UserEndSelection() {
  d_->selections.clear();
  if (d_->events) d_->events->SelectionEnded();
}

void Sheet::MouseUp(int button, int shift) {
  if (d_->events) d_->events->MouseUp(button, shift);
}

TextTip Sheet::RequestTextTip(int c, int r) {
  if (!d_->events) return {};
  return d_->events->TextTipRequest(c, r);
}

bool Sheet::ToggleCheckBox() {
  const int c = d_->activeCol;
  const int r = d_->activeRow;
  if (!CanEdit(c, r) || d_->FormatAt(c, r).kind != CellKind::CheckBox) return false;
  const std::optional<double> now = d_->NumberAt(c, r, 0);
  d_->WriteNumber(c, r, now && *now != 0 ? 0 : 1);
  NotifyCells(Block::Cell(c, r));
  if (d_->events) d_->events->CellChanged(c, r);
  return true;
}

}  // namespace tavri
