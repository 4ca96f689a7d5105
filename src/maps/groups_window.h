// The Groups window (FrmDG) without its widgets: its state, its layout, the opening from the
// Display menu, the activation, the map commands and the picture's mouse dispatch.
//
// Design note: as the Path window does, the window keeps the texts and states of its controls in
// GroupsControls; the commands write there and the form copies them into its widgets. Building a
// group (the click modes, the rectangle's selection, MarkGrp, saving) plugs in through
// GroupTools, and the value labels through GroupLabelTails; until they are given those steps do
// nothing. PanMode is the window's own MoveMapMode; ZoomMode is MapState's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/arrays.h"
#include "maps/map_window_base.h"
#include "maps/path_window.h"

namespace tavri {

struct Session;
struct MapState;
struct MapFlags;
struct Model;
class Ui;
class MapPicture;
class FullViewHost;

inline constexpr const char* kSaveChangesQuestion = " Do you want to save the changes?";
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
std::vector<std::pair<std::string, TwipRect>> GroupsLayout(int W, int H, const GroupsDesignSizes& d = {});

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

// What the widgets show, written by the commands.
struct GroupsControls {
  std::string cmdGrid = "grid";
  std::string cmdShowSisBar = "Hide Sis Bar";
  std::string cmdHideBar = "Hide Barrier";
  std::string cmdSetCurve = "Set Group Curve";
  bool cmdSetCurveVisible = false;
  bool cmdMapVisible = false;
  std::string lblDisplayFac;
  std::string lblDisplaySec;
  std::string lblNote = kGroupNote;
  bool optFacil = true;  // else optSector
  std::vector<std::string> CmbGrp;
  int CmbGrpIndex = -1;  // -1: nothing chosen
  // The four parameter submenus, in kGroupParamSubmenus' order.
  std::array<bool, 4> submenuEnabled{true, true, true, true};
  // Captions of the items the vocabulary renames (objectName -> caption).
  std::vector<std::pair<std::string, std::string>> menuCaptions;
  PathPointer pointer = PathPointer::Arrow;
};

// Group building on the map: MarkGrp, the "Save group changes" steps and the mouse modes of the
// group in hand (the rectangle's release after its rubber band is erased; the clicks' press).
class GroupTools {
 public:
  virtual ~GroupTools() = default;
  virtual void MarkGrp() {}
  virtual void SaveGroupChanges() {}
  virtual void Handle(GroupMode mode, MouseStage stage, double x, double y) { (void)mode, (void)stage, (void)x, (void)y; }
};

// The value labels printed after a redraw.
class GroupLabelTails {
 public:
  virtual ~GroupLabelTails() = default;
  virtual void DrawFacInfo(int code) { (void)code; }
  virtual void DrawSecInfo(int code) { (void)code; }
};

class GroupsWindow : public MapWindowBase {
 public:
  GroupsWindow(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host);

  void SetGroupTools(GroupTools* tools) { tools_ = tools; }
  void SetLabelTails(GroupLabelTails* tails) { labels_ = tails; }

  // ---- Modes
  bool Armed(GroupMode m) const;
  void SetArmed(GroupMode m, bool armed);

  // ---- Lifecycle
  // The activation steps (nothing while RingGrpBusy).
  void Activate();
  // ShowGroupsMap's steps after the window is shown: the chain table, ZoomMode, the grid label.
  void Open();
  // Exit and the close box; `unload` forgets the window's state as a closed window does.
  void Exit(bool unload);

  // ---- The group in hand's common steps
  // " Do you want to save the changes?" when the group in hand has unsaved changes: Yes saves,
  // No forgets them.
  void SavePrompt();
  void ClearButtons();
  void ClearMenu();
  void OptFacilClick();
  void OptSectorClick();

  // ---- Map commands
  void cmdZoomClick();
  void cmdZoomOutClick();
  void cmdFullViewClick();
  void cmdMoveMapClick();
  void cmdGridClick();
  void cmdRedrawClick();
  void cmdShowSisBarClick();
  void cmdHideBarClick();
  // Mod Map: ClearButtons before the layer dialog, the redraw and its tail after it.
  void BeforeModMap();
  void AfterModMap();
  // Print: the modes it disarms before the printer dialog, and the redraw for the capture.
  void BeforePrint();
  void RedrawForPrint();

  // What follows every redraw.
  void RedrawTail();

  // ---- The picture's mouse events (user coordinates, left button only)
  void Press(double x, double y, bool left);
  void Move(double x, double y, bool left);
  void Release(double x, double y, bool left);

  GroupsControls controls;

  // State of the window (names as the window's own).
  Vec1<bool> facMarked;
  Vec1<bool> secMarked;
  bool facGrpChanged = false;
  bool secGrpChanged = false;
  int16_t FacInfoCode = 0;
  int16_t SecInfoCode = 0;
  int16_t CurrentGrpNo = 0;
  bool RingGrpBusy = false;
  std::string GridLabel = "Mile Grid";
  float dpsize = 0;
  float dragStartX = 0, dragStartY = 0, dragLastX = 0, dragLastY = 0;


 private:
  bool RefusedWhileDrawing();
  void ZoomRelease(double x, double y);
  void PanTo(double x, double y);

  bool rectMode_ = false;
  bool addItemMode_ = false;
  bool delItemMode_ = false;
  bool MoveMapMode_ = false;
  GroupTools* tools_ = nullptr;
  GroupLabelTails* labels_ = nullptr;
};

}  // namespace tavri
