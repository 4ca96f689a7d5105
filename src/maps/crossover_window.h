// The Crossover window (FrmDCO) without its widgets: two facilities and a share cutoff show the
// sectors where both facilities' market shares reach the cutoff, with the two facilities described
// beside the map and the view outlined on an overview of the whole model.
//
// Design note: as the other map windows, the commands write the boxes' and labels' texts into
// DCOControls for the form to copy. The window draws on two MapPictures the form owns: the map
// (cleared and drawn whole for every pair) and the overview (drawn once per opening; only the view's
// outline moves on it, in XOR). The share cutoff and the overview's outline are the window's own;
// the view, MapWidth, DataBounds and ZoomMode are the shared map state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/sheet_types.h"
#include "calc/route_types.h"
#include "maps/overview_map.h"
#include "maps/path_window.h"

namespace tavri {

struct Session;
struct MapState;
class Ui;
class MapPicture;

inline constexpr const char* kNoCrossoverModelMessage = "There must be facilities and sectors to display crossover";
// The overview's message when the model has no extent at all.
inline constexpr const char* kCrossoverNoLocationOpen =
    "Model does not have valid location information. There must be at least two different locations in order to "
    "draw a map.  Complete location information for facilities and sectors before requesting display";
// The pair view's message, its parts joined as the window has always joined them.
inline constexpr const char* kCrossoverNoLocation =
    "Model does not have valid location information. Complete location information forfacilities and sectors before "
    "requesting display";
inline constexpr const char* kNoSectorsForShare = "There are no sectors for this market share";
inline constexpr const char* kNotValidShareCutoff = " is not a valid market share cutoff";
// An emptied box has no text to name: the message names the range instead.
inline constexpr const char* kBlankShareCutoff = "A blank is not a valid market share cutoff (0.0-99.9)";
inline constexpr const char* kShareCutoffRange = " is not a valid market share cutoff (0.0-99.9)";
inline constexpr const char* kCrossoverPrintErrorLabel = " Display Crossover CmdPrint - Error # ";

// The design places of the controls along the top, in twips (left, top, width, height).
inline constexpr ControlPlace kTxtFacPlace0{960, 315, 975, 420};

// Picture1, Picture2 and Label1_0 .. Label1_13 placed for a maximised window of outer width W and
// height H twips: the square map from the top row down, the overview touching its right edge with
// both ending 400 above the bottom, and the fourteen labels filling the column right of the map
// from its top to the overview's (moved right and widened on a wide window).
std::vector<std::pair<std::string, ControlPlace>> DCOLayout(int W, int H);

// The box the pair's view is fitted to: the two facilities and every sector where both their shares
// reach the cutoff.
ModelBounds PairBounds(const Session& s, int fac1, int fac2, float cutoff);

// Grid lines of the pair's map: one each way per mile (per kilometre, 1.6 times as many, in a
// kilometre model) of the view's width; none when they cannot be counted in 16 bits.
int CrossoverGridLines(float mapWidth, bool kilometres);

// The seven side labels of one facility (position 1..count).
std::array<std::string, 7> CrossoverLabels(const Session& s, int facility);

struct DCOControls {
  std::array<std::string, 2> txtFac;
  std::string txtMScut = " 0.0";
  std::array<std::string, 14> Label1;
  // The control that takes the focus after the command ("txtFac_0", "txtFac_1", "txtMScut");
  // empty: unchanged.
  std::string focus;
};

class CrossoverWindow {
 public:
  CrossoverWindow(Session& s, MapState& maps, Ui& ui, MapPicture& map, MapPicture& overview);

  // Run where ShowCrossover sets the Path window's drawn legs to none.
  void SetPathLegsCleared(std::function<void()> cleared) { pathLegsCleared_ = std::move(cleared); }

  // ShowCrossover's first steps: the overview's outline forgotten and the zoom disarmed; false
  // after its message when the model has no facilities or no sectors (the window is not shown).
  bool BeginShow();
  // ShowCrossover's steps once the window is shown, activated and laid out: both pictures
  // cleared, the whole model fitted into the overview and drawn there, the focus in the first box.
  // False after the location message (the window stays open, blank).
  bool OpenViews();
  // The window's activation: the pair forgotten, the boxes emptied and the cutoff back to the
  // system settings' market share cutoff.
  void Activate();
  // The pair's map and labels emptied, the pair forgotten.
  void ClearPair();
  // The close box: the window's state forgotten as when it was loaded.
  void Unload();

  // The boxes' entries as the window reads them: false after the refusal's message, the
  // facility box emptied, the cutoff box back to its cutoff or to 0.0. A text already taken is
  // taken again without a step.
  bool FacLostFocus(int index);
  bool CutLostFocus();

  // The whole drawing of one pair (facility positions 1..count), its figures first brought up to
  // date for the model as it now is (Session::mainEdit); false, with nothing shown, when they
  // could not be.
  bool DrawMktShare(int fac1, int fac2);
  // The model changed in place since the window drew it: the cutoff and the boxes' entries are
  // kept, the pair on show follows its records by key (or goes with one gone) and is drawn again,
  // with both pictures, from the model as it now is. facilitiesNow: DrawnModel's record of each.
  void ModelChangedInPlace(const std::vector<int16_t>& facilitiesNow);

  void cmdZoomClick();
  void cmdFullScrnClick();
  void cmdShowSisBarClick();
  // The redraw before the print's capture: the pair on show in the present view, else nothing.
  void RedrawForPrint();

  // The map picture's mouse events (user coordinates).
  void Press(double x, double y, bool left);
  void Move(double x, double y, bool left);
  void Release(double x, double y, bool left);

  bool ZoomArmed() const;
  bool HasPair() const { return crossFac1 > 0 && crossFac2 > 0; }

  DCOControls controls;

  std::array<bool, 2> facValid{};
  std::array<int16_t, 2> facPending{};
  int16_t crossFac1 = 0;
  int16_t crossFac2 = 0;
  std::array<std::string, 2> facText;
  std::string cutText;
  float ShareCutoff = 0;
  OverviewOutline OverviewRect;
  float dragStartX = 0, dragStartY = 0, dragLastX = 0, dragLastY = 0;

 private:
  bool FitPairView(int fac1, int fac2);
  void ApplyView();
  void ClearMap();

  Session& s_;
  MapState& maps_;
  Ui& ui_;
  MapPicture& pic_;
  MapPicture& pic2_;
  std::function<void()> pathLegsCleared_;
  bool pressed_ = false;
  // A view was fitted to a pair since the window opened: a zoom armed before that fits the first
  // pair all the same, since the view then still shows the whole model.
  bool pairViewFitted_ = false;
};

}  // namespace tavri
