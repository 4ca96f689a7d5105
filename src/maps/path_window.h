// The Path window (FrmDP) without its widgets: its state, the mouse modes and their dispatch,
// the entry boxes, the route between a facility and a sector, the view commands, the window's
// activation and its Exit.
//
// Design note: the window keeps the texts of its boxes, information lines and mode buttons in
// PathControls; every command writes there and the form copies them into its widgets afterwards,
// so each rule runs and is tested here without Qt. The mouse handlers get user coordinates. The
// edits of barriers, facilities and sectors and the value labels plug in through PathEditTools
// and PathRedrawTails; until they are given, those modes arm and draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/arrays.h"
#include "base/sheet_types.h"
#include "grids/grid_write_back.h"

namespace tavri {

struct Session;
struct MapState;
struct MapFlags;
struct MapView;
struct Model;
class Ui;
class MapPicture;
class FullViewHost;
class Sheet;
class GridTabs;

// ---- The mouse modes (DPMouseMode)

enum class DPMode : uint8_t {
  AddBar,
  AddXpt,
  AddWt,
  DelXpt,
  MoveFac,
  MoveSec,
  NewFac,
  ChgFac,
  ChgSec,
  ReNum,
  Zoom,
  MoveMap
};
inline constexpr int kDPModeCount = 12;

// Each mode's button; Re num is a standard button, so the colours set on it do not show.
struct DPModeButton {
  DPMode mode;
  std::string_view button;
  bool graphical;
};
inline constexpr std::array<DPModeButton, kDPModeCount> kDPModeButtons{{
    {DPMode::AddBar, "cmdAddBar", true},
    {DPMode::AddXpt, "cmdAddXpt", true},
    {DPMode::AddWt, "cmdAddWt", true},
    {DPMode::DelXpt, "cmdDelXpt", true},
    {DPMode::MoveFac, "cmdMoveFac", true},
    {DPMode::MoveSec, "cmdMoveSec", true},
    {DPMode::NewFac, "cmdNewFac", true},
    {DPMode::ChgFac, "cmdChgFac", true},
    {DPMode::ChgSec, "cmdChgSec", true},
    {DPMode::ReNum, "cmdReNum", false},
    {DPMode::Zoom, "cmdZoom", true},
    {DPMode::MoveMap, "cmdMoveMap", true},
}};

inline constexpr Rgb kArmedColour{255, 210, 210};

// The modes an arming press of a mode's button clears: all the others, except that nothing but
// its own button clears Add bar wt, and Zoom and Move Map leave renumbering and the change modes
// armed so that the view can change in the middle of them.
std::vector<DPMode> ArmClears(DPMode armed);

// The modes ClearDPModes clears; Add bar wt, Move Fac, New Facil and Re num stay.
inline constexpr std::array<DPMode, 8> kClearDPModes{DPMode::AddBar,  DPMode::Zoom,    DPMode::AddXpt, DPMode::DelXpt,
                                                     DPMode::MoveMap, DPMode::MoveSec, DPMode::ChgFac, DPMode::ChgSec};

enum class MouseStage { Press, Move, Release, Click };

// The map pointer a window asks for.
enum class PathPointer { Arrow, Pan, Cross };

// ---- Messages

inline constexpr const char* kDrawingStreetsRefusal =
    "Cannot change zoom while drawing map.  Pressing the Esc key will stop the drawing of streets.";
inline constexpr const char* kZoomOutRange = " The width of the map must be between .1 and 100.";
inline constexpr const char* kFacZoomRange = " The width of the map must be between .1 and 20.";
inline constexpr const char* kNoFacForZoom = "You must enter a facility number before clicking on facility zoom.";
inline constexpr const char* kNoSecForZoom = "You must enter a sector number before clicking on sector zoom.";
inline constexpr const char* kZoomAcrossPrompt = "Enter the distance across the map.";
inline constexpr const char* kFacZoomTitle = "Facility zoom between .1 to 20";
inline constexpr const char* kSecZoomTitle = "Sector zoom between .1 to 20";
inline constexpr const char* kNoSurveyData = "There is no customer survey data";
inline constexpr const char* kZoomNoLocation =
    "Model does not have valid location information for the zoom. You must press the left mouse button down and "
    "move it over the picture and release it after clicking the zoom button";
inline constexpr const char* kZoomTooSmall =
    "Zoom request is smaller than the minimum allowable map size (.1 mile square) ";
inline constexpr const char* kNotValidFacility = " is not a valid facility id";
inline constexpr const char* kNotValidSector = " is not a valid sector id";
inline constexpr const char* kExitRenumberTitle = "Exit Renumber?";
inline constexpr const char* kExitRenumberQuestion =
    "Do you want to exit your renumber work without finishing or saving it?";
inline constexpr const char* kBarrierReminder = "Do not forget to add the weights and side point to barrier ";
inline constexpr const char* kPrintErrorLabel = " FrmDP CmdPrint - Error # ";
inline constexpr const char* kSaveMapErrorLabel = " Error from sub FrmDP.cmd_Click - Error # ";

// ---- Captions

inline constexpr int kOptFacCount = 16;  // OptFac(0..15)
inline constexpr int kOptSecCount = 34;  // OptSec(0..33)
// The design captions of the value options (vocabulary set 1).
extern const std::array<std::string_view, kOptFacCount> kOptFacCaptions;
extern const std::array<std::string_view, kOptSecCount> kOptSecCaptions;

// OptSec(24..33): one per extra sector column in use, captioned with the first 8 characters of
// its name (untrimmed); the others hidden with empty captions.
struct ExtraSecOption {
  bool visible = false;
  std::string caption;
};
std::array<ExtraSecOption, 10> SetDPXtraSecOpts(const Model& m);

// "Mile Grid", or "KM Grid" padded to 9 characters for a model in kilometres.
std::string GridLabelFor(const Model& m);

// ---- The window's layout over the maximised window (twips)

// A control's place on its window, in twips (the charts' TwipRect, in graphs/, holds fractions).
struct ControlPlace {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

// Control objectName -> place, in the order the opening lays them out. mainWidth and mainHeight
// are the main window's size, pathWidth and pathHeight the Path window's; design sizes fill what
// the table leaves. The picture is also kept narrow enough that the buttons' four columns beside
// it stay inside the Path window (pathWidth 0: not known, no such limit).
std::vector<std::pair<std::string, ControlPlace>> PathLayout(int mainWidth, int mainHeight, int pathWidth,
                                                             int pathHeight);

// ---- The window's state

struct PathLeg {
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
};

struct MoveUndo {
  int16_t index = 0;  // 0: none
  float x = 0;
  float y = 0;
};

// What the widgets show, written by the commands.
struct PathControls {
  std::string txtFacil;
  std::string txtSector;
  std::array<std::string, 3> lblInfo;
  std::string cmdGrid = "Mile Grid";
  std::array<std::string, kOptFacCount> OptFac;
  std::array<std::string, kOptSecCount> OptSec;
  std::array<bool, kOptSecCount> OptSecVisible;
  bool OptSec22Enabled = true;
  int OptFacSelected = 0;
  int OptSecSelected = 0;
  std::string cmdShowClosedFacils = "Show closed";
  bool moveSecEnabled = true;  // Move Sec and Undo s mv
  PathPointer pointer = PathPointer::Arrow;
  std::string focus;  // the control that takes the focus after the command; empty: unchanged

