// The Path window's barrier edits: the barrier buttons, their mouse modes and the picker's rules.
#include <algorithm>
#include <cmath>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "grids/barrier_grid.h"
#include "grids/input_grids.h"
#include "grids/main_grids.h"
#include "maps/display_model.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_edits.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kSideGrey{200, 200, 200};

// A crosspoint's cross of half size h.
void Cross(MapPicture& pic, double x, double y, double h, Rgb colour) {
  pic.Line(x - h, y - h, x + h, y + h, colour);
  pic.Line(x - h, y + h, x + h, y - h, colour);
}

// Room for one more barrier: the header's maximum, never beyond the array.
size_t BarrierRoom(const Model& m) {
  // The negative maximum is raised to 0 before the cast, since as a size_t it would become huge. A
  // maximum of 500 over an array of 200 gives 200.
  return std::min(static_cast<size_t>(std::max<int16_t>(m.Header.MaxBarriers, 0)), m.Barriers.size());
}

}  // namespace

// ---- FrmBarID

const char* BarrierPickLabel(BarrierPickUse use) {
  switch (use) {
    case BarrierPickUse::AddCrosspoint: return "Add CrossPoint to Barrier";
    case BarrierPickUse::AddWeights: return "Add weights to Barrier";
    case BarrierPickUse::Delete: return "Delete Barrier";
  }
  return "";
}

// Entry 0 is barrier 1, so BarrierPickOK adds one to the chosen position to get the index back.
std::vector<std::string> BarrierPickEntries(const Model& m) {
  std::vector<std::string> out;
  for (size_t b = 1; b <= BarriersInUse(m); ++b) out.push_back(MapKeyText(m.Barriers[b].BarrierKey));
  return out;
}

int16_t BarrierPickOK(const Model& m, BarrierPickUse use, int position, Ui& ui) {
  const int index = position + 1;
  // Position -1, with nothing chosen, becomes index 0 and is turned away here, as is a position
  // past the last barrier.
  if (index < 1 || static_cast<size_t>(index) > BarriersInUse(m)) return 0;
  if (use == BarrierPickUse::AddCrosspoint &&
      CrosspointsInUse(m.Barriers[static_cast<size_t>(index)].CrossCount) >= kMaxCrosspoints) {
    ui.MsgBox("Barrier " + std::to_string(index) +
              " already has the maximum number of crosspoints.  Choose another barrier or cancel.");
    return 0;
  }
  return static_cast<int16_t>(index);
}

// ---- PathEdits: construction and dispatch

PathEdits::PathEdits(PathWindow& w, Session& s, MapState& maps, Ui& ui, MapPicture& pic)
    : w_(w), s_(s), maps_(maps), ui_(ui), pic_(pic) {}

// Only the drags, a new barrier and the facility and sector moves, use all three stages. The other
// edits act on the press alone, except renumbering, which waits for the click. Zoom and map
// panning do nothing here.
void PathEdits::Handle(DPMode mode, MouseStage stage, double x, double y) {
  switch (mode) {
    case DPMode::AddBar:
      if (stage == MouseStage::Press) AddBarPress();
      if (stage == MouseStage::Move) AddBarMove(x, y);
      if (stage == MouseStage::Release) AddBarRelease(x, y);
      return;
    case DPMode::AddXpt:
      if (stage == MouseStage::Press) AddXptClick(x, y);
      return;
    case DPMode::AddWt:
      if (stage == MouseStage::Press) AddWtClick(x, y);
      return;
    case DPMode::DelXpt:
      if (stage == MouseStage::Press) DelXptClick(x, y);
      return;
    case DPMode::MoveFac:
    case DPMode::MoveSec: {
      const bool facility = mode == DPMode::MoveFac;
      if (stage == MouseStage::Press) MovePress(facility, x, y);
      if (stage == MouseStage::Move) MoveDrag(facility, x, y);
      if (stage == MouseStage::Release) MoveRelease(facility, x, y);
      return;
    }
    case DPMode::NewFac:
      if (stage == MouseStage::Press) NewFacClick(x, y);
      return;
    case DPMode::ChgFac:
    case DPMode::ChgSec:
      if (stage == MouseStage::Press) ChangeClick(mode == DPMode::ChgFac, x, y);
      return;
    case DPMode::ReNum:
      if (stage == MouseStage::Click) RenumClick();
      return;
    case DPMode::Zoom:
    case DPMode::MoveMap: return;
  }
}

