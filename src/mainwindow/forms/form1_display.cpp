// The Display menu's commands.
#include <QAction>
#include <QPointer>
#include <QPushButton>

#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "maps/forms/sector_dialog_windows.h"
#include "maps/forms/street_layer_dialogs.h"
#include "maps/display_openings.h"
#include "maps/map_state.h"
#include "maps/path_display.h"
#include "maps/street_display.h"
#include "mainwindow/forms/form1.h"
#include "maps/crossover_window.h"
#include "reports/lifestyle/forms/frm_radius_ls_wt_range.h"
#include "reports/forms/frm_what_if.h"
#include "mainwindow/forms/frm_dco.h"
#include "mainwindow/forms/frm_dg.h"
#include "mainwindow/forms/frm_dms.h"
#include "mainwindow/forms/frm_do.h"
#include "mainwindow/forms/frm_dp.h"
#include "mainwindow/forms/twips.h"
#include "session/session.h"
#include "ui/menu_action.h"
#include "ui/own_child.h"

namespace tavri {

// Opens the path, market share, group, override and crossover displays from their menu items, and
// has the windows drop what they hold when the model is cleared or the mode switched. Path and
// market share run PrepareDisplay themselves; the others hand an OpeningPort to a command, which
// calls back for the steps that need a window. Choices travel in the map flags shared through the
// session, so path and market share set them before their window is shown. Their map variants also
// check the coordinates first and have the street layers chosen.
MapState& Form1::Maps() { return session_.maps; }

void Form1::ConnectDisplayCommands() {
  ConnectMenuItem(*this, "mnuDisplayPath", [this] { DisplayPath(); });
  ConnectMenuItem(*this, "mnuDisplayPathwMap", [this] { DisplayPathWithMap(); });
  RegisterStreetLayerResets(session_.modelReplaced, session_.maps);
  ConnectGlobeCommand();
  auto* dp = static_cast<FrmDP*>(Window("FrmDP"));
  FrmDP::MainLinks links;
  links.grids = &Grids();
  links.spbarr = &Grids().spbarr;
  links.tabs = this;
  links.focusBarGrid = [this] {
    if (auto* grid = OwnControl(*this, "spbarr")) grid->setFocus(Qt::OtherFocusReason);
  };
  links.sectorDialogs = &SectorDialogs().For(*dp);
  links.showLayerDialog = [this] { StreetDialogs().ShowLayerDialog(session_.run.MultiMarket); };
  dp->SetMainLinks(std::move(links));
  // What the windows drew and chose belongs to the model, and the mode, they were made on.
  for (const ModelReplacedStep step : {ModelReplacedStep::PreviousCleared, ModelReplacedStep::ModeSwitched})
    session_.modelReplaced.Add(step, [self = QPointer<Form1>(this), step](Session&, MainWindowPort&) {
      // The guarded pointer reads null once the form is destroyed, so a step run after that does
      // nothing. ModeSwitched passes true and PreviousCleared false.
      if (self) self->ForgetModelWindows(step == ModelReplacedStep::ModeSwitched);
    });
  ConnectMarketShareDisplay();
  ConnectGroupAndOverrideDisplays();
}

void Form1::ForgetModelWindows(bool modeSwitch) {
  static_cast<FrmDP*>(Window("FrmDP"))->ModelReplaced();
  static_cast<FrmDMS*>(Window("FrmDMS"))->ModelReplaced();
  static_cast<FrmDG*>(Window("FrmDG"))->ModelReplaced();
  static_cast<FrmDO*>(Window("FrmDO"))->ModelReplaced();
  static_cast<FrmDCO*>(Window("FrmDCO"))->ModelReplaced();
  DeleteGraphWindows();
  // Loaded again on their next use, with the new model's defaults in their boxes.
  delete frmRadiusLSWtRange_;
  // Without the null, the next use would take the deleted form for a live one and a second
  // replacement would delete it again. Deleting a null pointer does nothing, so a form that was
  // never opened needs no test.
  frmRadiusLSWtRange_ = nullptr;
  delete frmWhatIf_;
  frmWhatIf_ = nullptr;
  ForgetModelDialogs(modeSwitch);
}

namespace {

// The openings' steps that need the main window and the two windows.
class OpeningPort : public DisplayOpeningPort {
 public:
  // Keeps references only: a port is built on the stack for one command and must not be held past
  // it.
  OpeningPort(Form1& main, FrmDG& dg, FrmDO& dO, FrmDCO& dco, Session& s)
      : main_(main), dg_(dg), do_(dO), dco_(dco), s_(s) {}
  bool PrepareDisplay() override { return main_.PrepareDisplay(); }
  bool CheckLast() override {
    // The window's CheckLast returns nothing and reports a refused entry through AbortFlag, so the
    // flag is read right after the call. True means the opening may go on.
    main_.CheckLast();
    return !s_.run.AbortFlag;
  }
  void NormalPointer() override { main_.unsetCursor(); }
  void PrepareGroupsWindow(bool withMap) override { dg_.PrepareOpening(withMap); }
  bool ChooseStreetLayers() override { return tavri::ChooseStreetLayers(s_, s_.maps, main_.StreetDialogs()); }
  void ShowGroupsMap() override { dg_.ShowGroupsMap(); }
  void ShowOverDisplay() override { do_.ShowOverDisplay(); }
  void ShowCrossover() override { dco_.ShowCrossover(); }

