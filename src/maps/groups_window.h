// The Groups window (FrmDG) without its widgets: its state, its layout, the opening from the
// Display menu, the activation, the map commands and the picture's mouse dispatch.
//
// Design note: as the Path window does, the window keeps the texts and states of its controls in
// GroupsControls; the commands write there and the form copies them into its widgets. The group
// in hand (its type, number, marks, the click and rectangle modes, saving and ring groups) is the
// window's GroupBuilder, to which the window is the host; the value labels plug in through
// GroupLabelTails and print nothing until given. PanMode is the window's own MoveMapMode;
// ZoomMode is MapState's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/arrays.h"
#include "maps/group_building.h"
#include "maps/map_window_base.h"
#include "maps/path_window.h"

namespace tavri {

struct Session;
struct MapState;
struct MainGrids;
class Ui;
class MapPicture;
class FullViewHost;
class WorkerPool;
class SectorDialogPort;

inline constexpr const char* kGroupsPrintShowPrinterLabel = "Print Display Overrides ShowPrinter - Error # ";
inline constexpr const char* kGroupsPrintErrorLabel = " frmdg CmdPrint - Error # ";
// lblNote: the blanks make the label wrap the two parts onto lines of their own.
inline constexpr const char* kGroupNote =
    "Note :                                              "
    "You must choose a group type (facility or sector) and a group number before creating or changing a group."
    "                                            ";

// ---- Layout (twips)

// The design sizes the layout keeps (the buttons inside the frames move with them).
struct GroupsDesignSizes {
  int cmdZoomWidth = 1155;
  int frame1Width = 2445;
  int frame1Height = 615;
  int lblGrpHeight = 255;
  int lblGrpWidth = 1420;
  int cmbGrpWidth = 855;
  int cmbGrpHeight = 315;
  int lblDisplayWidth = 3300;
  int lblDisplayHeight = 255;
  int lblNoteWidth = 2445;
  int lblNoteHeight = 1500;
  int frame2Width = 2445;
  int frame2Height = 2865;
  int frame3Width = 2445;
  int frame3Height = 2535;
  int cmdPrintWidth = 915;
  int cmdPrintHeight = 375;
};

// Control objectName -> place for a maximised Groups window of W x H twips.
std::vector<std::pair<std::string, ControlPlace>> GroupsLayout(int W, int H, const GroupsDesignSizes& d = {});

// ---- Menus

// One item of the window's parameter menus: its parent, objectName and captions in the two
// vocabulary sets (the same text where the set does not change it).
struct GroupsMenuItem {
  std::string_view parent;  // empty: the menu bar
  std::string_view name;
  std::string_view caption1;
  std::string_view caption2;
};
inline constexpr std::array<GroupsMenuItem, 47> kGroupsMenuItems{{
    {"", "mnuSetParam", "&Set Group Parameter", "&Set Group Parameter"},
    {"mnuSetParam", "mnuSetParamFacil", "&Facility", "&Facility"},
    {"mnuSetParamFacil", "mnuSetPFcurve", "&Curve", "&Norm"},
    {"mnuSetParamFacil", "mnuSetPFdraw", "&Draw", "% &Explained"},
    {"mnuSetParamFacil", "mnuSetPFradius", "&Radius", "&Radius"},
    {"mnuSetParam", "mnuSetParamSector", "&Sector", "&Sector"},
    {"mnuSetParamSector", "mnuSetPSFloat", "&FLoat", "&Noise"},
    {"mnuSetParamSector", "mnuSetPSpce", "&P. C. E.", "&P. C. E."},
    {"mnuSetParamSector", "mnuSetPSradius", "&Radius", "&Radius"},
    {"", "mnuAdjParam", "&Adjust Group Parameter", "&Adjust Group Parameter"},
    {"mnuAdjParam", "mnuAdjParamFacil", "&Facility", "&Facility"},
    {"mnuAdjParamFacil", "mnuAdjPFCurve", "&Curve", "&Norm"},
    {"mnuAdjParamFacil", "mnuAdjPFDraw", "&Draw", "% &Explained"},
    {"mnuAdjParamFacil", "mnuAdjPFRadius", "&Radius", "&Radius"},
    {"mnuAdjParam", "mnuAdjParamSector", "&Sector", "&Sector"},
    {"mnuAdjParamSector", "mnuAdjPSFloat", "&Float", "&Noise"},
    {"mnuAdjParamSector", "mnuAdjPSpce", "&P. C. E.", "&P. C. E."},
    {"mnuAdjParamSector", "mnuAdjPSRadius", "&Radius", "&Radius"},
    {"", "mnuDisParam", "&Display Parameter", "&Display Parameter"},
    {"mnuDisParam", "mnuDisParamFacil", "&Facility", "&Facility"},
    {"mnuDisParamFacil", "mnuDisPFNone", "&None", "&None"},
    {"mnuDisParamFacil", "mnuDisPFCurve", "&Curve", "&Norm"},
    {"mnuDisParamFacil", "mnuDisPFDraw", "&Draw", "% &Explained"},
    {"mnuDisParamFacil", "mnuDisPFRadius", "&Radius", "&Radius"},
    {"mnuDisParam", "mnuDisParamSector", "&Sector", "&Sector"},
    {"mnuDisParamSector", "mnuDisPSNone", "&None", "&None"},
    {"mnuDisParamSector", "mnuDisPSfloat", "&Float %", "&Noise"},
    {"mnuDisParamSector", "mnuDisPSpce", "&P. C. E.", "&P. C. E."},
    {"mnuDisParamSector", "mnuDisPSRadius", "&Radius", "&Radius"},
    {"mnuDisParamSector", "mnuDisPSfloatD", "Float $", "Float $"},
    {"mnuDisParamSector", "mnuDisPSpotential", "Potential $", "Potential $"},
    {"mnuDisParamSector", "mnuDisPSavailable", "Available $", "Available $"},
    {"mnuDisParamSector", "mnuDisPScensus", "Census Population", "Census Population"},
    {"mnuDisParamSector", "mnuDisPScurpop", "Current Population", "Current Population"},
    {"mnuDisParamSector", "mnuDisPSgrowth", "% Growth ", "% Growth "},
    {"mnuDisParamSector", "mnuDisPSsize", "Household Size", "Household Size"},
    {"mnuDisParamSector", "mnuDisPSincome", "Household Income", "Household Income"},
    {"mnuDisParamSector", "mnuDisPStract", "Tract", "Tract"},
    {"mnuDisParamSector", "mnuDisPSwhite", "%White", "%White"},
    {"mnuDisParamSector", "mnuDisPSblack", "% Black", "% Black"},
    {"mnuDisParamSector", "mnuDisPShispanic", "% Hispanic", "% Hispanic"},
    {"mnuDisParamSector", "mnuDisPSasian", "% Asian", "% Asian"},
    {"mnuDisParamSector", "mnuDisPSother", "% Other", "% Other"},
    {"mnuDisParamSector", "mnuDisPSmilitary", "% Military", "% Military"},
    {"mnuDisParamSector", "mnuDisPScollege", "% College", "% College"},
    {"mnuDisParamSector", "mnuDisPSlt18", "<18", "<18"},
    {"mnuDisParamSector", "mnuDisPSgt65", ">65", ">65"},
}};

// The four submenus whose state follows the group in hand.
inline constexpr std::array<std::string_view, 4> kGroupParamSubmenus{"mnuSetParamFacil", "mnuSetParamSector",
                                                                     "mnuAdjParamFacil", "mnuAdjParamSector"};

// ---- The window

enum class GroupMode { Zoom, MoveMap, Rect, AddItem, DelItem };
inline constexpr std::array<std::pair<GroupMode, std::string_view>, 5> kGroupModeButtons{{
    {GroupMode::MoveMap, "cmdMoveMap"},
    {GroupMode::Zoom, "cmdZoom"},
    {GroupMode::Rect, "cmdRect"},
    {GroupMode::AddItem, "cmdAddItem"},
    {GroupMode::DelItem, "cmdDelItem"},
}};

// What the widgets show beside the group in hand's controls (GroupBuilder::controls).
struct GroupsControls {
  std::string cmdGrid = "grid";
  std::string cmdShowSisBar = "Hide Sis Bar";
  std::string cmdHideBar = "Hide Barrier";
  std::string cmdSetCurve = "Set Group Curve";
  bool cmdMapVisible = false;
  std::string lblDisplayFac;
  std::string lblDisplaySec;
  std::string lblNote = kGroupNote;
  // Captions of the items the vocabulary renames (objectName -> caption).
  std::vector<std::pair<std::string, std::string>> menuCaptions;
  PathPointer pointer = PathPointer::Arrow;
};

// The value labels on the picture: printed after a redraw and by the Display Parameter items,
// printed again in white by the erasers.
class GroupLabelTails {
 public:
  virtual ~GroupLabelTails() = default;
  virtual void DrawFacInfo(int code) { (void)code; }
  virtual void DrawSecInfo(int code) { (void)code; }
  virtual void EraseFacInfo(int code) { (void)code; }
  virtual void EraseSecInfo(int code) { (void)code; }
};

class GroupsWindow : public MapWindowBase, private GroupsBuildHost {
 public:
  GroupsWindow(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host, MainGrids& grids,
               WorkerPool& pool);

