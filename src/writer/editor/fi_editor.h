// The report writer's two FI editors, Balance (frmFIBal) and Tactics (frmFITac): the one-column
// grid of FI rows and what the window shows beside it, with the commands that change them.
//
// Design note: the windows stay thin. Each holds an FIEditor and, after every command, shows
// its label, its Save item and whether it is shown; every rule of the rows and the file is here,
// so the tests run without a window. The editors live as long as the main window that loads
// them, and keep their rows while hidden.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/sheet.h"
#include "writer/writer_state.h"

namespace tavri {

struct Session;
class Ui;
class RuntimeError;

enum class FIKind { Balance, Tactics };

// Characters a row of each window holds: typing stops there.
inline constexpr int kBalFIRowChars = 90;
inline constexpr int kTacFIRowChars = 200;
inline constexpr std::string_view kFINotSaved = "FI not saved";

struct FIEditor {
  FIEditor(FIKind kind, ReportWriterState& state);
  FIEditor(const FIEditor&) = delete;
  FIEditor& operator=(const FIEditor&) = delete;

  FIKind kind;
  ReportWriterState& writer;  // shared by both windows
  Sheet spFI;
  std::string lblFIFile{kFINotSaved};  // the label above the grid
  bool saveEnabled = false;            // mnuSave, "Save FI &File    "
  bool shown = false;
  std::string saveAsFolder;  // where the Tactics window's Save As dialog was last left

  bool IsBalance() const { return kind == FIKind::Balance; }
  int RowChars() const { return IsBalance() ? kBalFIRowChars : kTacFIRowChars; }
  std::string_view WindowName() const { return IsBalance() ? "frmFIBal" : "frmFITac"; }
};

// Both windows; the one a command uses follows the model's mode.
// Both share the report writer's state, which is the session's (Session::writer).
struct FIWindows {
  explicit FIWindows(ReportWriterState& state) : writer(state) {}
  FIWindows(const FIWindows&) = delete;
  FIWindows& operator=(const FIWindows&) = delete;

  ReportWriterState& writer;
  FIEditor bal{FIKind::Balance, writer};
  FIEditor tac{FIKind::Tactics, writer};
  // "Balance" gives the Balance window, any other mode the Tactics window.
  FIEditor& ForModel(const std::string& modelKind) { return modelKind == "Balance" ? bal : tac; }
};

// One column of text cells holding at most the window's row limit, that many characters wide.
void SetUpFIGrid(FIEditor& ed);

// Row placement of the add and insert commands, after the caller grew the grid by one row:
// "A" makes the last row current; anything else makes the active row current and moves it and
// the rows below it down one, into the row the caller added.
void PrepFIRow(Sheet& spFI, std::string_view aOrI);
// A new row with this text: the grid grown, the row placed, written, made the active cell and
// opened for typing.
void PlaceFIRow(FIEditor& ed, std::string_view aOrI, std::string_view text);
// The two halves of PlaceFIRow, for a command that asks one more question once the row is placed:
// the grid grown and the row placed (its number; 0 when the grid cannot grow), then its text.
int GrowFIRow(FIEditor& ed, std::string_view aOrI);
void WriteNewFIRow(FIEditor& ed, int row, std::string_view text);
// The same, for a row built from answers: one longer than the window's rows hold is refused whole
// with "The resulting record is longer than the current <limit> character maximum." (OK), and one
// the FI file could not hold whole with FIRowRefusal's words. False then.
bool PlaceCheckedFIRow(Ui& ui, FIEditor& ed, std::string_view aOrI, std::string_view text);
// Edit > Paste and Ctrl+V: the clipboard's lines pasted from the active cell down, all or none. A
// line the FI file could not hold whole is refused first, naming its row ("Row 3: The letter
// "ő" cannot be kept: FI files hold only Windows-1252 letters."); the grid keeps the focus.
void PasteFIRows(Ui& ui, FIEditor& ed, std::string_view clipboard);
// Add Comment ("A") and Insert Comment ("I"): a row holding "$".
void AddFIComment(FIEditor& ed, std::string_view aOrI);
// Delete: every row of the selected block, from its last row up; with no block, the active
// cell's row; with no active cell, nothing.
void DeleteFIRows(FIEditor& ed);
// Ends the typing in the grid, keeping what was typed, before a command reads the rows.
void CommitFICell(FIEditor& ed);

// Start New FI File's window: emptied without a question, no file named, shown.
void StartNewFI(FIEditor& ed);
// Retrieve FI File's dialog: the chosen file, or nothing on Cancel.
std::optional<std::string> AskFIFileToRetrieve(const Session& s, Ui& ui);
// Retrieve FI File's window filled from the file. A file that cannot be read shows the run-time
// error naming it and changes nothing; false then.
bool RetrieveFI(Ui& ui, FIEditor& ed, const std::string& path);

// Save FI File (mnuSave): Balance asks first; Tactics writes at once.
void SaveFI(Ui& ui, FIEditor& ed);
// Save FI File As (mnusaveas).
void SaveFIAs(Session& s, Ui& ui, FIEditor& ed);
// E&XIT: hidden, rows kept.
void ExitFI(FIEditor& ed);

// The open and save dialog of FI files, and the report writer's initial folder: the default
// data folder trimmed, or nothing when it is blank.
inline constexpr std::string_view kFIFilter = "All Files (*.*)|*.*| FI files (*.FI)|*.FI";
std::string WriterFolder(const Session& s);
// The run-time error of an FI file that could not be read or written, naming it.
std::string FIFileError(const std::string& path, const RuntimeError& e);

inline constexpr std::string_view kSaveFIQuestion = "Are you sure you wish to save the current model in ";
inline constexpr std::string_view kSaveFIQuestionEnd = "?  This will replace the existing file.";
inline constexpr std::string_view kSaveFITitle = "Save FI";
inline constexpr std::string_view kSameFileQuestion = "File already exits.  Replace?";
inline constexpr std::string_view kSameFileTitle = "Save As Error";
inline constexpr std::string_view kReplaceQuestion = "Do you want to replace the existing file?";

}  // namespace tavri
