// Ring groups of the Groups window: Create Ring Group(s), the ring dialog's checks and the groups
// of one ring or of several consecutive rings round a facility.

#include <cmath>
#include <limits>

#include "base/codec.h"
#include "base/notice.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/barrier_route.h"
#include "calc/calc_state.h"
#include "calc/distance_matrix.h"
#include "calc/geometry.h"
#include "grids/cell_checks.h"
#include "maps/group_building.h"
#include "maps/map_picture.h"
#include "session/session.h"

namespace tavri {

namespace {

// Cutting at the first NUL and trimming make a definition that holds only padding count as blank.
// The group number indexes the array unchecked, so callers pass 1 or more: cmdRingClick returns on
// 0 first, and RingDialogOK starts its loop at max(start, 1) and stops at kGroupNumbers or below.
bool SavedBlank(const Session& s, bool facility, int group) {
  const auto& defs = facility ? s.model.FacilityGroupDefs : s.model.SectorGroupDefs;
  return Trim(CutAtNul(defs[static_cast<size_t>(group)].str())).empty();
}

std::string RingWarning(bool facility, float inner, float outer, int32_t centreKey) {
  return std::string(facility ? "Warning: There were no facilities between "
                              : "Warning: There were no sectors between ") +
         GeneralNumber(inner) + " and " + GeneralNumber(outer) + " miles from facility " + MapKeyText(centreKey);
}

std::string GroupList(const std::vector<int>& groups) {
  if (groups.empty()) return "none";
  std::string out;
  for (const int g : groups) out += (out.empty() ? "" : ", ") + std::to_string(g);
  return out;
}

std::string RingGroupsSavedMessage(int start, int end, const std::vector<int>& savedWhole,
                                   const std::vector<int>& cut) {
  const std::string head = "The ring groups start at group number " + std::to_string(start) +
                           " and end at group number " + std::to_string(end) + ".  ";
  const std::string tail = "Only group number " + std::to_string(start) + " will be displayed.";
  if (cut.empty()) return head + "All have been saved.  " + tail;
  // A ring too long for its definition keeps only the part that fits: "all saved" would hide it.
  return head + "Saved whole: " + GroupList(savedWhole) +
         ".  Too long to save whole, check in the main form: " + GroupList(cut) + ".  " + tail;
}

}  // namespace

RingDialogResult RingDialogOK(Session& s, MainGrids& grids, Ui& ui, bool facility, int start,
                              const RingDialogTexts& texts, RingGroupSpec& spec) {
  auto stay = [&](const std::string& message, const char* box) {
    ui.MsgBox(message);
    return RingDialogResult{RingDialogEnd::Stay, box};
  };
  if (!IsNumber(texts.txtRingCnt)) {
    return stay("The number of rings must be a number between 1 and " + std::to_string(kGroupNumbers), "txtRingCnt");
  }
  const NumResult<int16_t> rings = ParseWhole16(texts.txtRingCnt);
  // A number that does not fit a 16-bit whole becomes 0 here, so spec.rings never holds a value
  // from a failed parse.
  spec.rings = rings.ok() ? rings.value : 0;
  if (!rings.ok() || spec.rings < 1 || spec.rings > kGroupNumbers) {
    return stay(" The number of rings must be a positive number less than " + std::to_string(kGroupNumbers),
                "txtRingCnt");
  }
  // The end group is inclusive: start 5 with 3 rings gives 5 + 3 - 1 = 7. An end equal to
  // kGroupNumbers still passes the check below; one more is refused.
  const int end = start + spec.rings - 1;
  if (end >= kGroupNumbers + 1) {
    return stay("Your start group number is " + std::to_string(start) + " and your end group number is " +
                    std::to_string(end) + ".  Your last available group number is " + std::to_string(kGroupNumbers) +
                    ".",
                "txtRingCnt");
  }
  // Facility indexes start at 1, so 0 stands for "not found". Text that is no number, a key that
  // does not parse and a key no facility has all end in the same message.
  int centre = 0;
  if (IsNumber(texts.txtFacil)) {
    const NumResult<int32_t> key = ParseMapKey(texts.txtFacil);
    if (key.ok()) centre = FindFacilityByKey(s, key.value);
  }
  if (centre < 1) return stay(texts.txtFacil + " is not a valid facility number ", "txtFacil");
  if (texts.txtInterval.empty()) return stay("You must input a interval or radius size", "txtInterval");
  const NumResult<float> interval = ParseFloat32(texts.txtInterval);
  if (!IsNumber(texts.txtInterval) || !interval.ok()) {
    return stay("Ring interval or radius must be a nonzero number.", "txtInterval");
  }
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  if (!(interval.value > 0)) return stay("Ring interval or radius must be a positive number.", "txtInterval");
  // The groups in the way are blanked only once every box is taken: a refused box deletes nothing.
  for (int g = std::max(start, 1); g <= end; ++g) {
    // Blank groups need no question. Each Yes blanks its group at once, so with groups 4 to 6, Yes
    // for 4 and No for 5 leaves the loop with 4 already blanked and 6 never asked about.
    if (SavedBlank(s, facility, g)) continue;
    if (ui.MsgBox(DeleteGroupQuestion(facility, g), MsgStyle(MsgButtons::YesNo)) == Answer::Yes) {
      BlankGroup(s, grids, facility, g);
      continue;
    }
    // A No means different things by kind: for facilities the dialog stays open with no box named,
    // for sectors it ends as cancelled.
    if (facility) return {RingDialogEnd::Stay, ""};
    return {RingDialogEnd::Cancelled, ""};
  }
  spec.centre = static_cast<int16_t>(centre);
  spec.interval = interval.value;
  return {RingDialogEnd::Done, ""};
}

void GroupBuilder::cmdRingClick() {
  CurrentGrpNo = static_cast<int16_t>(std::max(controls.CmbGrp, 0));
  ClearButtons();
  if (CurrentGrpNo <= 0) {
    ui_.MsgBox(kNoGroupForRing);
    return;
  }
  // Stays set while rings are being made. The early exits below clear it themselves; on the normal
  // path CreateRingGrp or CreateMultiRingGrp clears it as its last step, so a new exit has to
  // clear it too.
  RingGrpBusy = true;
  const bool facility = controls.optFacil;
  if (!SavedBlank(s_, facility, CurrentGrpNo)) {
    if (ui_.MsgBox(DeleteGroupQuestion(facility, CurrentGrpNo), MsgStyle(MsgButtons::YesNo)) != Answer::Yes) {
      RingGrpBusy = false;
      return;
    }
    BlankGroup(s_, grids_, facility, CurrentGrpNo);
  }
  RingGroupSpec spec;
  host_.ShowRingDialog(spec);
  // A centre outside 1 to the number of facilities in use means there is no ring to make. The test
  // also guards the create methods, which index the facilities with this value unchecked.
  if (spec.centre < 1 || static_cast<size_t>(spec.centre) > FacilitiesInUse(s_.model)) {
    RingGrpBusy = false;
    host_.FullView();
    return;
  }
  // One ring is a full disc round the centre saved in the current group; more rings become
  // separate bands, one group each.
  if (spec.rings == 1) {
    CreateRingGrp(spec.centre, spec.interval, facility ? 1 : 0);
  } else {
    CreateMultiRingGrp(spec.centre, spec.interval, spec.rings);
  }
}

// Returns without a result, so RingDistances tests DistancesCalculated again afterwards instead of
// assuming that the calculation succeeded.
void GroupBuilder::EnsureDistances() {
  // The matrix is stale after an edit of positions, and Groups with Map opens without the gate.
  if (s_.calc.DistancesCalculated) return;
  const Notices notices = CalcDistances(s_.model, s_.calc, ui_, pool_);
  if (!notices.empty()) ShowNotices(ui_, notices);
}

// Each item's distance from the centre in the model's distance unit (the map scale applied, as
// the typed interval is); NaN where none is known.
std::vector<float> GroupBuilder::RingDistances(bool facility, int16_t ifac) {
  // Index 0 of the result is unused, so its entries line up with the model's 1-based items.
  // Facility distances are measured here one by one along the barrier routes; sector distances
  // come from the centre's row of the distance matrix.
  const Model& m = s_.model;
  const float scale = m.Header.MapScale;
  const auto centre = static_cast<size_t>(ifac);
  std::vector<float> d;
  if (facility) {
    const size_t n = FacilitiesInUse(m);
    d.assign(n + 1, std::numeric_limits<float>::quiet_NaN());
    const BarrierRoutes routes(m, GetModelBounds(m));
    RoutePath path;
    Notices notices;
    const FacilityRec& c = m.Facilities[centre];
    for (size_t j = 1; j <= n; ++j) {
      const FacilityRec& f = m.Facilities[j];
      d[j] = routes.Measure(f.X, f.Y, c.X, c.Y, 0, path, notices) * scale;
    }
    if (!notices.empty()) ShowNotices(ui_, notices);
    return d;
  }
  EnsureDistances();
  const size_t n = SectorsInUse(m);
  d.assign(n + 1, std::numeric_limits<float>::quiet_NaN());
  const Matrix1<float>& dm = s_.calc.DistanceMatrix;
  // Without a usable row every distance stays NaN, which fails each range comparison, so no sector
  // joins a ring.
  if (!s_.calc.DistancesCalculated || centre > dm.rows()) return d;
  // Sectors beyond the matrix's columns keep NaN; the limit is also what permits the unchecked
  // read below.
  const size_t cols = std::min(n, dm.cols());
  for (size_t j = 1; j <= cols; ++j) d[j] = dm.unchecked(centre, j) * scale;
  return d;
}

void GroupBuilder::CreateRingGrp(int16_t ifac, float dist, int16_t index) {
  const bool facility = index == 1;
  host_.RedrawWithLabels();
  SizeMarks();
  if (ListCount() > 0) ClearMarks(facility);
  pic_.SetFillStyle(FillStyle::Solid);
  pic_.SetDrawMode(DrawMode::Copy);
  pic_.SetFillColor(Rgb{255, 255, 255});
  MeasureMarks();
  const std::vector<float> d = RingDistances(facility, ifac);
  for (size_t j = 1; j < d.size(); ++j) {
    // The negated test drops NaN as well as items too far away: with dist 2, a distance of 2 is in
    // and 2.1 is out. The centre facility is let in whatever its own distance says.
    if (!(d[j] <= dist) && !(facility && j == static_cast<size_t>(ifac))) continue;
    Append(facility, static_cast<int>(j));
    DrawMember(facility, static_cast<int>(j));
  }
  if (ListCount() > 0) {
    (facility ? facGrpChanged : secGrpChanged) = true;
    if (facility) controls.cmdSetCurveVisible = true;
    FacilityMenus(facility);
    SectorMenus(!facility);
  }
  cmdSaveClick();
  RingGrpBusy = false;
}

// Works from the outermost ring inwards, reusing the one member list: fill it, save it under the
// ring's group, empty it. Distances are measured once and serve all the rings.
void GroupBuilder::CreateMultiRingGrp(int16_t ifac, float dist, int16_t n) {
  const bool facility = controls.optFacil;
  const int start = controls.CmbGrp;
  const int end = start + n - 1;
  SizeMarks();
  if (ListCount() > 0) ClearMarks(facility);
  const std::vector<float> d = RingDistances(facility, ifac);
  const int32_t centreKey = s_.model.Facilities[static_cast<size_t>(ifac)].MapKey;
  std::vector<bool>& marks = facility ? facMarked : secMarked;
  Vec1<int16_t>& list = facility ? s_.selection.FacilityList : s_.selection.SectorList;
  std::vector<int> savedWhole, cut;  // the groups saved, in group order
  for (int i = n; i >= 1; --i) {
    // With dist 2 and three rings, i = 3 covers above 4 up to 6, i = 2 above 2 up to 4, and i = 1
    // from 0 to 2. An item exactly on a border belongs to the inner ring, so no item falls in two.
    const float outer = static_cast<float>(i) * dist;
    const float inner = outer - dist;
    for (size_t j = 1; j < d.size(); ++j) {
      // Ring 1 takes the distance 0 too, so that an item at the centre's own place has a ring.
      const bool in = (i == 1 ? d[j] >= 0 : d[j] > inner) && d[j] <= outer;
      if (in || (facility && i == 1 && j == static_cast<size_t>(ifac))) Append(facility, static_cast<int>(j));
    }
    // Ring 1 gets the start group and ring n the end group: with start 5 and n = 3, end is 7, so i
    // = 3 gives 7 and i = 1 gives 7 - 2 = 5.
    CurrentGrpNo = static_cast<int16_t>(end - (n - i));
    (facility ? facGrpChanged : secGrpChanged) = true;
    if (ListCount() > 0) {
      const bool whole = cmdSaveClick();
      std::vector<int>& into = whole ? savedWhole : cut;
      // Groups are saved from the highest number down, so inserting at the front leaves the list
      // ascending for the message.
      into.insert(into.begin(), CurrentGrpNo);
      (facility ? facGrpChanged : secGrpChanged) = false;
      const int count = ListCount();
      // Marks and list entries must both be cleared before the next ring, or this ring's members
      // would carry over into it. The count is copied first and reset only after the loop.
      for (int k = 1; k <= count; ++k) {
        const auto member = static_cast<size_t>(list[static_cast<size_t>(k)]);
        if (member < marks.size()) marks[member] = false;
        list[static_cast<size_t>(k)] = 0;
      }
      ListCount() = 0;
    } else {
      // An empty ring is not saved and its group enters neither list; the user is told its limits
      // instead.
      ui_.MsgBox(RingWarning(facility, inner, outer, centreKey));
    }
  }
  if (n > 1) ui_.MsgBox(RingGroupsSavedMessage(start, end, savedWhole, cut));
  host_.RedrawWithLabels();
  // The combo box still holds the start group, so the innermost ring is the one marked after the
  // redraw.
  if (controls.CmbGrp > 0) MarkGrp();
  RingGrpBusy = false;
}

}  // namespace tavri