  void SetLabelTails(GroupLabelTails* tails) { labels_ = tails; }
  // frmRingGroup, shown modally by Create Ring Group(s).
  void SetRingDialog(std::function<void(RingGroupSpec&)> dialog) { ringDialog_ = std::move(dialog); }
  // FrmShowSelSec, shown modally by Create Sector Group by Param.
  void SetSectorDialogs(SectorDialogPort* dialogs) { sectorDialogs_ = dialogs; }

  // ---- Modes: the view modes are the window's, the others the group in hand's.
  bool Armed(GroupMode m) const;
  void SetArmed(GroupMode m, bool armed);

  // ---- Lifecycle
  // The activation steps; false (nothing done) while a ring group is being made.
  bool Activate();
  // ShowGroupsMap's steps after the window is shown: the chain table and the drawing mode.
  void Open();
  // Exit and the close box; `unload` forgets the window's state as a closed window does.
  void Exit(bool unload);

  // ---- Map commands
  void cmdZoomClick();
  void cmdZoomOutClick();
  void cmdFullViewClick();
  void cmdMoveMapClick();
  void cmdGridClick();
  void cmdRedrawClick();
  // The model changed in place since the window drew it: the group in hand follows its records by
  // key and the map is drawn again, with the marks of a group not yet saved where they now stand
  // and a saved group marked again from its text.
  void ModelChangedInPlace(const std::vector<int16_t>& facilities, const std::vector<int16_t>& sectors);
  void cmdShowSisBarClick();
  void cmdHideBarClick();
  // Mod Map: ClearButtons before the layer dialog, the redraw and its tail after it.
  void BeforeModMap();
  void AfterModMap();
  // Print: the modes it disarms before the printer dialog, and the redraw for the capture.
  void BeforePrint();
  void RedrawForPrint();