  PathControls();
};

// The mouse edits of barriers, facilities and sectors, which the window dispatches to in its
// fixed order, and the renumbering marks that a view change paints again. Nothing happens until
// they are given.
class PathEditTools {
 public:
  virtual ~PathEditTools() = default;
  virtual void Handle(DPMode mode, MouseStage stage, double x, double y) { (void)mode, (void)stage, (void)x, (void)y; }
  virtual void RedrawRenumMarks() {}
};

// What a redraw is followed by: the value labels on show.
class PathRedrawTails {
 public:
  virtual ~PathRedrawTails() = default;
  virtual void ShowFacInfo(int option) { (void)option; }
  virtual void ShowSecInfo(int option) { (void)option; }
};

// Where Exit leaves the window.
struct PathExit {
  bool closed = false;        // hidden, the main window shown
  bool focusBarGrid = false;  // the barrier grid takes the focus
};

class PathWindow {
 public:
  PathWindow(Session& s, MapState& maps, Ui& ui, MapPicture& pic, FullViewHost& host);

  void SetEditTools(PathEditTools* tools) { edits_ = tools; }
  void SetRedrawTails(PathRedrawTails* tails) { tails_ = tails; }

  // ---- Modes
  bool Armed(DPMode m) const;
  void SetArmed(DPMode m, bool armed);
  // A mode button's arming convention: a second press disarms; otherwise the mode is armed and
  // the modes it clears are cleared (the pointer becomes the arrow, Move Map's the pan pointer).
  void ToggleMode(DPMode m);
  void ClearDPModes();
  // Button faces and captions follow the modes: armed graphical buttons pink, the others their
  // normal face; Chg Facil and Chg Sec read "Stop Chg" while armed.
  std::optional<Rgb> ButtonFace(DPMode m) const;  // nothing: savecolor
  std::string ButtonCaption(DPMode m) const;

