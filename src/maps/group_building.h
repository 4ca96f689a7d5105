// The group in hand on the Groups window (FrmDG) without its widgets: its type and number, the
// marks and the member list, the three group mouse modes, MarkGrp, the click and rectangle
// selection, ClearButtons and ClearMenu, saving the marks as the group's designation, and the
// ring groups.
//
// Design note: the members are the SelectionList's entries (the facility list for a facility
// group, the sector list for a sector group), which the group-parameter commands read; every
// operation keeps an item in the list exactly when its mark is set. What belongs to the window
// around (the full redraw with its labels, the pan mode, the ring dialog) is reached through
// GroupsBuildHost; ZoomMode is MapState's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
struct MapState;
struct MainGrids;
class Ui;
class MapPicture;
class WorkerPool;

inline constexpr int kGroupNumbers = 75;

inline constexpr const char* kInvalidGroupNumber = "Invalid group number";
inline constexpr const char* kNoGroupForAdd = "You must choose a group number before adding items";
inline constexpr const char* kNoGroupForDelete = "You must choose a group number before deleting items";
inline constexpr const char* kNoGroupForRing = "You must choose a group number before creating a ring group";
inline constexpr const char* kAllSectorsIn = "All sectors are in the group - cannot add more";
inline constexpr const char* kNoSectorToAdd = "There are no sectors to add to group";
inline constexpr const char* kNoSectorToDelete = "There are no sectors to delete";
inline constexpr const char* kAllFacilitiesIn = "All facilities are in the group - cannot add more";
inline constexpr const char* kNoOpenFacility = "Cannot find open facility to add";
inline constexpr const char* kNoFacilityToDelete = "There are no facilities in this group";
inline constexpr const char* kNoGroupToSave = "There is no current group to save";
inline constexpr const char* kNoFacGroupToExtend =
    "You must choose a facility group number before creating an extended facility group";
inline constexpr const char* kNoMembersToExtend = "You must have facilities in a group before you extend it.";
inline constexpr const char* kAllFacGroupsInUse =
    "All facility groups are in use.  Please enter the number ot the group you wish to replace or leave the 0 to "
    "exit this request.";
inline constexpr const char* kRingSizePrompt = "What is the ring size (radius) of the extension?";
inline constexpr const char* kRingSizeZero = "Ring size l must be a nonzero number.";
inline constexpr const char* kRingSizeNotNumber = "Ring size must be a nonzero number.";
inline constexpr const char* kExtendedGroupSaved = "Extended group saved";
inline constexpr const char* kNoExtensions =
    "The parameters you chose created no extensions to the group.  No group was created.";
inline constexpr const char* kSectorGroupsOnly = "This function is only available for sector groups";

// "Do you want to delete the current facility group 7?" / "... sector group 7?".
std::string DeleteGroupQuestion(bool facility, int group);
// The save's overflow message for group n.
std::string GroupOverflowMessage(bool facility, int group);

// The group mouse modes of the window; zoom and pan are the window's view modes.
enum class GroupBuildMode : uint8_t { AddItem, DelItem, Rect };

// What the group controls show, written by the commands.
struct GroupControls {
  bool optFacil = true;  // false: optSector
  int CmbGrp = -1;       // the chosen list position: -1 none, 0 the blank entry, 1..75
  std::vector<std::string> CmbGrpList;
  // The group-parameter controls.
  bool cmdSetCurveVisible = false;
  bool mnuSetParamFacil = false;
  bool mnuSetParamSector = false;
  bool mnuAdjParamFacil = false;
  bool mnuAdjParamSector = false;
};

// What the ring dialog hands back (RingGroupSpec): centre 0 means no request.
struct RingGroupSpec {
  int16_t centre = 0;
  int16_t rings = 0;
  float interval = 0;
};

// The window around the group building.
class GroupsBuildHost {
 public:
  virtual ~GroupsBuildHost() = default;
  // The full redraw of the map followed by the value labels on show.
  virtual void RedrawWithLabels() = 0;
  // The whole model again (InitPicFull).
  virtual void FullView() = 0;
  // PanMode off, its button back to the normal colour.
  virtual void DisarmPan() = 0;
  // Picture1's pointer back to the arrow.
  virtual void ArrowPointer() {}
  // frmRingGroup, modal; it leaves its OK's values in spec.
  virtual void ShowRingDialog(RingGroupSpec& spec) = 0;
  // FrmShowSelSec, modal; true when SectorShowFlags hold the marks of a condition.
  virtual bool ShowSelSec() { return false; }
};

class GroupBuilder {
 public:
  GroupBuilder(Session& s, MapState& maps, MainGrids& grids, Ui& ui, MapPicture& pic, GroupsBuildHost& host,
               WorkerPool& pool);

  // The group part of the window's activation. False (nothing done) while a ring group is being
  // made. Unsaved changes are offered for saving first; then the group in hand is forgotten, the
  // marks sized to the model, Facility chosen, the modes disarmed and the parameter menus
  // disabled.
  bool Activate();

