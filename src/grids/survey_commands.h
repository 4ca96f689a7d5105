// The commands of the customer-survey tab: choosing the survey the grid shows, adding one through
// FrmNewCorr, deleting the shown one, and computing or rescaling its average purchases (dot
// values) from the surveyed facility's volume.
//
// Choosing an item of cmbFac by program raises no event in the window, so the commands that
// choose one run the choice themselves, as the list's own choice event would.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "base/entry_rule.h"
#include "grids/survey_site_tabs.h"

namespace tavri {

inline constexpr int16_t kMaxSurveySectors = 500;

inline constexpr std::string_view kSurveyMaxIsZero =
    "You may not add a customer survey when the maximum is 0 - Change this on the Header Info tab.";
inline constexpr std::string_view kSurveyAtMaximum =
    "You may not add a customer survey when the number of customer surveys is already at the maximum - "
    "Change this on the Header Info tab.";
inline constexpr std::string_view kNoSurveyToDelete = "There are no customer surveys to delete.";
inline constexpr std::string_view kDeleteSurveyQuestion =
    "Are you sure you want to delete the current customer survey?";
inline constexpr std::string_view kNoSurveyToCompute =
    "You must have a facility and customer counts by sector to compute dot value.";
inline constexpr std::string_view kInvalidFacId = " Please enter a valid id";
inline constexpr std::string_view kInvalidNumSec =
    " Please enter the number of sectors with customer survey info (1-150)";
inline constexpr std::string_view kMustProvideFacAndSectors =
    " You must provide a valid facility ID and number of sectors before pressing OK.";
inline constexpr std::string_view kVolumeNotNumeric = " Volume must be numeric.";

// What FrmNewCorr's two boxes take as typed: nothing yet, or any number; OK then judges the
// facility and the count.
inline constexpr EntryRule kNewCorrFacIdRule{.name = "Facility ID",
                                             .min = -std::numeric_limits<double>::infinity(),
                                             .max = std::numeric_limits<double>::infinity(),
                                             .mayBeEmpty = true,
                                             .words = kInvalidFacId};
inline constexpr EntryRule kNewCorrNumSecRule{.name = "Number of Sectors",
                                              .min = -std::numeric_limits<double>::infinity(),
                                              .max = std::numeric_limits<double>::infinity(),
                                              .mayBeEmpty = true,
                                              .words = kInvalidNumSec};

// mnuRptCorr and frmFIBal's "Add B8", "Insert B8" and "B8 -  Correlation Report", kept in the
// session for windows made later.
void EnableCorrReport(Session& s, MainWindowPort& port, bool on);
// The same four after a model was read: enabled when it has a survey.
void ShowCorrReportForModel(Session& s, MainWindowPort& port);

// cmbFac receives the focus: with an item chosen, the grid is stored when edited and GridChanged
// cleared.
void CmbFacGotFocus(SurveySiteContext& c);
// An item of cmbFac chosen at `position` (from 0; -1 none): that survey shown, unless grid events
// are off.
void CmbFacChosen(SurveySiteContext& c, int position);

// "Add new survey": the refusals (maximum 0, maximum reached) show their message and tab 0.
AddCommand CmdNewCorr(SurveySiteContext& c);
// "Delete current survey", after the Yes/No question; later surveys move down one.
void CmdDelCorr(SurveySiteContext& c);
// "Calculate avg  purchase/customer (dot value)": total purchases / customer count and then the
// rescale when column 4 had totals, else (draw % / 100 x volume - volume not included) / the
// survey's customers in every row.
void CmdCalcDotValue(SurveySiteContext& c);
// "Adjust avg purchase/ customer (dot value)": AdjustDotValue of the chosen survey at the
// facility's own draw.
void CmdAdjustDotValue(SurveySiteContext& c);

// FrmNewCorr's public variables and boxes, as the dialog hands them over and takes them back.
struct NewCorrFields {
  float facid = 0;
  int16_t numSec = 0;
  std::string txtFacID;
  std::string txtNumSec;
  std::string txtNonCorrAmt = "0";
  // The box a refusal of OK emptied, which takes the focus back; empty when none did.
  std::string refused;
};

// Every activation starts the dialog afresh.
void NewCorrActivate(NewCorrFields& f);
// The boxes' checks on losing the focus.
// False when the box's text was refused (its message shown).
bool TxtFacIDLostFocus(NewCorrFields& f, Ui& ui);
bool TxtNumSecLostFocus(NewCorrFields& f, Ui& ui);
// Cancel: the fields emptied and the main window in front; the dialog hides itself.
void NewCorrCancel(SurveySiteContext& c, NewCorrFields& f);
// OK: the checks, each refusal with its message and its box emptied; then survey n + 1 with
// numSec zero rows, listed, chosen and shown, with the main window in front and the grid's
// focus at row 1, column 1. True when the survey was added.
bool NewCorrOK(SurveySiteContext& c, NewCorrFields& f);

}  // namespace tavri
