/*
 * Brings menus, labels, colours and session flags in line with Balance or Tactics, and turns a
 * Balance model into a Tactics one. SetBalanceMode and SetTacticsMode are the two set-ups that
 * model loading picks between; both go through ShowModeButton and ApplyModeItems with opposite
 * flags. ModeButtonClick settles and offers to save a loaded Balance model, forgets what was shown
 * of it, runs the Tactics set-up and then gives the header and the path their Tactics values.
 */
#include "mainwindow/model_mode.h"

#include <string>

#include "base/sheet.h"
#include "base/ui.h"
#include "grids/facility_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "mainwindow/captions.h"
#include "mainwindow/header_fields.h"
#include "mainwindow/model_reset.h"
#include "mainwindow/save_model.h"
#include "session/main_window_port.h"
#include "session/session.h"

namespace tavri {

namespace {

struct ModeItems {
  bool balance;
  void Enable(MainWindowPort& port, std::initializer_list<std::string_view> items, bool on) const {
    for (std::string_view item : items) port.SetEnabled(kMainWindow, item, on);
  }
  void Show(MainWindowPort& port, std::initializer_list<std::string_view> items, bool on) const {
    for (std::string_view item : items) port.SetVisible(kMainWindow, item, on);
  }
};

// What both set-ups write the same way, each for its own mode.
void ApplyModeItems(ModelCommandContext& c, bool balance) {
  MainWindowPort& port = c.port;
  const ModeItems m{balance};
  port.SetEnabled(kMainWindow, "mnuReport", true);
  port.SetEnabled(kMainWindow, "mnuFCreateSub", true);
  m.Enable(port, {"mnuCalcFloat", "mnuCalcImage", "mnuCalcPop", "mnuCalcPCE", "mnuCalcUpdSecRadius", "mnuCalcAdjFlt"},
           balance);
  m.Enable(port, {"mnuCalcCloseFac", "mnuCalcOpenFac", "mnuCalcReleaseFloat", "mnuCalcRelTarFlt", "mnuEGCloseOpen"},
           !balance);
  port.SetEnabled(kMainWindow, "mnuEGRenumber", balance);
  // Set one way only: Balance enables these items, and Tactics leaves them in the state they had.
  // The five labels shown for Balance further down work the same way.
  if (balance) m.Enable(port, {"mnuEGDelx", "mnuEGDeleteRow"}, true);
  for (std::string_view item : kBalanceOnlyReports) port.SetVisible(kMainWindow, item, balance);
  for (std::string_view item : kTacticsOnlyReports) port.SetVisible(kMainWindow, item, !balance);
  m.Show(port, {"lbltot_19", "lbltot_28", "lbltot_20"}, balance);
  if (balance) m.Show(port, {"lbltot_21", "lbltot_22", "lblPercentFlt", "lblVolPSq_1", "lblVolPSq_0"}, true);
  m.Show(port, {"lblhead_41", "lblhead_42", "CmbMktMonth", "txtMktYear"}, !balance);
}

// ModeButtonClick tests TacticsButton to refuse the way back to Balance, so the flag has to change
// together with the button's text and colours.
void ShowModeButton(ModelCommandContext& c, bool balance) {
  c.s.fileMenu.TacticsButton = !balance;
  c.view.SetModeColours(balance ? kBalanceButtonColour : kTacticsButtonColour,
                        balance ? kBalanceTabColour : kTacticsTabColour);
  c.port.SetText(kMainWindow, "cmdMode", balance ? "Balance" : "Tactics");
}

}  // namespace

void SetBalanceMode(ModelCommandContext& c) {
  c.s.run.ModelKind = "Balance";
  c.s.fileMenu.ReNumVisible = true;
  c.port.SetVisible("FrmDP", "cmdReNum", true);
  ShowModeButton(c, true);
  ApplyModeItems(c, true);
  // A Tactics model shown before unlocked the image column: every way a Balance model comes in
  // locks it again, as a fresh program has it.
  LockImageColumn(c.s, c.grids.spfacil1);
  c.s.model.Header.MonthsToMarket = 0;
  c.s.calc.CurPopCalculated = true;
}

// Leaves saving disabled; LoadModelFile enables it again after this set-up. LoadModelFile also
// runs this with GridEventsOn false, so MarketCalculated keeps the value it had after the read.
void SetTacticsMode(ModelCommandContext& c) {
  ShowModeButton(c, false);
  c.s.run.ModelKind = "Tactics";
  c.s.fileMenu.ReNumVisible = false;
  c.port.SetVisible("FrmDP", "cmdReNum", false);
  EnableSaveModel(c, false);
  // Volumes a Tactics file brings stay current while the program fills the grids itself.
  if (c.s.run.GridEventsOn) c.s.calc.MarketCalculated = false;
  ApplyModeItems(c, false);
  LockImageColumn(c.s, c.grids.spfacil1);
}

void StampModelHeader(ModelCommandContext& c, std::string_view tag) {
  ModelHeader& h = c.s.model.Header;
  h.Tag.set(tag);
  // Written before the label is set, so the label shows the program's version and not the one the
  // header held before.
  h.FormatVersion = ProgramVersion;
  h.Release = ProgramRelease;
  c.port.SetText(kMainWindow, "lblhead_33", std::to_string(h.FormatVersion));
}

bool ModeButtonClick(ModelCommandContext& c) {
  Session& s = c.s;
  if (s.fileMenu.TacticsButton) {
    c.ui.MsgBox("You cannot change the mode from Tactics to Balance");
    return false;
  }
  if (s.run.ModelLoaded) {
    // Runs before the save offer, so this step and the settling of windows have already happened
    // when Cancel ends the command. The mode itself is still Balance then.
    CopyBaseValues(s.model);
    SettleOpenWindows(c);
    if (!OfferToSave(c, "Do you wish to save the balance model first?")) return false;
  }
  // The windows drew and chose in Balance; what they show from now on is of the Tactics model.
  ForgetModeOfModel(s, c.grids, c.port);
  SetTacticsMode(c);
  EnableSaveModel(c, false);
  StampModelHeader(c, kTacticsTag);
  // A base path of "north" gives "north.p1". No file is written here, which is why the label says
  // the model is not saved.
  s.run.ModelPath = s.run.ModelBasePath + ".p1";
  c.port.SetText(kMainWindow, "lblhead_37", " Tactics model not saved");
  ShowFormCaptions(s, c.port);
  // Emptied before ShowMarketDate, so the fields do not show an earlier date when the user is
  // asked to fill them in.
  s.run.MarketDate = MonthOfYear{};
  ShowMarketDate(s, c.port);
  c.view.ShowTab(kTabProjectInfo);
  c.ui.MsgBox(" Please fill in market month and year");
  c.view.FocusControl("CmbMktMonth");
  return true;
}

}  // namespace tavri
