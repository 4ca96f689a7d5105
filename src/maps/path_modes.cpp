/*
 * Switches how the map shows its sectors and closed facilities. The sector modes are flags in the
 * shared MapState, settled before the whole map is redrawn or plain discs are painted over it.
 * Customer spotting fills the sector show flags from a survey before it turns the selection mode
 * on. Closed facilities are drawn straight onto the picture, but taking them off needs a full
 * redraw, after which the value labels are put back.
 */
#include "maps/path_modes.h"

#include <algorithm>
#include <vector>

#include "base/file_helpers.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "maps/display_model.h"
#include "maps/map_picture.h"
#include "maps/map_state.h"
#include "maps/path_labels.h"
#include "maps/path_window.h"
#include "maps/sector_dialogs.h"
#include "session/session.h"

namespace tavri {

// Sorts the survey's keys once so that each sector needs just a binary search. Each flag in range
// is rewritten, so marks of an earlier survey go even when this one matches nothing and the result
// is false.
bool MarkSurveySectors(Model& m, const SurveyRec& survey) {
  const int rows = std::clamp<int>(survey.RowCount, 0, static_cast<int>(kMaxSurveyRows));
  std::vector<int32_t> keys;
  keys.reserve(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r) keys.push_back(survey.Rows[static_cast<size_t>(r)].SectorKey);
  std::sort(keys.begin(), keys.end());
  const size_t sectors = std::min(SectorsInUse(m), m.SectorShowFlags.size());
  bool any = false;
  for (size_t i = 1; i <= sectors; ++i) {
    const bool named = std::binary_search(keys.begin(), keys.end(), m.Sectors[i].MapKey);
    m.SectorShowFlags[i] = named ? -1 : 0;
    any = any || named;
  }
  return any;
}

PathDisplayModes::PathDisplayModes(Session& s, MapState& maps, Ui& ui, PathWindow& w, PathLabels& labels,
                                   MapPicture& pic)
    : s_(s), maps_(maps), ui_(ui), w_(w), labels_(labels), pic_(pic) {}

void PathDisplayModes::cmdShowSelSecClick() {
  if (!dialogs_) return;
  w_.controls.lblInfo[0].clear();
  const std::string condition = ShowSelectedSectors(s_, maps_, *dialogs_);
  if (maps_.Flags.SectorSelectionMode) {
    w_.controls.lblInfo[2] = condition;
    w_.controls.lblInfo[1].clear();
    w_.controls.lblInfo[0].clear();
  } else {
    w_.controls.lblInfo[2].clear();
  }
  w_.DisplayModel();
}

// Asks until a survey is shown or the user gives up: an empty or cancelled entry ends it at once,
// a failed one offers Retry.
void PathDisplayModes::cmdCorrSecClick() {
  Model& m = s_.model;
  maps_.Flags.ThematicMode = false;
  w_.controls.lblInfo = {};
  w_.CurSurvey = 0;
  if (m.Header.SurveyCount <= 0) {
    ui_.MsgBox(kNoSurveyData);
    return;
  }
  const size_t surveys = std::min<size_t>(static_cast<size_t>(m.Header.SurveyCount), m.Surveys.size());
  for (;;) {
    const std::optional<std::string> answer = ui_.InputBox(kSpottingPrompt, kSpottingTitle, "");
    if (!answer || answer->empty()) return;
    std::string problem;
    const NumResult<int32_t> key = ParseMapKey(*answer);
    if (key.error == NumError::NotNumber) {
      problem = kSpottingNotNumber;
    } else {
      // A value whose hundredfold leaves the key range names no facility.
      bool found = false;
      if (key.ok())
        for (size_t f = 1; f <= FacilitiesInUse(m) && !found; ++f) found = m.Facilities[f].MapKey == key.value;
      if (!found) {
        problem = *answer + kSpottingNotFound;
      } else {
        for (size_t k = 1; k <= surveys; ++k) {
          const SurveyRec& sv = m.Surveys[k];
          if (sv.FacilityKey != key.value) continue;
          w_.CurSurvey = static_cast<int16_t>(k);
          // A survey that marks no sector is passed over for a later one of the same facility; if
          // none is left, the no-survey message follows.
          if (!MarkSurveySectors(m, sv)) continue;
          maps_.Flags.SectorSelectionMode = true;
          w_.controls.lblInfo[2] = kSurveyCaption + FmtMapKey(key.value);
          w_.DisplayModel();
          return;
        }
        problem = *answer + kSpottingNoSurvey;
      }
    }
    if (ui_.MsgBox(problem, MsgButtons::RetryCancel) != Answer::Retry) return;
  }
}

void PathDisplayModes::CmdThematicOnClick() {
  if (!dialogs_) return;
  ShowThematicFromPath(s_, maps_, *dialogs_, ui_);
  w_.DisplayModel();
}

// The flags go off before the discs are painted, so a later redraw agrees with what is on show.
void PathDisplayModes::PlainSectors() {
  MapFlags& f = maps_.Flags;
  f.SectorSelectionMode = false;
  f.ThematicMode = false;
  f.LifestyleMode = false;
  w_.controls.lblInfo[2].clear();
  labels_.PlainSectorDiscs();
}

void PathDisplayModes::cmdThematicOffClick() { PlainSectors(); }
void PathDisplayModes::cmdShowAllSecClick() { PlainSectors(); }

void PathDisplayModes::cmdLifeOffClick() {
  PlainSectors();
  if (w_.SecLabelOption > 0) labels_.ShowSecInfo(w_.SecLabelOption);
}

void PathDisplayModes::cmdLifeClick() {
  const int16_t scheme = s_.model.Header.LifestyleScheme;
  // Schemes 1 and 3 have the colouring; any other leaves flags and picture as they were.
  if (scheme != 1 && scheme != 3) {
    ui_.MsgBox(kLifestyleOff);
    return;
  }
  MapFlags& f = maps_.Flags;
  f.ThematicMode = false;
  f.SectorSelectionMode = false;
  f.LifestyleMode = true;
  ui_.Yield();
  w_.DisplayModel();
  if (w_.SecLabelOption > 0) labels_.ShowSecInfo(w_.SecLabelOption);
}

void PathDisplayModes::cmdShowClosedFacilsClick() {
  // The button's caption is the state tested here, so caption and flag must change together.
  if (w_.controls.cmdShowClosedFacils == "Show Closed") {
    DrawClosedFacilities(s_.model, pic_);
    w_.controls.cmdShowClosedFacils = "Hide Closed";
    maps_.Flags.ShowClosedFacils = true;
    return;
  }
  w_.controls.cmdShowClosedFacils = "Show Closed";
  maps_.Flags.ShowClosedFacils = false;
  w_.DisplayModel();
  w_.LabelsAgain();
}

}  // namespace tavri
