// The commit of the last edit before a command: the edit of the control with the focus is
// committed as that control would commit it on losing the focus, and AbortFlag tells the command
// whether it may go on.
//
// It decides from the tab tabdata shows and the kind and name of the control with the focus, and
// keeps nothing between calls. A run-time failure inside is trapped and shown; the command then
// goes on (AbortFlag keeps what it had at the failure).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "grids/edit_cycle.h"
#include "mainwindow/header_fields.h"

namespace tavri {

enum class ControlKind { Grid, ComboBox, TextBox, Other };

// The control with the focus; for a grid, its name is the grid's ("spfacil1").
struct ActiveControl {
  ControlKind kind = ControlKind::Other;
  std::string name;
};

// What CheckLast asks of the window beyond the edit cycle's: the fields' entries, and the window
// taking a field's outcome (its text or choice, the tab and the focus a validator asks for).
class CheckLastWindow : public EditCycleWindow, public FieldValues {
 public:
  virtual void ApplyField(std::string_view control, const FieldOutcome& outcome) = 0;
};

// The fields whose commit CheckLast runs on the Header Info tab (lists, then text boxes) and on
// the Project Info tab, in the order they are tested. On Project Info, txtMktYear runs the
// market-year step and the default-path boxes and their Set File Path buttons the default-path step.
inline constexpr std::array<std::string_view, 6> kHeaderInfoLists{"cmbLatL", "CmbFldMo", "cmbDist",
                                                                  "cmbSizM", "cmbSizK",  "cmbTimePeriod"};
inline constexpr std::array<std::string_view, 21> kHeaderInfoTexts{
    "txtFldYr",  "txtHiImg",   "txtRgnPCE", "txtRgnHHS", "txtRgnHHI",    "txtInflation", "txtLowImg",
    "txtMaxBar", "txtMaxCor",  "txtMaxCOV", "txtMaxFac", "txtMaxIOV",    "txtMaxROV",    "txtMaxSec",
    "txtMaxSis", "txtMaxSite", "txtRadius", "txtScale",  "txtTolerance", "txtMaxDist",   "txtMaxFIPages"};
inline constexpr std::array<std::string_view, 19> kProjectInfoFields{
    "txtLowDraw",       "txtMScut",         "txtCensus",        "txtMktYear",       "txtIPAwt_1",
    "txtIPAwt_2",       "txtIPAwt_3",       "txtIPAwt_4",       "txtIPAwt_5",       "CmbMktMonth",
    "txtDefaultPath_0", "txtDefaultPath_1", "cmdSetFilePath_0", "cmdSetFilePath_1", "cmbPop2",
    "cmbPop3",          "cmbFacilRat",      "cmbInclAddr",      "txtPrcAdj"};

inline constexpr std::string_view kCheckLastErrorTitle = " Error in Sub CheckLast";

// The commit itself; `window` must be the one in `cx`.
void CheckLast(EditCycleContext& cx, CheckLastWindow& window, const ActiveControl& actCntl);

// The default-path step alone: both path boxes by the path boxes' own rule (trimmed at most 66
// characters, every letter one the field holds), else the message and AbortFlag with nothing
// stored; then box 0 into DefaultDataFolder (the system settings) and box 1 into the model's
// DefaultMapFolder, each without the blanks around it, padded to 66.
void DefaultPathStep(Session& s, Ui& ui, const FieldValues& values);

}  // namespace tavri