  // ---- Lifecycle
  void Load();
  // Activation: sales per unit of size, grid rows of sorted grids, undo stores and options reset,
  // the vocabulary's captions and "$/SqFt" or "$/SqMt" by the area unit; the sector dialogs'
  // lists are the caller's.
  void Activate();
  // ShowPathDisplay's part of the state: boxes and lines emptied, captions, Zoom off, PathLegCount
  // 0, the grid caption.
  void Open();
  void SetExtraSecOptions();
  // The model was replaced: modes off, choices, undo stores and the survey on show forgotten.
  void ModelReplaced();
  // The model changed in place since the window drew it; `facilities` and `sectors` give each
  // record drawn the record it is now (0: gone). The chosen facility and sector follow their
  // records or are forgotten with their boxes, the moves' undo and the drawn legs are forgotten
  // (they name records by position), and the picture is drawn again.
  void ModelChangedInPlace(const std::vector<int16_t>& facilities, const std::vector<int16_t>& sectors);
  // Exit; `grids` may be null when there is no main window (then the barrier grid is not
  // refilled). Closed false when renumbering goes on.
  PathExit Exit(Sheet* spbarr, GridTabs* tabs);

  // ---- Entry boxes
  // A key released in a box: typing there ends the modes but those that wait for a key.
  void KeyUpInBox();
  // The boxes' entries as the window reads them: false after the refusal's message, the box
  // emptied and the record chosen before kept. An empty box is no entry.
  bool FacilLostFocus();
  bool SectorLostFocus();

  // ---- The route
  void showpath();

  // ---- View commands
  void cmdZoomClick();
  void cmdZoomOutClick();
  void cmdFullViewClick();
  void cmdMoveMapClick();
  void cmdRedrawClick();
  void cmdFacZoomClick();
  void cmdSecZoomClick();
  void cmdGridClick();
  // Mod Map: after the street-layer dialog closed (saved or cancelled), the redraw with labels.
  void AfterModMap();
  void cmdNextClick();
  void cmdPrevClick();
  // Print's first step; Save Map's dialog request and the name it writes.
  void BeforePrint();

  // ---- Barriers over the map on show
  void ShowBar();
  void HideBarrier(int barID);

  // ---- The map picture's mouse events (user coordinates)
  void Press(double x, double y, bool left);
  void Move(double x, double y, bool leftOnly);
  void Release(double x, double y, bool left);
  void Click(double x, double y);

  // The full redraw; the route on show goes, with the lines that describe it.
  void DisplayModel();
  void InitPicFull();
  void LabelsAgain();
  void RenumMarksAgain();

  PathControls controls;

