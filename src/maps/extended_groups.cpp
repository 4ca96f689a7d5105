// Groups made by a rule on the Groups window: Create Extended Fac Grp (the facility group in hand
// plus every facility within a ring size of one of its members, saved under a free group) and
// Create Sector Group by Param (the sectors meeting a condition of the sector selection dialog).

#include <cmath>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/notice.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/group_building.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "session/session.h"

namespace tavri {

namespace {

template <typename Def>
bool Blank(const Def& def) {
  return Trim(CutAtNul(def.str())).empty();
}

// The straight line between two points in working units, as the route measure takes it.
double Straight(double ax, double ay, double bx, double by) {
  const double dx = ax - bx;
  const double dy = ay - by;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

int GroupBuilder::FirstBlankFacGroup() const {
  for (int n = 1; n <= kGroupNumbers; ++n)
    if (Blank(s_.model.FacilityGroupDefs[static_cast<size_t>(n)])) return n;
  return 0;
}

// Every group in use: the number of the one to replace. Its definition stays until the extended
// group is saved over it, so a later Cancel or an extension that adds nothing loses nothing.
bool GroupBuilder::AskReplacedGroup(int& target) {
  const std::string answer = ui_.InputBox(kAllFacGroupsInUse, "", "0").value_or("");
  if (!IsNumber(answer)) {
    ui_.MsgBox(answer + " is not a valid facility group number.");
    return false;
  }
  const NumResult<int16_t> n = ParseWhole16(answer);
  if (!n.ok() || n.value < 1 || n.value > kGroupNumbers) {
    ui_.MsgBox(answer + " is an invalid facility group.  (1 to " + std::to_string(kGroupNumbers) + " valid.");
    return false;
  }
  target = n.value;
  return true;
}

bool GroupBuilder::AskRingSize(float& size) {
  for (;;) {
    const std::optional<std::string> answer = ui_.InputBox(kRingSizePrompt);
    if (!answer || answer->empty()) return false;
    const NumResult<float> v = IsNumber(*answer) ? ParseFloat32(*answer) : NumResult<float>{0, NumError::NotNumber};
    if (v.ok() && v.value != 0) {
      size = v.value;
      return true;
    }
    const char* message = v.ok() ? kRingSizeZero : kRingSizeNotNumber;
    if (ui_.MsgBox(message, MsgStyle(MsgButtons::RetryCancel)) != Answer::Retry) return false;
  }
}

void GroupBuilder::cmdExtFacGrpClick() {
  ClearButtons();
  if (!controls.optFacil || CurrentGrpNo <= 0 || CurrentGrpNo > kGroupNumbers) {
    ui_.MsgBox(kNoFacGroupToExtend);
    return;
  }
  if (Blank(s_.model.FacilityGroupDefs[static_cast<size_t>(CurrentGrpNo)])) {
    ui_.MsgBox(kNoMembersToExtend);
    return;
  }
  int target = FirstBlankFacGroup();
  if (target > 0) {
    ui_.MsgBox("The new facility group will be group number " + std::to_string(target));
  } else if (!AskReplacedGroup(target)) {
    return;
  }
  float size = 0;
  if (!AskRingSize(size)) return;

  SizeMarks();
  MeasureMarks();
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.SetDrawMode(DrawMode::Copy);
  pic_.SetFillColor(Rgb{255, 255, 255});
  const Model& m = s_.model;
  const size_t n = FacilitiesInUse(m);
  // The distance as the groups display measures two facilities (CalcBarrierDist with fac 0: the
  // straight line in working units) times the map scale, the unit the ring size is typed in.
  const WorkFrame frame = WorkFrameOf(m.Header, GetModelBounds(m));
  Notices notices;
  std::vector<double> wx(n + 1), wy(n + 1);
  for (size_t j = 1; j <= n; ++j) {
    wx[j] = WorkX(frame, m.Facilities[j].X, notices);
    wy[j] = WorkY(frame, m.Facilities[j].Y, notices);
  }
  if (!notices.empty()) ShowNotices(ui_, notices);
  const float scale = m.Header.MapScale;
  // Only the members at the start are centres, so an extension never extends itself.
  const int centres = ListCount();
  std::vector<size_t> centre(static_cast<size_t>(centres));
  for (int k = 1; k <= centres; ++k)
    centre[static_cast<size_t>(k - 1)] = static_cast<size_t>(s_.selection.FacilityList[static_cast<size_t>(k)]);
  int added = 0;
  for (size_t j = 1; j <= n; ++j) {
    if (facMarked[j]) continue;
    for (const size_t c : centre) {
      if (c < 1 || c > n) continue;
      const float d = static_cast<float>(Straight(wx[j], wy[j], wx[c], wy[c])) * scale;
      if (!(d <= size)) continue;
      Append(true, static_cast<int>(j));
      DrawMember(true, static_cast<int>(j));
      ++added;
      break;
    }
  }
  if (added == 0) {
    ui_.MsgBox(kNoExtensions);
    return;
  }
  facGrpChanged = true;
  CurrentGrpNo = static_cast<int16_t>(target);
  // An overflow has said so itself; the pieces kept are shown as the target group all the same.
  if (SaveGroup(true)) ui_.MsgBox(kExtendedGroupSaved);
  CmbGrpClick(target);
}

void GroupBuilder::cmdSectorParamClick() {
  CurrentGrpNo = static_cast<int16_t>(controls.CmbGrp);
  if (controls.optFacil) {
    ui_.MsgBox(kSectorGroupsOnly);
    return;
  }
  if (CurrentGrpNo <= 0 || CurrentGrpNo > kGroupNumbers) {
    ui_.MsgBox(kNoGroupForRing);
    return;
  }
  const auto group = static_cast<size_t>(CurrentGrpNo);
  if (!Blank(s_.model.SectorGroupDefs[group])) {
    if (ui_.MsgBox(DeleteGroupQuestion(false, CurrentGrpNo), MsgStyle(MsgButtons::YesNo)) != Answer::Yes) return;
    BlankGroup(s_, grids_, false, CurrentGrpNo);
  }
  ClearMarks(false);
  // The window's activation leaves the group in hand alone while the dialog is up.
  RingGrpBusy = true;
  if (!host_.ShowSelSec()) {
    RingGrpBusy = false;
    return;
  }
  ListCount() = 0;
  s_.model.SectorGroupDefs[group].set("");
  SizeMarks();
  MeasureMarks();
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.SetDrawMode(DrawMode::Copy);
  pic_.SetFillColor(Rgb{255, 255, 255});
  const Vec1<int16_t>& flags = s_.model.SectorShowFlags;
  for (size_t i = 1; i < secMarked.size(); ++i) {
    secMarked[i] = i <= flags.size() && flags[i] != 0;
    if (!secMarked[i]) continue;
    Append(false, static_cast<int>(i));
    DrawMember(false, static_cast<int>(i));
  }
  // Saved as a plain list of keys, with the save's grid row, group count and overflow message,
  // so the next store of the sector-group grid keeps it.
  secGrpChanged = true;
  SaveGroup(false, true);
  maps_.Flags.SectorSelectionMode = false;
  RingGrpBusy = false;
  SectorMenus(true);
  FacilityMenus(false);
}

}  // namespace tavri
