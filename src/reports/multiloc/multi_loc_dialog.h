// The multi-location parameter dialog's rules: its chain lists, the checks of OK in their order
// with the field each failure focuses, Cancel, and the weights read from a lifestyle weights file.
// The window (frmMultiLoc) gathers what was typed into MultiLocState::fields and calls these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavri {

struct Session;
struct MultiLocState;
class Ui;
class ModelReplacedList;

inline constexpr std::string_view kMultiLocCaption = "Parameters for Multiple Location Facility Volume Report";
inline constexpr std::string_view kWeightsDialogTitle = "Select the file with the Lifestyle Weights";
inline constexpr std::string_view kWeightsDialogFilter = "Text Files (*.txt)|*.txt| All files (*.*)|*.*";
inline constexpr std::string_view kWeightsErrorLabel = " frmMultiLoc ReadWeights error";

// The dialog's fields as a first load or a replacing model leaves them.
void ResetMultiLocFields(MultiLocState& ml);
// Registers that reset for when a model is opened, created or imported.
void AddMultiLocResetter(ModelReplacedList& list, MultiLocState& ml);

// The dialog being shown: false when the model has no facilities (the search is then cancelled).
// Otherwise the chain lists are built afresh from the open facilities, both chain choices reset
// and both addend fields emptied.
bool ActivateMultiLoc(const Session& s, MultiLocState& ml);
// The two lists' entries, entry 0 first.
std::vector<std::string> CurveChainEntries(const Session& s, const MultiLocState& ml);
std::vector<std::string> ImageChainEntries(const Session& s, const MultiLocState& ml);

// A chain list losing the focus: the entry it shows becomes the chain choice; none keeps the choice.
void CurveChainLeft(MultiLocState& ml);
void ImageChainLeft(MultiLocState& ml);

// The entry a chain list's text names: an entry as the list shows it or a chain by its name, trimmed,
// the same letters first, then in any letter case (the search compares chains so); an emptied curve
// list names none (-1, no chain), an emptied image list its empty entry 0. Nothing when the text
// names no chain of the open facilities: the list refuses it with `ChainRefusal`.
std::optional<int> TypedChainEntry(const Session& s, const MultiLocState& ml, bool curveList, std::string_view text);
std::string ChainRefusal(std::string_view text);
// A chain list read on leaving it and on OK alike: the entry named becomes the list's entry and its
// chain choice; an emptied curve list chooses no chain.
void ChainListTaken(MultiLocState& ml, bool curveList, int entry);

// The outcome of OK: close the dialog, or stay open with the focus in the field named (empty: no
// focus change).
struct MultiLocOkResult {
  bool close = false;
  std::string focus;
};
MultiLocOkResult MultiLocOk(Session& s, MultiLocState& ml, Ui& ui);
void MultiLocCancel(MultiLocState& ml);

// The weights of the test facility from a file the user chooses: they change only after a whole
// good read; a failure shows the dialog's error form.
void ReadWeights(const Session& s, MultiLocState& ml, Ui& ui);

}  // namespace tavri
