// The Format Report editor's commands: what the buttons, the File menu and the closing of
// frmFormatReport do to the document (the grid spFormat) and to the editor's own state.
//
// Design note: the page-top marks colour rows PageTopColour RGB(1, 200, 200) and remember each
// row's colour before; every command that hands the grid on (save, print, preview) or changes its
// rows puts those colours back first (RestorePageTopColours), so no mark is ever saved or printed.
// Activation puts them back too before it forgets them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet.h"
#include "output/ss7_file.h"

namespace tavri {

class PictureDecoder;
class Ui;

inline constexpr Rgb kPageTopColour{1, 200, 200};
inline constexpr Rgb kShadeColour{240, 240, 240};
inline constexpr int kPhotoRowTwips = 1925;

// The editor's own state, one set per window. Rows are the grid's row numbers; any count the
// grid holds.
struct FormatEditorState {
  // The rows marked as page tops, each with its colour before the mark.
  std::vector<int> pageTopRows;
  std::vector<Rgb> pageTopColours;
  // What Restore Last Del or Paste puts back: "Delete" or "Paste", the rows and their texts.
  std::string restoreKind;
  std::vector<int> restoreRows;
  std::vector<std::string> restoreTexts;
  bool restoreEnabled = false;
  // The lines the Copy button took.
  std::vector<std::string> copyTexts;
  bool copied = false;
  // The document as it was last loaded or saved; closing asks only when it has changed since.
  std::optional<Ss7Document> lastSaved;

  int PageTopCount() const { return static_cast<int>(pageTopRows.size()); }
};

// What a command works with. maxFIPages is the model's page limit as it stands now.
struct FormatEditor {
  Sheet& spFormat;
  Ui& ui;
  FormatEditorState& state;
  int maxFIPages = 200;
  const PictureDecoder* pictures = nullptr;  // for Add Photo
};

// The first and last row of the selected block (the last one made); a block of whole columns
// covers every row. Nothing when no block is selected or the grid has no rows.
struct RowSpan {
  int first = 0;
  int last = 0;
};
std::optional<RowSpan> SelectedRows(const Sheet& spFormat);

// The buttons that work on the selected rows, with their messages when nothing is selected.
enum class BlockCommand {
  AlignLeft,      // cmdAlignLeft
  AlignRight,     // CmdAlignRight
  Center,         // cmdCenter
  Border,         // cmdBorder
  RemoveBorder,   // cmdUndoBorder
  Shade,          // cmdShadeArea
  RemoveShading,  // cmdUndoShade
};
std::string_view NoSelectionText(BlockCommand command);
void RunBlockCommand(FormatEditor& e, BlockCommand command);

// The page-top marks cleared: each marked row gets its old colour back.
void RestorePageTopColours(Sheet& spFormat, FormatEditorState& state);
// Marks the first row of every printed page, up to the model's page limit, with its message
// when the limit is reached.
void HilghtEachPageTop(FormatEditor& e);
void InsertPageBreak(FormatEditor& e);
void DeletePageBreak(FormatEditor& e);

void ChangeFonts(FormatEditor& e);
void AddPhoto(FormatEditor& e);

void InsertRow(FormatEditor& e);
void DeleteRows(FormatEditor& e);
void CopyRows(FormatEditor& e);
void PasteRows(FormatEditor& e);
void RestoreLastDelOrPaste(FormatEditor& e);

// The window became active after another window of the program: the marks are cleared (their
// colours put back), Restore forgets what it held.
void ActivateEditor(FormatEditor& e);

enum class SaveOutcome { Saved, Cancelled, Failed };
// Save Report with Formatting: the marks cleared, the save dialog, the replace question, the
// whole document written.
SaveOutcome SaveReportWithFormatting(FormatEditor& e);
// The document as it stands is the one last loaded or saved.
void MarkDocumentSaved(FormatEditor& e);
// True when the document differs from the one last loaded or saved, the page-top marks aside
// (they are never saved); a document never marked so counts as changed.
bool DocumentChanged(const FormatEditor& e);
// The closing question, asked only when the document changed since it was loaded or saved; true
// when the window may close. A save that was cancelled or failed
// keeps it open, so the formatting asked to be saved is not lost.
bool CloseEditor(FormatEditor& e, const std::string& formattedReportPath);

inline constexpr std::string_view kCloseQuestion =
    "Do you want to save the the report changes before exiting Format Report?";

}  // namespace tavri
