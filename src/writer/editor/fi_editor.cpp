/*
 * Carries out the commands of the FI windows on an FIEditor. Commands that add a row go through
 * GrowFIRow, which ends the typing, adds a row and has PrepFIRow choose its place, and then
 * WriteNewFIRow, which fills it. File commands move whole lists of rows between spFI and disk, and
 * change FIFilePath, the label and saveEnabled together, once the read or write has succeeded.
 * FIFilePath lies in the writer state that both windows share; the label and saveEnabled belong to
 * the one editor.
 */
#include "writer/editor/fi_editor.h"

#include <algorithm>

#include "base/clipboard_fields.h"
#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/save_dialog.h"
#include "base/sheet_paste.h"
#include "base/ui.h"
#include "model/save_as_file_name.h"
#include "session/session.h"
#include "writer/editor/fi_file.h"
#include "writer/text/report_text.h"

namespace tavri {

namespace {

std::string Cat(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string out(a);
  out += b;
  out += c;
  return out;
}

// The rows written to path; a failure shows the run-time error naming the file.
bool WriteFIOrSay(Ui& ui, const std::string& path, const FIEditor& ed) {
  try {
    WriteFIFile(path, FIRows(ed.spFI));
    return true;
  } catch (const RuntimeError& e) {
    ui.MsgBox(FIFileError(path, e), MsgButtons::OK, "Error");
    return false;
  }
}

}  // namespace

// SetUpFIGrid runs in the body, when kind is already set, because RowChars picks the width from
// it.
FIEditor::FIEditor(FIKind k, ReportWriterState& state) : kind(k), writer(state), spFI(1, 0) { SetUpFIGrid(*this); }

void SetUpFIGrid(FIEditor& ed) {
  Sheet& g = ed.spFI;
  g.SetColCount(1);
  g.SetColWidth(1, ed.RowChars());
  g.SetFormat(Block::Cols(1, 1), CellFormat::Text(ed.RowChars()));
}

std::string WriterFolder(const Session& s) { return DefaultDataFolder(s); }

std::string FIFileError(const std::string& path, const RuntimeError& e) { return ErrorMessage(" FI file " + path, e); }

void CommitFICell(FIEditor& ed) {
  Sheet& g = ed.spFI;
  // Setting the active cell to itself is the move that ends the edit, so the user's place stays
  // the same.
  if (g.IsEditing()) g.SetActiveCell(g.ActiveCol(), g.ActiveRow());
  // An edit the grid could not end by a move (no view took it) is closed keeping the cell.
  if (g.IsEditing()) g.CancelEdit();
}

// Example: 5 rows grown to 6 by the caller, active row 3, "I". The insert makes 7 rows, blank at 3
// with old rows 3 to 5 now at 4 to 6; row 7, the caller's blank, is deleted and 6 remain.
void PrepFIRow(Sheet& spFI, std::string_view aOrI) {
  const int last = spFI.RowCount();
  if (last < 1) return;
  if (aOrI == "A") {
    spFI.SetCurrentCell(1, last);
    return;
  }
  // The active row may lie outside the grid, so it is brought into 1 to last before anything is
  // inserted there.
  const int row = std::clamp(spFI.ActiveRow(), 1, last);
  spFI.SetCurrentCell(1, row);
  // The blank row goes in at the active row; the row the caller added, now one past the last
  // that holds anything, goes again.
  if (spFI.InsertRows(row, 1)) spFI.DeleteRows(last + 1, 1);
}

// Typing is ended before the grid grows, so the typed text lands in its own row before an insert
// shifts the rows.
int GrowFIRow(FIEditor& ed, std::string_view aOrI) {
  CommitFICell(ed);
  Sheet& g = ed.spFI;
  if (!g.SetRowCount(g.RowCount() + 1)) return 0;
  PrepFIRow(g, aOrI);
  return g.CurrentRow();
}

void PlaceFIRow(FIEditor& ed, std::string_view aOrI, std::string_view text) {
  const int r = GrowFIRow(ed, aOrI);
  if (r > 0) WriteNewFIRow(ed, r, text);
}

// The text goes in before BeginEdit, so that typing opens on the finished row. The current cell
// must be set before MakeCurrentActive, which acts on it.
void WriteNewFIRow(FIEditor& ed, int r, std::string_view text) {
  Sheet& g = ed.spFI;
  g.SetText(1, r, text);
  g.SetCurrentCell(1, r);
  g.ClearSelection();
  g.MakeCurrentActive();
  g.BeginEdit();
}

// Both checks come before PlaceFIRow grows the grid, so a refused row leaves no blank one behind.
// The limit is inclusive: in the Balance window a width of 90 passes and 91 is refused.
bool PlaceCheckedFIRow(Ui& ui, FIEditor& ed, std::string_view aOrI, std::string_view text) {
  if (TextWidth(text) > static_cast<size_t>(ed.RowChars())) {
    ui.MsgBox("The resulting record is longer than the current " + std::to_string(ed.RowChars()) +
              " character maximum.");
    return false;
  }
  if (const std::string refusal = FIRowRefusal(text); !refusal.empty()) {
    ui.MsgBox(refusal);
    return false;
  }
  PlaceFIRow(ed, aOrI, text);
  return true;
}

void PasteFIRows(Ui& ui, FIEditor& ed, std::string_view clipboard) {
  CommitFICell(ed);
  Sheet& g = ed.spFI;
  const std::vector<std::vector<std::string_view>> lines = ClipboardFields(clipboard);
  // Every field is checked before PasteIntoGrid runs, which is what makes the paste all or none.
  // The row named counts from the active one: with row 3 active, a fault in the second line (i =
  // 1) is reported as row 4.
  for (size_t i = 0; i < lines.size(); ++i) {
    for (std::string_view field : lines[i]) {
      if (const std::string refusal = FIRowRefusal(field); !refusal.empty()) {
        ui.MsgBox("Row " + std::to_string(g.ActiveRow() + static_cast<int>(i)) + ": " + refusal);
        g.GiveFocus();
        return;
      }
    }
  }
  PasteIntoGrid(g, ui, clipboard);
}

void AddFIComment(FIEditor& ed, std::string_view aOrI) { PlaceFIRow(ed, aOrI, "$"); }

void DeleteFIRows(FIEditor& ed) {
  CommitFICell(ed);
  Sheet& g = ed.spFI;
  const int count = g.RowCount();
  int r1 = 0;
  int r2 = -1;
  if (std::optional<Block> b = g.SelectedBlock()) {
    // A negative bound means the block is open on that side, so it becomes the first or the last
    // row.
    r1 = b->r1 < 0 ? 1 : b->r1;
    r2 = b->r2 < 0 ? count : b->r2;
  } else {
    r1 = r2 = g.ActiveRow();
  }
  // With an active row of 0, r1 becomes 1 while r2 stays 0, and the test below returns. An empty
  // grid ends there too.
  r1 = std::max(r1, 1);
  r2 = std::min(r2, count);
  if (r1 > r2) return;
  // Deleting from the bottom up keeps the numbers of the rows still to go unchanged.
  for (int r = r2; r >= r1; --r) g.DeleteRows(r, 1);
  g.ClearSelection();
  // The row that moved up into r1 becomes active, or the last one left: after rows 4 and 5 of 5
  // go, that is row 3.
  if (g.RowCount() >= 1) g.SetActiveCell(1, std::min(r1, g.RowCount()));
}

void StartNewFI(FIEditor& ed) {
  // Cancelled, not committed: the rows are about to be discarded anyway.
  if (ed.spFI.IsEditing()) ed.spFI.CancelEdit();
  ed.spFI.ClearSelection();
  ed.spFI.SetRowCount(0);
  ed.saveEnabled = false;
  ed.writer.FIFilePath.clear();
  ed.lblFIFile = kFINotSaved;
  ed.shown = true;
}

std::optional<std::string> AskFIFileToRetrieve(const Session& s, Ui& ui) {
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Open;
  rq.filter = kFIFilter;
  // Counted from 1, so this preselects the second entry of kFIFilter, *.FI.
  rq.filterIndex = 2;
  rq.initialFolder = WriterFolder(s);
  return ui.FileDialog(rq);
}

bool RetrieveFI(Ui& ui, FIEditor& ed, const std::string& path) {
  std::vector<std::string> rows;
  // The file is read whole into rows before the grid is touched, so a failure leaves the grid,
  // path and label as they were.
  try {
    rows = ReadFIFile(path);
  } catch (const RuntimeError& e) {
    ui.MsgBox(FIFileError(path, e), MsgButtons::OK, "Error");
    return false;
  }
  if (ed.spFI.IsEditing()) ed.spFI.CancelEdit();
  ed.spFI.ClearSelection();
  SetFIRows(ed.spFI, rows);
  ed.writer.FIFilePath = path;
  ed.lblFIFile = path;
  ed.saveEnabled = true;
  ed.shown = true;
  return true;
}

void SaveFI(Ui& ui, FIEditor& ed) {
  CommitFICell(ed);
  const std::string path = ed.writer.FIFilePath;
  // With no file named there is nothing to write to, and the command ends without a message.
  if (Trim(path).empty()) return;
  if (ed.IsBalance() && ui.MsgBox(Cat(kSaveFIQuestion, path, kSaveFIQuestionEnd), MsgButtons::YesNo,
                                  std::string(kSaveFITitle)) != Answer::Yes)
    return;
  WriteFIOrSay(ui, path, ed);
}

void SaveFIAs(Session& s, Ui& ui, FIEditor& ed) {
  CommitFICell(ed);
  FileDialogRequest rq;
  rq.kind = FileDialogKind::Save;
  rq.filter = kFIFilter;
  rq.filterIndex = 2;
  // The Tactics window's dialog starts where it was last left.
  rq.initialFolder = ed.IsBalance() ? WriterFolder(s) : ed.saveAsFolder;
  // A name typed without an extension gets the filter's, so that Retrieve FI File lists it.
  const std::optional<std::string> chosen = AskSaveName(ui, rq);
  if (!chosen || chosen->empty()) return;
  const std::string& name = *chosen;
  // Remembered before the questions below, so the next dialog starts here even if the user
  // declines to replace the file.
  if (!ed.IsBalance()) ed.saveAsFolder = FolderOf(name);
  if (name == Trim(ed.writer.FIFilePath)) {
    if (ui.MsgBox(std::string(kSameFileQuestion), MsgButtons::YesNo, std::string(kSameFileTitle)) != Answer::Yes)
      return;
  } else {
    // An err of 0 means the file exists, so the user is asked; kErrFileNotFound means the name is
    // free and writing goes ahead; any other error ends the command.
    int16_t err = 0;
    CheckForFile(name, err, ui);
    if (err == 0) {
      if (ui.MsgBox(std::string(kReplaceQuestion), MsgButtons::YesNo) != Answer::Yes) return;
    } else if (err != kErrFileNotFound) {
      return;
    }
  }
  // Only a completed write makes the new name the editor's file.
  if (!WriteFIOrSay(ui, name, ed)) return;
  ed.writer.FIFilePath = name;
  ed.lblFIFile = name;
  ed.saveEnabled = true;
}

void ExitFI(FIEditor& ed) { ed.shown = false; }

}  // namespace tavri