void PathEdits::RefillBarGrid() {
  if (!links_.grids) return;
  // The guard lives until the function returns, so it covers the whole refill.
  GridEventsOff off(s_.run);
  LoadBarGrid(s_.model, links_.grids->spbarr, ui_);
}

// ---- Add a barrier

void PathEdits::AddBarPress() {
  Model& m = s_.model;
  s_.calc.DistancesCalculated = false;
  s_.calc.PullCalculated = false;
  // Stays false when the array is full, which makes the move and release that follow this press
  // leave the model alone.
  barBegun_ = false;
  const size_t n = BarriersInUse(m) + 1;
  if (n > BarrierRoom(m)) {
    ui_.MsgBox(kMaxBarriers);
    return;
  }
  w_.BarriersEdited = true;
  // The first barrier gets key 100, later ones the largest key in use plus 100, so the new key is
  // unique whatever the order: 100, 300, 200 gives 400.
  int32_t key = 100;
  if (n > 1) {
    int32_t largest = m.Barriers[1].BarrierKey;
    for (size_t b = 2; b < n; ++b) largest = std::max(largest, m.Barriers[b].BarrierKey);
    key = largest + 100;
  }
  // The barrier counts from the press on, as a line of no length at the press point; the release
  // finds it again as the last one in use.
  m.Header.BarrierCount = static_cast<int16_t>(n);
  BarrierRec& bar = m.Barriers[n];
  // The slot may still hold the record of a deleted barrier, because deleting only lowers the
  // count. Starting from an empty record drops its crosspoints and weights.
  bar = BarrierRec{};
  bar.BarrierKey = key;
  bar.Description.set("");
  bar.X1 = bar.X2 = w_.pressX;
  bar.Y1 = bar.Y2 = w_.pressY;
  barBegun_ = true;
}

void PathEdits::AddBarMove(double x, double y) {
  if (!barBegun_) return;
  // Drawn twice in not-XOR the old line vanishes, so the map beneath stays whole.
  pic_.Line(w_.pressX, w_.pressY, w_.lastX, w_.lastY, kBlack);
  pic_.Line(w_.pressX, w_.pressY, x, y, kBlack);
  w_.lastX = static_cast<float>(x);
  w_.lastY = static_cast<float>(y);
}

void PathEdits::AddBarRelease(double x, double y) {
  if (!barBegun_) {
    // Even with no barrier begun, the picture must leave the drag's inverting mode, or later
    // drawing would invert the map instead of covering it.
    pic_.SetDrawMode(DrawMode::Copy);
    return;
  }
  barBegun_ = false;
  Model& m = s_.model;
  const size_t n = BarriersInUse(m);
  // The last drag line has to be erased while the inverting mode is still set; only then does Copy
  // mode draw the final one.
  pic_.Line(w_.pressX, w_.pressY, w_.lastX, w_.lastY, kBlack);
  pic_.SetDrawMode(DrawMode::Copy);
  pic_.Line(w_.pressX, w_.pressY, x, y, kBlack);
  pic_.CurrentX = (w_.pressX + x) / 2;
  pic_.CurrentY = (w_.pressY + y) / 2;
  pic_.SetForeColor(kBlack);
  BarrierRec& bar = m.Barriers[n];
  pic_.Print(MapKeyText(bar.BarrierKey));
  bar.X1 = w_.pressX;
  bar.Y1 = w_.pressY;
  bar.X2 = static_cast<float>(x);
  bar.Y2 = static_cast<float>(y);
  w_.SetArmed(DPMode::AddBar, false);
  // Adding a barrier leads straight into adding its crosspoints: with barIndx on the new barrier,
  // the next clicks on the map go to AddXptClick.
  w_.SetArmed(DPMode::AddXpt, true);
  w_.barIndx = static_cast<int16_t>(n);
  RefillBarGrid();
}

// ---- Crosspoints

