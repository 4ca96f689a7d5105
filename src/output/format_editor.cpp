/*
 * Carries out the Format Report editor's commands on a one-column grid in which each row is a line
 * of the report. Commands that act on one block ask SelectedRows for it and stop when it gives
 * none; deleting goes through all the selections instead. Page-top marks are real background
 * colours in the grid, so the state keeps the colours they cover, to be put back before rows move
 * or the file is written. Delete and Paste share one restore buffer, so only the latest of them
 * can be restored.
 */
#include "output/format_editor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/codec.h"
#include "base/file_helpers.h"
#include "base/paths.h"
#include "base/picture_decoder.h"
#include "base/runtime_error.h"
#include "base/save_dialog.h"
#include "base/sheet_pages.h"
#include "base/trapped_error.h"
#include "base/ui.h"
#include "output/format_report.h"
#include "output/ss7_file.h"

namespace tavri {

namespace {

constexpr std::string_view kPhotoFilter = "bmp Files (*.bmp)|*.bmp| All files (*.*)|*.*";
constexpr std::string_view kSaveFilter = "SS7 files (*.SS7)|*.SS7";
constexpr std::string_view kPhotoErrorLabel = " Error from sub cmdPhoto_click - Error # ";
constexpr std::string_view kSaveErrorLabel = " **Error in sub cmdSave FrmFormatReport - Error # ";

Block RowsOfColumn1(const RowSpan& rows) { return Block::Range(1, rows.first, 1, rows.last); }

// The text a row holds, also where a picture hides it.
std::string RowText(const Sheet& g, int r) {
  const CellValue v = g.Value(1, r);
  if (v.type == ValueType::Text) return std::string(v.text);
  return g.DisplayText(1, r);
}

void ShowError(Ui& ui, std::string_view label, const RuntimeError& e) {
  ui.MsgBox(TrappedErrorText(label, e.number(), e.description()), MsgButtons::OK, "Error");
}

// Writes the whole document; the failure in the save command's message form.
bool WriteDocument(FormatEditor& e, const std::string& path) {
  try {
    WriteSs7File(path, e.spFormat);
    return true;
  } catch (const RuntimeError& err) {
    ShowError(e.ui, kSaveErrorLabel, err);
  } catch (const std::bad_alloc&) {
    ShowError(e.ui, kSaveErrorLabel, RuntimeError(kErrOutOfMemory));
  }
  return false;
}

// The colour is read before it is painted over. A row marked twice without a restore between would
// remember the mark's own colour, which is why HilghtEachPageTop restores first.
void MarkPageTop(Sheet& g, FormatEditorState& st, int row) {
  st.pageTopRows.push_back(row);
  st.pageTopColours.push_back(g.Style(1, row).backColor);
  g.SetBackColor(Block::Cell(1, row), kPageTopColour);
}

std::string MaxPagesText(int maxFIPages) {
  return "You have reached the current max of " + std::to_string(maxFIPages) +
         " FI report pages.  Exit this report and change the max pages on the Header Info form.";
}

void SetPageBreak(FormatEditor& e, bool on, std::string_view noSelection) {
  const std::optional<RowSpan> rows = SelectedRows(e.spFormat);
  if (!rows) {
    e.ui.MsgBox(std::string(noSelection));
    return;
  }
  // Only the first selected row takes or loses the break. A break shifts the pages after it, so
  // the marks are made anew.
  e.spFormat.SetPageBreakBefore(rows->first, on);
  HilghtEachPageTop(e);
}

}  // namespace

// Clips the block to the grid and puts its ends in order: in a grid of 6 rows, a block from row 9
// up to row 4 gives 4 to 6. A block wholly below the last row, such as 8 to 9, gives first 8 and
// last 6, which counts as no selection.
std::optional<RowSpan> SelectedRows(const Sheet& g) {
  const std::optional<Block> block = g.SelectedBlock();
  if (!block || g.RowCount() < 1) return std::nullopt;
  RowSpan rows{1, g.RowCount()};
  if (!block->WholeCols()) {
    rows.first = std::max(1, std::min(block->r1, block->r2));
    rows.last = std::min(g.RowCount(), std::max(block->r1, block->r2));
  }
  if (rows.first > rows.last) return std::nullopt;
  return rows;
}

std::string_view NoSelectionText(BlockCommand command) {
  switch (command) {
    case BlockCommand::AlignLeft: return "Select a block of rows before clicking on the Left Align button";
    case BlockCommand::AlignRight: return "Select a block of rows before clicking on the Right Align button";
    case BlockCommand::Center: return "Select a block of rows before clicking on the Center button";
    case BlockCommand::Border: return "Select a block of rows before clicking on the Border Area button";
    case BlockCommand::RemoveBorder: return "Select a block of rows before clicking on the Remove Border button";
    case BlockCommand::Shade: return "Select a block of rows before clicking on the Shade Area button";
    case BlockCommand::RemoveShading: return "Select a block of rows before clicking on the Remove Shading button";
  }
  return {};
}

// Works on column 1 of the selected rows. RemoveBorder leaves the bold that Border set;
// RemoveShading takes the outline away too and paints the rows white, whatever colour they had
// before they were shaded.
void RunBlockCommand(FormatEditor& e, BlockCommand command) {
  const std::optional<RowSpan> rows = SelectedRows(e.spFormat);
  if (!rows) {
    e.ui.MsgBox(std::string(NoSelectionText(command)));
    return;
  }
  Sheet& g = e.spFormat;
  const Block block = RowsOfColumn1(*rows);
  switch (command) {
    case BlockCommand::AlignLeft: g.SetHAlign(block, HAlign::Left); break;
    case BlockCommand::AlignRight: g.SetHAlign(block, HAlign::Right); break;
    case BlockCommand::Center: g.SetHAlign(block, HAlign::Center); break;
    case BlockCommand::Border:
      g.SetOutline(block, BorderLine::Thin);
      g.SetBold(block, true);
      break;
    case BlockCommand::RemoveBorder: g.SetBorder(block, kBorderAll, BorderLine::None); break;
    case BlockCommand::Shade:
      g.SetOutline(block, BorderLine::Thin);
      g.SetBackColor(block, kShadeColour);
      break;
    case BlockCommand::RemoveShading:
      g.SetBorder(block, kBorderAll, BorderLine::None);
      g.SetBackColor(block, kRgbWhite);
      break;
  }
}

// The row numbers are positions at the time of marking, so this must run before rows are inserted
// or deleted, or the colours land on other rows. Emptying both lists makes a second call do
// nothing.
void RestorePageTopColours(Sheet& g, FormatEditorState& st) {
  for (size_t i = 0; i < st.pageTopRows.size(); ++i) {
    const int row = st.pageTopRows[i];
    // Rows may have gone since they were marked; a row that is no longer there has no colour.
    if (row >= 1 && row <= g.RowCount()) g.SetBackColor(Block::Cell(1, row), st.pageTopColours[i]);
  }
  st.pageTopRows.clear();
  st.pageTopColours.clear();
}

// Walks from page top to page top. With a limit of 3 and tops at rows 1, 41 and 81, the loop marks
// 41 and 81 and the message appears, even if there is no fourth page. With only two pages,
// nextPageTop gives a negative row after 41 and the function returns without a message.
void HilghtEachPageTop(FormatEditor& e) {
  Sheet& g = e.spFormat;
  RestorePageTopColours(g, e.state);
  if (g.RowCount() < 1) return;
  MarkPageTop(g, e.state, 1);
  const SheetPages pages = FormatReportPages(g);
  int row = 1;
  for (int i = 2; i <= e.maxFIPages; ++i) {
    const int next = pages.nextPageTop(row);
    if (next < 0) return;
    MarkPageTop(g, e.state, next);
    row = next;
  }
  if (e.state.PageTopCount() >= e.maxFIPages) e.ui.MsgBox(MaxPagesText(e.maxFIPages));
}

void InsertPageBreak(FormatEditor& e) {
  SetPageBreak(e, true, "Select a row before clicking the Insert Page Break button");
}

void DeletePageBreak(FormatEditor& e) {
  SetPageBreak(e, false, "Select a row before clicking the Delete Page Break button");
}

namespace {

// A font taller than the grid's own makes its rows as tall as the text, so nothing is cut on
// screen or on paper; rows whose text fits one line of the grid's font go back to its height.
// Picture rows keep theirs.
void FitRowsToFont(Sheet& g, RowSpan rows) {
  // Heights are compared in whole twips. With a line of 230.4, own is 230 and oneLine 231: a row
  // needing 231 still counts as one line and wants 0, which stands for the grid's own height,
  // while one needing 300 is set to 300. Rows already at the right height are left alone.
  const double line = g.Measure().LineHeight(g.SheetFont());
  const int own = static_cast<int>(std::lround(line));
  const int oneLine = static_cast<int>(std::ceil(line));
  for (int r = rows.first; r <= rows.last; ++r) {
    if (g.Picture(1, r)) continue;
    const int fit = g.MaxTextRowHeight(r);
    const int want = fit > oneLine ? fit : 0;
    if (g.RowHeight(r) != (want > 0 ? want : own)) g.SetRowHeight(r, want);
  }
}

}  // namespace

// The dialog opens with the first selected row's font, and its answer replaces the font across the
// block, so rows that differed become alike. Row heights are fitted last because they depend on
// the new font.
void ChangeFonts(FormatEditor& e) {
  const std::optional<RowSpan> rows = SelectedRows(e.spFormat);
  if (!rows) {
    e.ui.MsgBox("Select a row or block of rows before clicking on the Fonts button");
    return;
  }
  Sheet& g = e.spFormat;
  const CellStyle first = g.Style(1, rows->first);
  FontDialogRequest request;
  request.font = first.font;
  request.colour = first.foreColor;
  const std::optional<FontChoice> choice = e.ui.FontDialog(request);
  if (!choice) return;
  // The colour chosen is not applied: the rows keep theirs.
  const Block block = RowsOfColumn1(*rows);
  g.SetFontName(block, choice->font.name);
  g.SetFontSize(block, choice->font.size);
  g.SetBold(block, choice->font.bold);
  g.SetItalic(block, choice->font.italic);
  g.SetUnderline(block, choice->font.underline);
  g.SetStrikeout(block, choice->font.strikeout);
  FitRowsToFont(g, *rows);
  e.ui.Yield();
}

// Puts a picture into the first selected row. The file is read and measured before the grid is
// touched, so one that cannot be read or measured leaves the row as it was.
void AddPhoto(FormatEditor& e) {
  const std::optional<RowSpan> rows = SelectedRows(e.spFormat);
  if (!rows) {
    e.ui.MsgBox("Select a row before clicking the Photo button");
    return;
  }
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.filter = std::string(kPhotoFilter);
  request.filterIndex = 1;
  const std::optional<std::string> path = e.ui.FileDialog(request);
  e.ui.Yield();
  if (!path) return;
  Sheet& g = e.spFormat;
  try {
    SheetPicture picture;
    picture.bytes = ReadWholeFile(*path);
    const std::optional<PictureSize> size =
        e.pictures ? e.pictures->Measure(picture.bytes) : std::optional<PictureSize>();
    if (!size) throw RuntimeError(kErrInvalidPicture);
    picture.width = size->width;
    picture.height = size->height;
    const int row = rows->first;
    g.SetCurrentCell(1, row);
    g.SetPicture(Block::Cell(1, row), std::move(picture));
    g.SetRowHeight(row, kPhotoRowTwips);
    // The new row height can move the page tops, so the old marks are taken off.
    RestorePageTopColours(g, e.state);
  } catch (const RuntimeError& err) {
    ShowError(e.ui, kPhotoErrorLabel, err);
    e.ui.Yield();
  } catch (const std::bad_alloc&) {
    ShowError(e.ui, kPhotoErrorLabel, RuntimeError(kErrOutOfMemory));
    e.ui.Yield();
  }
}

// Adds one row at the first selected row's number. The marks go before the selection is checked,
// so they are cleared even when nothing is inserted.
void InsertRow(FormatEditor& e) {
  RestorePageTopColours(e.spFormat, e.state);
  const std::optional<RowSpan> rows = SelectedRows(e.spFormat);
  if (!rows) {
    e.ui.MsgBox("Select a row before clicking the Insert Row button");
    return;
  }
  e.spFormat.InsertRows(rows->first);
}

void DeleteRows(FormatEditor& e) {
  if (e.ui.MsgBox("Are you sure you wish to delete?", MsgButtons::YesNo, "Delete Rows?") == Answer::No) return;
  Sheet& g = e.spFormat;
  FormatEditorState& st = e.state;
  RestorePageTopColours(g, st);
  const int count = g.RowCount();
  // One flag per row, with index 0 unused because rows count from 1. Overlapping selections set
  // the same flag, so no row is saved or deleted twice.
  std::vector<char> marked(static_cast<size_t>(count) + 1, 0);
  bool any = false;
  for (const Block& b : g.Selections()) {
    int first = 1;
    int last = count;
    if (!b.WholeCols()) {
      first = std::max(1, std::min(b.r1, b.r2));
      last = std::min(count, std::max(b.r1, b.r2));
    }
    for (int r = first; r <= last; ++r) {
      marked[static_cast<size_t>(r)] = 1;
      any = true;
    }
  }
  if (!any) {
    e.ui.MsgBox("No rows were selected - no rows were deleted");
    return;
  }
  // Emptied only now, so a refused or empty delete keeps what could be restored before. Rows are
  // recorded by their numbers before the deletion, in rising order, which RestoreLastDelOrPaste
  // relies on; of each row only the text is kept.
  st.restoreRows.clear();
  st.restoreTexts.clear();
  for (int r = 1; r <= count; ++r) {
    if (!marked[static_cast<size_t>(r)]) continue;
    st.restoreRows.push_back(r);
    st.restoreTexts.push_back(RowText(g, r));
  }
  st.restoreEnabled = true;
  // From the last row up, a run of marked rows at a time.
  for (int r = count; r >= 1;) {
    if (!marked[static_cast<size_t>(r)]) {
      --r;
      continue;
    }
    int top = r;
    while (top > 1 && marked[static_cast<size_t>(top - 1)]) --top;
    // Working upwards keeps the numbers of the rows still to go valid. With rows 2, 3 and 5
    // marked, this deletes row 5, then two rows from row 2.
    g.DeleteRows(top, r - top + 1);
    r = top - 1;
  }
  st.restoreKind = "Delete";
  g.ClearSelection();
}

void CopyRows(FormatEditor& e) {
  const std::optional<RowSpan> rows = SelectedRows(e.spFormat);
  if (!rows) return;
  e.state.copyTexts.clear();
  for (int r = rows->first; r <= rows->last; ++r) e.state.copyTexts.push_back(RowText(e.spFormat, r));
  e.state.copied = true;
}

void PasteRows(FormatEditor& e) {
  const std::optional<RowSpan> rows = SelectedRows(e.spFormat);
  FormatEditorState& st = e.state;
  if (!rows || !st.copied) return;
  Sheet& g = e.spFormat;
  st.restoreRows.clear();
  st.restoreTexts.clear();
  st.restoreEnabled = true;
  // Lines that would fall below the last row are dropped; Restore covers the rows written.
  for (size_t k = 0; k < st.copyTexts.size(); ++k) {
    // The length of the copy decides how far the paste goes, not the selection's last row: four
    // lines pasted at row 9 of 10 write rows 9 and 10. The old text is saved before it is
    // overwritten.
    const int r = rows->first + static_cast<int>(k);
    if (r > g.RowCount()) break;
    st.restoreRows.push_back(r);
    st.restoreTexts.push_back(RowText(g, r));
    g.SetText(1, r, st.copyTexts[k]);
  }
  st.restoreKind = "Paste";
}

void RestoreLastDelOrPaste(FormatEditor& e) {
  Sheet& g = e.spFormat;
  FormatEditorState& st = e.state;
  RestorePageTopColours(g, st);
  if (st.restoreKind == "Delete") {
    for (size_t i = 0; i < st.restoreRows.size(); ++i) {
      // Inserting in rising order puts each row back at its old number: 2, then 3, then 5. If the
      // grid has become shorter since, the row goes directly after the last one.
      const int r = std::min(st.restoreRows[i], g.RowCount() + 1);
      g.InsertRows(r);
      if (!st.restoreTexts[i].empty()) g.SetText(1, r, st.restoreTexts[i]);
    }
  } else {
    for (size_t i = 0; i < st.restoreRows.size(); ++i) {
      const int r = st.restoreRows[i];
      if (r < 1 || r > g.RowCount()) continue;
      if (st.restoreTexts[i].empty()) {
        g.ClearCell(1, r);
      } else {
        g.SetText(1, r, st.restoreTexts[i]);
      }
    }
  }
  st.restoreEnabled = false;
}

void ActivateEditor(FormatEditor& e) {
  // Marks forgotten with their colours still on would be saved and printed: put the colours back.
  RestorePageTopColours(e.spFormat, e.state);
  e.state.restoreRows.clear();
  e.state.restoreTexts.clear();
  e.state.restoreEnabled = false;
}

SaveOutcome SaveReportWithFormatting(FormatEditor& e) {
  RestorePageTopColours(e.spFormat, e.state);
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.filter = std::string(kSaveFilter);
  request.filterIndex = 1;
  // A name typed without ".SS7" gets it, so that the open dialog's SS7 filter lists the file.
  const std::optional<std::string> chosen = AskSaveName(e.ui, request);
  if (!chosen) return SaveOutcome::Cancelled;
  const std::string& path = *chosen;
  int16_t err = 0;
  CheckForFile(path, err, e.ui);
  // Zero means the file was found, and file-not-found means the name is free; any other code stops
  // the save before anything is written.
  if (err == 0) {
    if (e.ui.MsgBox("File already exists.  Replace?", MsgButtons::YesNo, "Caution") == Answer::No)
      return SaveOutcome::Cancelled;
  } else if (err != kErrFileNotFound) {
    return SaveOutcome::Failed;
  }
  if (!WriteDocument(e, path)) return SaveOutcome::Failed;
  MarkDocumentSaved(e);
  return SaveOutcome::Saved;
}

namespace {

// The document without the page-top marks' colour.
Ss7Document UnmarkedDocument(const FormatEditor& e) {
  // Works on a document taken from the grid, so the marks stay on screen while it is compared.
  // Grid row 1 is doc.rows[0]; marks on rows past its end are skipped.
  Ss7Document doc = Ss7FromSheet(e.spFormat);
  const FormatEditorState& st = e.state;
  for (size_t i = 0; i < st.pageTopRows.size() && i < st.pageTopColours.size(); ++i) {
    const int row = st.pageTopRows[i];
    if (row >= 1 && static_cast<size_t>(row) <= doc.rows.size())
      doc.rows[static_cast<size_t>(row) - 1].back = st.pageTopColours[i];
  }
  return doc;
}

}  // namespace

void MarkDocumentSaved(FormatEditor& e) { e.state.lastSaved = UnmarkedDocument(e); }

bool DocumentChanged(const FormatEditor& e) { return !e.state.lastSaved || *e.state.lastSaved != UnmarkedDocument(e); }

bool CloseEditor(FormatEditor& e, const std::string& formattedReportPath) {
  if (!DocumentChanged(e)) return true;
  const Answer a = e.ui.MsgBox(std::string(kCloseQuestion), MsgButtons::YesNoCancel);
  if (a == Answer::Cancel) return false;
  if (a == Answer::No) return true;
  // With a path given, the document is written straight to it, with no dialog or replace question.
  // Otherwise the save dialog runs, and only Saved lets the window close.
  if (!formattedReportPath.empty()) {
    RestorePageTopColours(e.spFormat, e.state);
    return WriteDocument(e, formattedReportPath);
  }
  return SaveReportWithFormatting(e) == SaveOutcome::Saved;
}

}  // namespace tavri