  // State of the window (names as the window's own).
  int16_t barIndx = 0;
  float dpsize = 0;
  float maxSecInfo = 0;
  bool VarIconSize = false;      // sector value bars
  bool ClosedFacLabels = false;  // the facility labels on show include closed facilities
  int16_t PathFac = 0;
  int16_t PathSec = 0;
  bool FacEntered = false;
  bool SecEntered = false;
  int16_t FacLabelOption = 0;
  int16_t SecLabelOption = 0;
  Vec1<float> SalesPerSqFt;
  std::optional<GridRows> FacGridRow;
  std::optional<GridRows> SecGridRow;
  MoveUndo LastFacMove;
  MoveUndo LastSecMove;
  int16_t CurSurvey = 0;
  float pressX = 0, pressY = 0, lastX = 0, lastY = 0;
  float LastPressX = 0, LastPressY = 0;
  std::vector<PathLeg> pathLegs;
  int PathLegCount = 0;
  bool BarriersEdited = false;
  bool RenumClickSkip = false;
  std::string GridLabel = "Mile Grid";

 private:
  bool RefusedWhileDrawing();
  void RubberBox(double x, double y);
  void ApplyView();
  void ZoomRelease(double x, double y);
  void PanRelease(double x, double y);
  bool ValidateEntry(bool facility);
  void StepSurvey(int step);
  void ZoomAround(bool facility);
  void DropRoute();

  Session& s_;
  MapState& maps_;
  Ui& ui_;
  MapPicture& pic_;
  FullViewHost& host_;
  std::array<bool, kDPModeCount> modes_{};  // Zoom is MapState::ZoomMode
  PathEditTools* edits_ = nullptr;
  PathRedrawTails* tails_ = nullptr;
  std::array<std::string, 3> routeInfo_;  // the lines showpath wrote for the route on show
};

// ---- The zoom rectangle's finish, which every map window's zoom uses

enum class ZoomFinish { Zoomed, NoLocation, TooSmall };

// The rectangle from the press to the release point ordered like the view, measured in miles,
// refused when it has no size or is below 0.1 mile, else the view made the square of its larger
// side about its centre and MapWidth that side. The caller shows the message and redraws.
ZoomFinish FinishZoomRect(const Model& m, MapState& maps, double pressX, double pressY, double relX, double relY);
// The same with its message shown when refused; when zoomed, the picture takes the new view
// (true), and the caller redraws.
bool FinishZoomRelease(const Model& m, MapState& maps, Ui& ui, MapPicture& pic, double pressX, double pressY,
                       double relX, double relY);

// The view commands the Path and Groups windows share. ShiftMapView moves the view by (dx, dy) map
// units; ZoomOutMapView makes it 1.25 times as wide about its centre, false (nothing changed) when
// that width would be below 0.1 or above 100 miles.
void ShiftMapView(MapView& v, double dx, double dy);
bool ZoomOutMapView(MapState& maps);
// The view square `across` miles wide round (x, y), in the units per mile of the present view.
void ViewAround(MapState& maps, double x, double y, float across);
// The rubber band's outline from the press point to (x, y) in the picture's present pen.
void DrawRubberBox(MapPicture& pic, double pressX, double pressY, double x, double y);

// ShowBar and HideBarrier of the Path and Groups windows: every barrier over the map on show
// while BarriersOn, and one barrier (its position, 1..count) painted out in white.
void ShowBar(const Model& m, const MapFlags& flags, MapPicture& pic);
void HideBarrier(const Model& m, MapPicture& pic, int barID);

// The next and previous survey as the buttons step: past the last is the first, before the first
// (or a survey beyond the count) the last.
int16_t NextSurvey(int16_t cur, int16_t count);
int16_t PrevSurvey(int16_t cur, int16_t count);

inline constexpr const char* kSaveMapFilter = "BMP Files (*.bmp)|*.bmp";

// Save Map: the save dialog (the model's folder first; the overwrite question unless asked
// without), then the map picture's BMP bytes put in place whole under the name chosen, unchanged.
// A failure is shown in the trapped-error form under the label; an existing file stays as it was.
void SaveMapPicture(Ui& ui, const std::string& modelBasePath, const std::function<std::vector<uint8_t>()>& bmp,
                    const char* errorLabel = kSaveMapErrorLabel, bool askReplace = true);

// Sales per unit of facility size at activation (1..maximum facilities, 0 where none).
Vec1<float> ComputeSalesPerSqFt(const Session& s);

}  // namespace tavri