  // What follows every redraw: the value labels on show, then the marks of the chosen group.
  void RedrawTail();

  // ---- Value labels and map keys
  // The values of a code printed at every open facility (sector) and named by lblDisplayFac
  // (lblDisplaySec); a code that names no value only sets the text colour. The code on show
  // does not change.
  void DrawFacInfo(int16_t code);
  void DrawSecInfo(int16_t code);
  // The labels of FacInfoCode (SecInfoCode) painted out, the caption emptied, the code 0. The
  // commands that change a shown parameter erase before the change and draw after it.
  void EraseFacInfo();
  void EraseSecInfo();
  // A Display Parameter item: the labels on show of its kind erased, its code set and drawn.
  void mnuDisPFClick(int code);
  void mnuDisPSClick(int code);
  // Fac MK and Sec MK: the key flag flipped, the keys printed or painted out, nothing redrawn.
  void cmdFacMKClick();
  void cmdSecMKClick();

  // ---- Group parameters: Set Group Curve and the Set and Adjust Group Parameter items, by
  // objectName (kGroupParamCommands).
  void GroupParamClick(std::string_view name);

  // ---- The picture's mouse events (user coordinates, left button only)
  void Press(double x, double y, bool left);
  void Move(double x, double y, bool left);
  void Release(double x, double y, bool left);

  GroupsControls controls;
  GroupBuilder builder;

  // State of the window (names as the window's own).
  int16_t FacInfoCode = 0;
  int16_t SecInfoCode = 0;
  std::string GridLabel = "Mile Grid";
  float dragStartX = 0, dragStartY = 0, dragLastX = 0, dragLastY = 0;

 private:
  // GroupsBuildHost
  void RedrawWithLabels() override;
  void FullView() override { InitPicFull(); }
  void DisarmPan() override { MoveMapMode_ = false; }
  void ArrowPointer() override { controls.pointer = PathPointer::Arrow; }
  void ShowRingDialog(RingGroupSpec& spec) override;
  bool ShowSelSec() override;

  bool RefusedWhileDrawing();
  void Labels();
  void ZoomRelease(double x, double y);
  void PanTo(double x, double y);

  bool MoveMapMode_ = false;
  MainGrids& grids_;
  GroupLabelTails* labels_ = nullptr;
  SectorDialogPort* sectorDialogs_ = nullptr;
  std::function<void(RingGroupSpec&)> ringDialog_;
};

}  // namespace tavri