void PathEdits::AddXptClick(double x, double y) {
  Model& m = s_.model;
  // barIndx can outlive its barrier: deleting the last of three leaves it at 3 with two in use,
  // and this test then ignores the click.
  if (w_.barIndx < 1 || static_cast<size_t>(w_.barIndx) > BarriersInUse(m)) return;
  BarrierRec& bar = m.Barriers[static_cast<size_t>(w_.barIndx)];
  int16_t k = CrosspointsInUse(bar.CrossCount);
  if (k < kMaxCrosspoints) {
    Cross(pic_, x, y, w_.dpsize, kMagenta);
    ++k;
    bar.CrossCount = k;
    bar.CrossX[static_cast<size_t>(k)] = static_cast<float>(x);
    bar.CrossY[static_cast<size_t>(k)] = static_cast<float>(y);
    w_.BarriersEdited = true;
    s_.calc.DistancesCalculated = false;
    s_.calc.PullCalculated = false;
    RefillBarGrid();
    // The tenth crosspoint is stored and then falls through to the message and the disarming, so
    // the mode ends at once. A barrier that was already full comes straight there with nothing
    // stored.
    if (k < kMaxCrosspoints) return;
  }
  ui_.MsgBox(kMaxCrosspointsMessage);
  w_.SetArmed(DPMode::AddXpt, false);
  w_.controls.pointer = PathPointer::Arrow;
}

void PathEdits::DelXptClick(double x, double y) {
  Model& m = s_.model;
  s_.calc.DistancesCalculated = false;
  s_.calc.PullCalculated = false;
  // Only crosspoints nearer than 1000 map units can be found. The strict comparison below keeps
  // the first of equally near ones.
  double best = 1000;
  size_t bb = 0;
  int16_t kk = 0;
  for (size_t b = 1; b <= BarriersInUse(m); ++b) {
    const BarrierRec& bar = m.Barriers[b];
    for (int16_t k = 1; k <= CrosspointsInUse(bar.CrossCount); ++k) {
      const double d = std::hypot(bar.CrossX[static_cast<size_t>(k)] - x, bar.CrossY[static_cast<size_t>(k)] - y);
      if (d < best) {
        best = d;
        bb = b;
        kk = k;
      }
    }
  }
  if (bb == 0) {
    ui_.MsgBox(kNoXptFound);
    return;
  }
  BarrierRec& bar = m.Barriers[bb];
  const int16_t n = CrosspointsInUse(bar.CrossCount);
  // A barrier without weights must keep one crosspoint. With either weight set, its last one may
  // go too.
  if (bar.Weight1 == 0 && bar.Weight2 == 0 && n == 1) {
    ui_.MsgBox(kOnlyXpt);
    return;
  }
  // The wider white pen covers the magenta cross, and this must happen before the shift below
  // overwrites its coordinates.
  pic_.SetDrawWidth(2);
  Cross(pic_, bar.CrossX[static_cast<size_t>(kk)], bar.CrossY[static_cast<size_t>(kk)], w_.dpsize, kRgbWhite);
  pic_.SetDrawWidth(1);
  // Closes the gap so the used crosspoints stay contiguous from 1. Deleting 2 of 4 moves 3 to 2
  // and 4 to 3, clears slot 4 and leaves a count of 3.
  for (int16_t k = kk; k < n; ++k) {
    bar.CrossX[static_cast<size_t>(k)] = bar.CrossX[static_cast<size_t>(k + 1)];
    bar.CrossY[static_cast<size_t>(k)] = bar.CrossY[static_cast<size_t>(k + 1)];
  }
  bar.CrossX[static_cast<size_t>(n)] = 0;
  bar.CrossY[static_cast<size_t>(n)] = 0;
  bar.CrossCount = static_cast<int16_t>(n - 1);
  RefillBarGrid();
}

// ---- Weights