  // ---- The group in hand
  void optFacilClick();
  void optSectorClick();
  void CmbGrpClick(int position);
  void MarkGrp();
  bool FacilityType() const { return controls.optFacil; }
  // " Do you want to save the changes?" when the group in hand has unsaved changes: Yes saves,
  // No forgets them.
  void AskToSave();

  // ---- Modes
  bool Armed(GroupBuildMode m) const;
  std::optional<Rgb> ButtonFace(GroupBuildMode m) const;  // nothing: savecolor
  void cmdAddItemClick();
  void cmdDelItemClick();
  void cmdRectClick();
  void ClearButtons();
  void ClearMenu();
  // The window's own view modes disarm the group modes when they are armed.
  void DisarmGroupModes();

  // ---- Picture1's mouse (left button, user coordinates); true when a group mode took the event.
  bool Press(double x, double y);
  bool Move(double x, double y);
  bool Release(double x, double y);

  // ---- Saving (cmdSave)
  // False when the group was too long to save whole (its message said so).
  bool cmdSaveClick();

  // The model changed in place since the group in hand was drawn: its members follow their records
  // by key (`facilities`, `sectors`: the record each drawn one is now, 0 gone), so that a member
  // deleted since leaves the group and no other record takes its place.
  void FollowRecords(const std::vector<int16_t>& facilities, const std::vector<int16_t>& sectors);
  // The members in hand drawn as marks, as they stand now (after FollowRecords), saved or not.
  void MarkInHand();

  // ---- Ring groups
  void cmdRingClick();
  void CreateRingGrp(int16_t ifac, float dist, int16_t index);

  // ---- Groups made by a rule: the facility group in hand extended by a ring size into a free
  // (or a named) group, and the sector group in hand made of the sectors meeting a condition.
  void cmdExtFacGrpClick();
  void cmdSectorParamClick();

  GroupControls controls;

  // The window's state (names as the window's own).
  int16_t CurrentGrpNo = 0;
  bool RingGrpBusy = false;
  std::vector<bool> facMarked;  // [record], from 1
  std::vector<bool> secMarked;
  bool facGrpChanged = false;
  bool secGrpChanged = false;
  bool addItemMode = false;
  bool delItemMode = false;
  bool rectMode = false;
  float dragStartX = 0, dragStartY = 0, dragLastX = 0, dragLastY = 0;
  float dpsize = 0;

 private:
  void FillGroupList();
  void ArmClickMode(bool add);
  void SizeMarks();
  int16_t& ListCount();
  void Append(bool facility, int i);
  void RemoveAt(bool facility, int position);
  void ClearMarks(bool facility);
  void MeasureMarks();
  void DrawMember(bool facility, int i);
  void DrawRemoved(bool facility, int i);
  void FacilityMenus(bool on);
  void SectorMenus(bool on);
  void ClickAdd(bool facility, double x, double y);
  void ClickDelete(bool facility, double x, double y);
  void RectangleSelect(double x, double y);
  void RubberBox();
  // False when the text overflowed (the pieces that fitted are kept, the message shown).
  // keysOnly: every member's key alone, no ranges.
  bool SaveGroup(bool facility, bool keysOnly = false);
  int FirstBlankFacGroup() const;
  bool AskReplacedGroup(int& target);
  bool AskRingSize(float& size);
  void WriteGroupRow(bool facility, int group, const std::string& text);
  bool AskDeleteSaved(bool facility, int group);
  void CreateMultiRingGrp(int16_t ifac, float dist, int16_t n);
  void EnsureDistances();
  std::vector<float> RingDistances(bool facility, int16_t ifac);

  Session& s_;
  MapState& maps_;
  MainGrids& grids_;
  Ui& ui_;
  MapPicture& pic_;
  GroupsBuildHost& host_;
  WorkerPool& pool_;
  double markSize_ = 0;
};

// ---- frmRingGroup

struct RingDialogTexts {
  std::string txtFacil;
  std::string txtRingCnt;
  std::string txtInterval;
};

enum class RingDialogEnd { Stay, Done, Cancelled };

struct RingDialogResult {
  RingDialogEnd end = RingDialogEnd::Stay;
  std::string focus;  // the box that takes the focus when the dialog stays
};

inline constexpr const char* kRingDialogCaption = "Ring Group Parameteres";
inline constexpr const char* kRingCentreLabel = "Facility at the center of the ring(s):";
inline constexpr const char* kRingCountLabel = "Number of rings:";
inline constexpr const char* kRingIntervalLabel = "Interval size (radius for first ring):";
inline constexpr const char* kRingNote =
    "Note: All groups will be automatically saved. Only the innermost group wil be displayed.";

// CmdOK of frmRingGroup: the checks in order, each failure with its message and the box for the
// focus; the start group is the Groups window's chosen number, the type its option. The groups
// in the way are asked about only when every box is taken; a Yes blanks that group at once. Done
// leaves the request in spec.
RingDialogResult RingDialogOK(Session& s, MainGrids& grids, Ui& ui, bool facility, int start,
                              const RingDialogTexts& texts, RingGroupSpec& spec);

// A group's definition made blank at once, and its row of the group grid with it (a row left with
// the old text would write it back at the grid's next store).
void BlankGroup(Session& s, MainGrids& grids, bool facility, int group);

}  // namespace tavri