 private:
  Form1& main_;
  FrmDG& dg_;
  FrmDO& do_;
  FrmDCO& dco_;
  Session& s_;
};

}  // namespace

void Form1::ConnectGroupAndOverrideDisplays() {
  auto* dg = static_cast<FrmDG*>(Window("FrmDG"));
  FrmDG::MainLinks links;
  links.sectorDialogs = &SectorDialogs().For(*dg);
  links.showLayerDialog = [this] { StreetDialogs().ShowLayerDialog(session_.run.MultiMarket); };
  dg->SetMainLinks(std::move(links));
  auto on = [this](const char* name, std::function<void(OpeningPort&)> command) {
    // The command is moved into the handler because the parameter is gone once this call returns.
    // The handler looks the three windows up again at each click and builds a new port from them.
    ConnectMenuItem(*this, name, [this, command = std::move(command)] {
      OpeningPort port(*this, *static_cast<FrmDG*>(Window("FrmDG")), *static_cast<FrmDO*>(Window("FrmDO")),
                       *static_cast<FrmDCO*>(Window("FrmDCO")), session_);
      command(port);
    });
  };
  on("mnuDisplayGroups", [this](OpeningPort& p) { DisplayGroups(session_, session_.maps, ui_, p, false); });
  on("mnuDisplayGroupswMap", [this](OpeningPort& p) { DisplayGroups(session_, session_.maps, ui_, p, true); });
  on("mnuDisplayOver", [this](OpeningPort& p) { DisplayOverrides(session_, session_.maps, ui_, p); });
  on("mnuDisplayCross", [this](OpeningPort& p) { DisplayCrossover(session_.maps, p); });
  // Opening the Crossover window leaves the Path window no drawn legs to count.
  auto* dp = static_cast<FrmDP*>(Window("FrmDP"));
  // The lambda holds a bare pointer, so the Path window has to exist for as long as the Crossover
  // window can make this call.
  static_cast<FrmDCO*>(Window("FrmDCO"))->Crossover().SetPathLegsCleared([dp] { dp->Path().PathLegCount = 0; });
}

void Form1::ConnectMarketShareDisplay() {
  auto* dms = static_cast<FrmDMS*>(Window("FrmDMS"));
  FrmDMS::MainLinks links;
  links.grids = &Grids();
  links.port = this;
  links.sectorDialogs = &SectorDialogs().For(*dms);
  links.showLayerDialog = [this] { StreetDialogs().ShowLayerDialog(session_.run.MultiMarket); };
  dms->SetMainLinks(std::move(links));
  // Both market share items write all four flags at every opening, so nothing another display left
  // in them carries over; the two differ in WithMap alone.
  auto setFlags = [this](bool withMap) {
    MapFlags& f = session_.maps.Flags;
    f.SisBarsOn = true;
    f.SectorSelectionMode = false;
    f.ThematicMode = false;
    f.WithMap = withMap;
  };
  ConnectMenuItem(*this, "mnuDisplayMktShr", [this, dms, setFlags] {
    if (!PrepareDisplay()) {
      unsetCursor();
      return;
    }
    setFlags(false);
    // One window serves both items, so the button is set at each opening: hidden here, shown by
    // the item with the map.
    dms->Button("cmdMap")->hide();
    dms->ShowMktShrDisplay();
  });
  ConnectMenuItem(*this, "mnuDisplayMSwMap", [this, dms, setFlags] {
    // The coordinates are checked only after the display has been prepared, since || stops at the
    // first failure. Either failure leaves the flags and the button as they were.
    if (!PrepareDisplay() || !CheckLatLongForMaps(session_, ui_)) {
      unsetCursor();
      return;
    }
    setFlags(true);
    dms->Button("cmdMap")->show();
    // WithMap is already set when the layers are chosen. A false answer restores the pointer and
    // ends the opening before the window is shown.
    if (!ChooseStreetLayers(session_, session_.maps, StreetDialogs())) {
      unsetCursor();
      return;
    }
    dms->ShowMktShrDisplay();
  });
}

// Built on the first call and reused afterwards. The windows' links call this from inside their
// lambdas, so setting the links does not build the dialogs.
QtStreetLayerDialogs& Form1::StreetDialogs() {
  if (!streetDialogs_)
    streetDialogs_ = std::make_shared<QtStreetLayerDialogs>(session_, session_.maps, ui_, *this, this);
  return *streetDialogs_;
}

void Form1::DisplayPath() {
  if (!PrepareDisplay()) {
    unsetCursor();
    return;
  }
  SetPathDisplayFlags(session_.maps.Flags);
  auto* dp = static_cast<FrmDP*>(Window("FrmDP"));
  dp->cmdMap()->hide();
  dp->SetDPXtraSecOpts();
  OpenPathDisplay();
}

void Form1::DisplayPathWithMap() {
  if (!PrepareDisplay() || !CheckLatLongForMaps(session_, ui_)) {
    unsetCursor();
    return;
  }
  SetPathWithMapFlags(session_.maps.Flags);
  static_cast<FrmDP*>(Window("FrmDP"))->cmdMap()->show();
  if (!ChooseStreetLayers(session_, session_.maps, StreetDialogs())) {
    unsetCursor();
    return;
  }
  // Comes after the layer choice, so a choice that returns false leaves these options untouched.
  static_cast<FrmDP*>(Window("FrmDP"))->SetDPXtraSecOpts();
  OpenPathDisplay();
}

// The last step shared by both path items; they set the flags and the map button first, because
// nothing here tells the two apart.
void Form1::OpenPathDisplay() {
  // A false result ends the opening before the Path window is shown.
  if (!PreparePathDisplay(session_.model, session_.maps, ui_)) return;
  auto* dp = static_cast<FrmDP*>(Window("FrmDP"));
  const QRect frame = frameGeometry();
  // The size passed on is that of the main window's outer frame, title bar and borders included,
  // converted from pixels to twips.
  dp->ShowPathDisplay(TwipsFromPx(this, frame.width()), TwipsFromPx(this, frame.height()));
  dp->InitPicFull();
}

}  // namespace tavri