float PathEdits::AskWeight(const char* prompt) {
  const std::string s = ui_.InputBox(prompt, kWeightTitle, "").value_or("");
  const NumResult<double> v = ParseDouble(s);
  if (!v.ok()) {
    ui_.MsgBox(s + " is not a numeric weight.  One will be used.");
    return 1;
  }
  if (v.value > 10) {
    ui_.MsgBox(s + " is greater than the maximum of 10.  Ten will be used.");
    return 10;
  }
  const auto f = static_cast<float>(v.value);
  // Both sides are singles on purpose of equality: the single nearest .01 is slightly below the
  // double .01, so comparing with the double would refuse a typed .01.
  if (f >= 0.01F) return f;
  ui_.MsgBox(s + " is less than the minimum of .01.  .01 will be used.");
  return 0.01F;
}

void PathEdits::AddWtClick(double x, double y) {
  Model& m = s_.model;
  if (w_.barIndx < 1 || static_cast<size_t>(w_.barIndx) > BarriersInUse(m)) return;
  const auto b = static_cast<size_t>(w_.barIndx);
  m.Barriers[b].SideX = static_cast<float>(x);
  m.Barriers[b].SideY = static_cast<float>(y);
  s_.calc.DistancesCalculated = false;
  s_.calc.PullCalculated = false;
  w_.BarriersEdited = true;
  // One click gives one side point, so the mode ends before the two questions are asked. The
  // clicked side belongs to the first weight.
  w_.SetArmed(DPMode::AddWt, false);
  const float w1 = AskWeight(kFirstWeight);
  m.Barriers[b].Weight1 = w1;
  const float w2 = AskWeight(kSecondWeight);
  m.Barriers[b].Weight2 = w2;
  const BarrierRec& bar = m.Barriers[b];
  if (bar.SideX != 0 && bar.SideY != 0) {
    pic_.SetForeColor(kSideGrey);
    pic_.SetDrawStyle(PenStyle::DashDotDot);
    pic_.Line(bar.X1, bar.Y1, bar.SideX, bar.SideY, kSideGrey);
    pic_.Line(bar.X2, bar.Y2, bar.SideX, bar.SideY, kSideGrey);
    pic_.CurrentX = bar.SideX;
    pic_.CurrentY = bar.SideY;
    pic_.Print(GeneralNumber(bar.Weight1) + " - " + GeneralNumber(bar.Weight2));
    pic_.SetForeColor(kBlack);
    pic_.SetDrawStyle(PenStyle::Solid);
  }
  RefillBarGrid();
}

// ---- The barrier buttons

void PathEdits::cmdAddBarClick() {
  w_.ToggleMode(DPMode::AddBar);
  if (w_.Armed(DPMode::AddBar)) s_.run.BarriersMapEdited = true;
}

// On success barIndx names the barrier the following map clicks work on. A lone barrier is taken
// without asking, so BarrierPickOK's test for a full one is not made; AddXptClick makes it at the
// click. Without dialogs, several barriers count as a cancelled choice.
bool PathEdits::PickFor(DPMode mode, BarrierPickUse use, const char* noneMessage) {
  const size_t n = BarriersInUse(s_.model);
  int16_t chosen = 0;
  if (n == 0) {
    ui_.MsgBox(noneMessage);
  } else if (n == 1) {
    chosen = 1;
  } else if (links_.dialogs) {
    chosen = links_.dialogs->PickBarrier(use);
  }
  if (chosen < 1 || static_cast<size_t>(chosen) > n) {
    w_.SetArmed(mode, false);
    w_.controls.pointer = PathPointer::Arrow;
    return false;
  }
  w_.barIndx = chosen;
  return true;
}

void PathEdits::cmdAddXptClick() {
  // The toggle comes first, so a second press of the button just leaves the mode and never opens
  // the picker.
  w_.ToggleMode(DPMode::AddXpt);
  if (!w_.Armed(DPMode::AddXpt)) {
    w_.controls.pointer = PathPointer::Arrow;
    return;
  }
  if (PickFor(DPMode::AddXpt, BarrierPickUse::AddCrosspoint, kNoBarriersForXpts))
    w_.controls.pointer = PathPointer::Cross;
}

void PathEdits::cmdAddWtClick() {
  w_.ToggleMode(DPMode::AddWt);
  if (!w_.Armed(DPMode::AddWt)) return;
  if (PickFor(DPMode::AddWt, BarrierPickUse::AddWeights, kNoBarriersForWeights)) ui_.MsgBox(kClickWeightSide);
}

