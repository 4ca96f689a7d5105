// The lifestyle weights editor (frmLifeStyle) without its window: the grid of one facility's
// segment weights, Apply to the chosen facilities, the group commands, the clipboard and the
// weights file.
//
// Design note: the editor changes only its own grid until Apply, which writes the grid into every
// facility of the SelectionList and then refreshes every row of the facility grid, so that a weight
// of 0 anywhere in the model (read from a file, or an emptied cell) becomes the neutral 100.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/sheet.h"
#include "model/field_bounds.h"

namespace tavri {

struct Session;
struct LifestyleState;
class Ui;

inline constexpr int kLowestWeight = static_cast<int>(kLifestyleWeightBounds.min);
inline constexpr int kHighestWeight = static_cast<int>(kLifestyleWeightBounds.max);

inline constexpr const char* kLifestyleEditorLabel = "Lifestyle weights for ";
inline constexpr const char* kLifestyleEditorTitle = "Lifestyle Weights";
inline constexpr const char* kLifestyleApplyCaption = "&Apply changes and exit";
inline constexpr const char* kLifestyleCancelCaption = "Ca&ncel";
inline constexpr const char* kNotLifestyleGrid = "Select a target in the lifestyle multipliers grid.";
inline constexpr const char* kSelectCellsToCopy = "Select the cells to be copied";
inline constexpr const char* kWeightsFileFilter = "Text Files (*.txt)|*.txt| All files (*.*)|*.*";
inline constexpr const char* kWeightsFileExists = "File already exists.  Replace?";
inline constexpr const char* kWeightsWritten = "Lifestyle multipliers written to ";
inline constexpr const char* kReadWeightsLabel = " **Error in sub ReadWeights";
inline constexpr const char* kWriteWeightsLabel = " **Error in sub WriteWeights";

// The menu bar of the editor, in order: object names and captions.
struct EditorMenuItem {
  const char* name;
  const char* caption;
};
// Each caption has its access key ("&"); Group Add takes "d", as "A" is Apply's.
inline constexpr EditorMenuItem kLifestyleEditorMenu[] = {
    {"mnuCopy", "&Copy"},
    {"mnuPaste", "&Paste"},
    {"mnuSet", "Group &Set"},
    {"mnuAdd", "Group A&dd"},
    {"mnuMult", "Group &Multiply"},
    {"mnuReadWeights", "&Read Weights from File"},
    {"mnuWriteWeights", "&Write Weights to File"},
};

// The editor's window title: "Lifestyle Weights - " and the facilities it was opened for, as the
// heading names them ("Lifestyle Weights - FG1"); the bare name without a heading.
inline std::string LifestyleEditorTitle(std::string_view heading) {
  std::string title = kLifestyleEditorTitle;
  if (heading.find_first_not_of(' ') != std::string_view::npos) title.append(" - ").append(heading);
  return title;
}

// Each showing: the grid sized and headed for the scheme, whole-number cells taking 1 to 300,
// the weights of the SelectionList's first facility, cell (1, 1) active; the pulls marked stale.
void ActivateLifestyleEditor(Session& s, Sheet& spLife);

// A typed weight the grid refuses (letters, a fraction, a number outside 1 to 300), in words that
// name the entry, the segment and the range: "\"301\": Lifestyle weight A1 is out of range (1 to 300)".
std::string LifestyleEntryRefusal(const Sheet& spLife, int c, int r, std::string_view entry);

// The editor grid's edit cycle: a refused entry is said and put back, so the cell keeps its weight,
// the active cell and the focus, and no editor stays open holding the refused text.
class LifestyleGridEvents : public SheetEvents {
 public:
  LifestyleGridEvents(Sheet& spLife, Ui& ui) : spLife_(spLife), ui_(ui) {}
  void EntryRefused(int c, int r, std::string_view text) override;

 private:
  Sheet& spLife_;
  Ui& ui_;
};

// The open edit of the grid ended as Enter ends it, before a button acts on the grid: false when
// the entry was refused (said, and put back).
bool CommitLifestyleEdit(Sheet& spLife);

// A cell as Apply and Write take it: its number rounded half to even into 16 bits; empty 0.
int16_t LifestyleCellWeight(const Sheet& spLife, int c, int r);

// Apply: the grid into every chosen facility, then every facility grid row refreshed with any 0
// weight of the model made 100; the pulls marked stale.
void ApplyLifestyleEditor(Session& s, const Sheet& spLife, Sheet& spfacil1);

enum class LifestyleGroupOp { Set, Add, Multiply };

// Group Set, Group Add and Group Multiply. active is the grid that has the focus, null when the
// focus is on no grid. The selected blocks are visited in order, row by row, and every result is
// checked by the weight's rule before any is written: the first that is no whole number from 1
// to 300 stops the command with its message and the grid stays as it was.
void LifestyleGroupCommand(Sheet* active, Sheet& spLife, Ui& ui, LifestyleGroupOp op);

// Copy: the clipboard text of the active grid's selection (or active cell); without a grid the
// message is shown and nothing comes back.
std::optional<std::string> LifestyleCopy(const Sheet* active, Ui& ui);
// Paste at the active grid's active cell, all or nothing: each weight is checked by the weight's
// rule as it is typed (a whole number 1-300), and a refused block is said in the input grids'
// words, with how many cells it cannot take and the first; an open entry is ended first as Enter
// ends it. No grid: nothing.
void LifestylePaste(Sheet* active, std::string_view clipboard, Ui& ui);

// The weights file's text: one whole number a line, CR LF, segment order.
std::string LifestyleWeightsText(const Sheet& spLife, const LifestyleState& ls);
// Read Weights from File: the whole file or nothing; a bad file shows the run-time error form.
void ReadWeightsCommand(Session& s, Sheet& spLife, Ui& ui);
// Write Weights to File: the grid as it stands, saved through a temporary file.
void WriteWeightsCommand(Session& s, const Sheet& spLife, Ui& ui);

}  // namespace tavri
