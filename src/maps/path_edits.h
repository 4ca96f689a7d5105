// The Path window's edits: barriers (add, crosspoints, weights, delete, hide and show, the sister
// barrier overlay), facilities and sectors (moves with one-level undo, New Facil, Chg Facil and
// Chg Sec with frmChgFacSec) and the renumbering of the facilities by clicks.
//
// Design note: PathEdits is the window's PathEditTools; the window dispatches its armed modes'
// mouse events here and the form runs the buttons' commands. The two modal dialogs (FrmBarID and
// frmChgFacSec) are reached through PathEditDialogs, whose rules are the functions below, so the
// tests drive them without Qt. The main window's grids are optional: without them the model
// changes alone. After every completed barrier, crosspoint and weight pair the barrier grid is
// refilled at once, so a commit of the main window's Barriers tab never writes a stale grid over
// the map's barriers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "maps/path_window.h"

namespace tavri {

struct MainGrids;
struct SisterPair;

// ---- Messages

inline constexpr const char* kMaxBarriers =
    "You already have the maximum number of barriers.  Increase the maximum if you want more barriers";
inline constexpr const char* kMaxCrosspointsMessage = "You have reached the maximum of 10 crosspoints per barrrier";
inline constexpr const char* kNoBarriersForXpts = "There are no barriers for crosspoints";
inline constexpr const char* kNoBarriersForWeights = "There are no barriers for weights";
inline constexpr const char* kClickWeightSide = "Please click on the side of the first weight";
inline constexpr const char* kNoXptsNoBarriers = "There are no crosspoints to delete";
inline constexpr const char* kNoXptsToDelete = "There are no barrier crosspoints to delete ";
inline constexpr const char* kNoXptsDeletable = "There are no barrier crosspoints that may be deleted ";
inline constexpr const char* kNoXptFound = "No crosspoint found or deleted";
inline constexpr const char* kOnlyXpt =
    "This crosspoint may not be deleted because it is the only crosspoint on a barrier with no weights";
inline constexpr const char* kNoBarriersToDelete = "There are no barriers to delete";
inline constexpr const char* kDeleteBarrierTitle = "Delete Barrier";
inline constexpr const char* kWeightTitle = "Enter .01 to 10";
inline constexpr const char* kFirstWeight =
    "What is the first weight?  (Note that a weight of 1 is the same as no weight.)";
inline constexpr const char* kSecondWeight =
    "What is the second weight?  (Note that a weight of 1 is the same as no weight.)";
inline constexpr const char* kPickerCaption = "tavri select barrier";
inline constexpr const char* kMoveFacQuestion =
    "Are you sure you want to move facilities?   Undo will only undo the last move.";
inline constexpr const char* kMoveFacTitle = "Click 'Move Fac' again to exit move mode and redraw";
inline constexpr const char* kMoveSecQuestion =
    "Are you sure you want to move sectors?  Undo will only undo the last move.";
inline constexpr const char* kMoveSecTitle = "Click 'Move Sec' again to exit move mode and redraw";
inline constexpr const char* kNoFacUndo = "There is no facility move to undo";
inline constexpr const char* kNoSecUndo = "There is no sector move to undo";
inline constexpr const char* kNewFacQuestion = "Click on the location of the new facility.";
inline constexpr const char* kChgFacQuestion = "Click on the facility you want to change.";
inline constexpr const char* kChgSecQuestion = "Click on the sector you want to change.";
inline constexpr const char* kMaxFacilities =
    "The number of facilities is currently at its maximum.  Increase the maximum on the header info tab before "
    "creating a new facility.";
inline constexpr const char* kNewFacIs = "The new facility is ";
inline constexpr const char* kNewStore = "New Store";
inline constexpr const char* kRenumStart =
    "All facilities will be colored red.  Click on each facility in the order you want them numbered.  Each "
    "numbered facility will turn black";
inline constexpr const char* kAlreadyRenumbered = "This facility has already been renumbered.";
inline constexpr const char* kRenumSave = "You have renumbered all the facilities.  Do you want to save them?";
inline constexpr const char* kRenumExit =
    "After renumbering Tavri will exit display path.  All distances and volumes must be recalculated";
inline constexpr const char* kRenumDrop = "Are you sure? Clicking on yes will delete all the new facility numbers";
inline constexpr const char* kChgFacSecCaption = "Change the desired values and press change";

// ---- FrmBarID, the barrier picker

// What the picker was opened for; only a crosspoint refuses a full barrier.
enum class BarrierPickUse { AddCrosspoint, AddWeights, Delete };
// Label1's caption for the use.
const char* BarrierPickLabel(BarrierPickUse use);
// One entry per barrier in index order: its key as plain decimal text.
std::vector<std::string> BarrierPickEntries(const Model& m);
// OK on the entry at `position` (0-based): the barrier's index, or 0 after the refusal of a full
// barrier for a crosspoint (the picker stays open).
int16_t BarrierPickOK(const Model& m, BarrierPickUse use, int position, Ui& ui);

// ---- frmChgFacSec

struct ChgFacSecDialog {
  std::string lblID;  // "Facility 12." or "Sector 3.5", set by the caller
  std::string ForS;   // "F" or "S", from lblID's first letter
  std::string lblCurve, lblDraw, lblRadius = "Radius";
  std::string txtCurve, txtDraw, txtRadius;
  std::string focus;  // the box that takes the focus after a refused Change
};
// Paint: the labels by the vocabulary and the record's three values.
void ChgFacSecPaint(const Session& s, int16_t changeFac, int16_t changeSec, ChgFacSecDialog& d);
// Change: every box must hold a number (else its text + " is not a valid number", the focus there
// and nothing stored); then the three values as singles, PullCalculated and MarketCalculated
// cleared. True when stored (the dialog closes).
bool ChgFacSecChange(Session& s, int16_t changeFac, int16_t changeSec, ChgFacSecDialog& d, Ui& ui);

// The window's two modal dialogs.
class PathEditDialogs {
 public:
  virtual ~PathEditDialogs() = default;
  // FrmBarID with Label1 for the use: 0 cancelled, else the chosen barrier's index.
  virtual int16_t PickBarrier(BarrierPickUse use) = 0;
  // frmChgFacSec on `d` (lblID set) for the facility or sector; true after Change, false after Cancel.
  virtual bool ChangeFacSec(ChgFacSecDialog& d, int16_t changeFac, int16_t changeSec) = 0;
};

// ---- Renumbering

// Old key -> new key of each facility (the first facility holding a key gives its number).
using KeyMap = std::unordered_map<int32_t, int32_t>;
KeyMap RenumberKeyMap(const Model& m, const Vec1<int16_t>& marks);
// Overrides (curve, image, radius) and sister pairs rewritten through the map; a key that names
// no facility stays.
void RenumberOverrides(Model& m, const KeyMap& keys);
void RenumberSisterPairs(Vec1<SisterPair>& pairs, size_t count, const KeyMap& keys);

// ---- The edits

struct PathEditLinks {
  MainGrids* grids = nullptr;
  GridTabs* tabs = nullptr;
  PathEditDialogs* dialogs = nullptr;
  // The window's Exit (after a renumbering is applied).
  std::function<void()> exitWindow;
};

class PathEdits : public PathEditTools {
 public:
  PathEdits(PathWindow& w, Session& s, MapState& maps, Ui& ui, MapPicture& pic);
  void SetLinks(PathEditLinks links) { links_ = std::move(links); }