void PathEdits::cmdDelXptClick() {
  if (w_.Armed(DPMode::DelXpt)) {
    w_.SetArmed(DPMode::DelXpt, false);
    return;
  }
  // Done by hand rather than through ToggleMode, because the mode is armed only once a deletable
  // crosspoint is known to exist.
  for (DPMode c : ArmClears(DPMode::DelXpt)) w_.SetArmed(c, false);
  w_.controls.pointer = PathPointer::Arrow;
  const Model& m = s_.model;
  const size_t n = BarriersInUse(m);
  bool any = false;
  bool deletable = false;
  for (size_t b = 1; b <= n; ++b) {
    const BarrierRec& bar = m.Barriers[b];
    const int16_t k = CrosspointsInUse(bar.CrossCount);
    any = any || k > 0;
    // The same rule DelXptClick applies to the chosen crosspoint: two or more on a barrier, or a
    // single one on a weighted barrier. If every barrier has at most one and no weights, the mode
    // is not armed.
    deletable = deletable || k > 1 || (k == 1 && (bar.Weight1 > 0 || bar.Weight2 > 0));
  }
  if (n == 0)
    ui_.MsgBox(kNoXptsNoBarriers);
  else if (!any)
    ui_.MsgBox(kNoXptsToDelete);
  else if (!deletable)
    ui_.MsgBox(kNoXptsDeletable);
  else
    w_.SetArmed(DPMode::DelXpt, true);
}

void PathEdits::cmdDelBarClick() {
  w_.ClearDPModes();
  Model& m = s_.model;
  const size_t n = BarriersInUse(m);
  int16_t d = 0;
  if (n == 0) {
    ui_.MsgBox(kNoBarriersToDelete);
    return;
  }
  if (n == 1) {
    // Only a lone barrier needs this question; with several, choosing one in the picker serves as
    // the confirmation.
    if (ui_.MsgBox("Are you sure?", MsgButtons::YesNo, kDeleteBarrierTitle) != Answer::Yes) return;
    d = 1;
  } else {
    d = links_.dialogs ? links_.dialogs->PickBarrier(BarrierPickUse::Delete) : 0;
    if (d < 1 || static_cast<size_t>(d) > n) return;
  }
  // Add bar wt keeps its barrier by index: it follows the records down, and ends with its barrier.
  if (w_.Armed(DPMode::AddWt)) {
    // With weights pending for barrier 5, deleting 3 moves barIndx to 4, deleting 5 ends the mode,
    // and deleting 7 changes nothing.
    if (d == w_.barIndx)
      w_.SetArmed(DPMode::AddWt, false);
    else if (d < w_.barIndx)
      --w_.barIndx;
  } else {
    w_.barIndx = d;
  }
  // Must precede the shift: it works by index, and afterwards that index holds the next barrier.
  w_.HideBarrier(d);
  for (size_t b = static_cast<size_t>(d); b < n; ++b) m.Barriers[b] = m.Barriers[b + 1];
  m.Header.BarrierCount = static_cast<int16_t>(n - 1);
  s_.calc.DistancesCalculated = false;
  RefillBarGrid();
}

// Reads the flag cmdHideBarClick flips, so the caption names what the next click will do.
std::string PathEdits::HideBarCaption() const { return maps_.Flags.BarriersOn ? "Hide Barriers" : "Show Barriers"; }

void PathEdits::cmdHideBarClick() {
  if (!maps_.Flags.BarriersOn) {
    maps_.Flags.BarriersOn = true;
    w_.ShowBar();
    return;
  }
  maps_.Flags.BarriersOn = false;
  for (size_t b = 1; b <= BarriersInUse(s_.model); ++b) w_.HideBarrier(static_cast<int>(b));
}

void PathEdits::cmdShowSisBarClick() {
  MapFlags& f = maps_.Flags;
  f.SisBarsOn = !f.SisBarsOn;
  if (SisterPairsInUse(s_.model) == 0) return;
  // Turning the bars off paints the same lines over in white instead of redrawing the map.
  DrawSisterBars(s_.model, pic_, f.SisBarsOn ? kSisterBarColour : kRgbWhite);
}

}  // namespace tavri