  void Handle(DPMode mode, MouseStage stage, double x, double y) override;
  void RedrawRenumMarks() override;

  // ---- Barrier buttons
  void cmdAddBarClick();
  void cmdAddXptClick();
  void cmdDelXptClick();
  void cmdAddWtClick();
  void cmdDelBarClick();
  void cmdHideBarClick();
  void cmdShowSisBarClick();
  std::string HideBarCaption() const;

  // ---- Facility and sector buttons
  void cmdMoveFacClick();
  void cmdMoveSecClick();
  void cmdUnmoveFacClick();
  void cmdUnmoveSecClick();
  void cmdNewFacClick();
  void cmdChgFacClick();
  void cmdChgSecClick();
  void cmdReNumClick();

  // The facility and sector frmChgFacSec works on; ChangeFacIndx is 0 after a Cancel.
  int16_t ChangeFacIndx = 0;
  int16_t ChangeSecIndx = 0;
  Vec1<int16_t> RenumMarks;
  int16_t RenumNext = 0;

 private:
  // Barriers.
  void AddBarPress();
  void AddBarMove(double x, double y);
  void AddBarRelease(double x, double y);
  void AddXptClick(double x, double y);
  void AddWtClick(double x, double y);
  void DelXptClick(double x, double y);
  float AskWeight(const char* prompt);
  void RefillBarGrid();
  // Picks the barrier for Add X pt or Add bar wt: false (disarmed) when there is none or the
  // picker is cancelled.
  bool PickFor(DPMode mode, BarrierPickUse use, const char* noneMessage);
  // Facilities and sectors.
  void MovePress(bool facility, double x, double y);
  void MoveDrag(bool facility, double x, double y);
  void MoveRelease(bool facility, double x, double y);
  void MoveMark(bool facility, double x, double y, Rgb colour);
  void Undo(bool facility);
  void WriteXY(bool facility, int index);
  void NewFacClick(double x, double y);
  void ChangeClick(bool facility, double x, double y);
  void MoveButton(DPMode mode, const char* question, const char* title);
  void AskAndArm(DPMode mode, const char* question);
  // Renumbering.
  void RenumClick();
  void RenumMark(size_t f, bool numbered);
  void ApplyRenumbering();

  PathWindow& w_;
  Session& s_;
  MapState& maps_;
  Ui& ui_;
  MapPicture& pic_;
  PathEditLinks links_;
  bool barBegun_ = false;
  int16_t moveIndx_ = 0;
};

// The nearest record to (x, y) by straight-line distance: `laterWins` takes the later of equals.
// `use` says which records count; 0 when none does.
int NearestPoint(size_t count, const std::function<bool(size_t)>& use, const std::function<float(size_t)>& px,
                 const std::function<float(size_t)>& py, double x, double y, bool laterWins);

}  // namespace tavri
