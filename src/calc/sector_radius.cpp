/*
 * Sets the radius of the sectors the user designates, either worked out from each sector's
 * population density or typed in as one number for all. Both commands pass the same opening
 * checks, ask for the designation, read it back from the session's selection and hand sector and
 * radius pairs to the caller's writer, where a true result means refused. The outcome lists just
 * the sectors whose radius was accepted, so it stays empty when the user backs out.
 */
#include "calc/sector_radius.h"

#include <cmath>
#include <string>

#include "base/file_helpers.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/geometry.h"
#include "model/designation_prompt.h"
#include "model/field_bounds.h"
#include "session/session.h"

namespace tavri {

namespace {

constexpr int kNamedSectors = 10;  // the sectors a message names before it counts the rest

// The sector designation shared by both commands; false when the command is to end.
bool DesignateSectors(Session& s, Ui& ui, const char* title) {
  DesignationPrompt prompt{kSectorDesignationPrompt, title, "*", true};
  return AskDesignation(s, ui, DesignationKind::Sector, prompt).has_value();
}

// The abort flag is read after checkLast has run, so an abort raised during it ends the command;
// an empty checkLast is skipped.
bool Started(Session& s, Ui& ui, const std::function<void()>& checkLast, const char* noSectors) {
  if (s.model.Header.SectorCount < 1) {
    ui.MsgBox(noSectors);
    return false;
  }
  if (checkLast) checkLast();
  return !s.run.AbortFlag;
}

// The selected sectors that exist, in list order.
std::vector<int16_t> Selected(const Session& s) {
  std::vector<int16_t> out;
  const size_t sectors = SectorsInUse(s.model);
  // A negative count is taken as 0 and one beyond the list is cut to its size; entries are
  // numbered from 1, so entry n is read too.
  const size_t n =
      std::min(static_cast<size_t>(std::max<int16_t>(0, s.selection.Count)), s.selection.SectorList.size());
  for (size_t k = 1; k <= n; ++k) {
    const int16_t sec = s.selection.SectorList[k];
    if (sec >= 1 && static_cast<size_t>(sec) <= sectors) out.push_back(sec);
  }
  return out;
}

}  // namespace

// The radius shrinks with the square root of density: population 100 on area 4 gives 149.26 / 5,
// about 29.85. The negated test also turns away an area that is not a number, and a population of
// 0 would divide by zero.
std::optional<float> DensityRadius(const SectorRec& sector) {
  if (!(sector.Area > 0) || sector.CurrentPop <= 0) return std::nullopt;
  return static_cast<float>(149.26 /
                            std::sqrt(static_cast<double>(sector.CurrentPop) / static_cast<double>(sector.Area)));
}

SectorRadiusOutcome CalcSectorRadius(Session& s, Ui& ui, const std::function<void()>& checkLast,
                                     const SectorRadiusWriter& write) {
  SectorRadiusOutcome out;
  if (!Started(s, ui, checkLast, kCalcRadiusNoSectors)) return out;
  if (!DesignateSectors(s, ui, kCalcRadiusTitle)) return out;
  // Each sector's radius is its own edit: one the radius column refuses (a sparse sector's, above
  // the largest radius) leaves that sector's radius as it was, and is named.
  std::string beyond;
  int refused = 0;
  for (int16_t sec : Selected(s)) {
    const SectorRec& r = s.model.Sectors[static_cast<size_t>(sec)];
    const std::optional<float> radius = DensityRadius(r);
    if (!radius) continue;
    if (write(s, {{sec, *radius}})) {
      // Counting goes on after the names stop: 13 refusals give ten names and "and 3 more".
      if (++refused <= kNamedSectors) {
        beyond += (beyond.empty() ? "" : ", ") + FmtMapKey(r.MapKey) + " (" + FormatPicture(*radius, "0.00") + ")";
      }
      continue;
    }
    out.sectors.push_back(sec);
  }
  if (refused > 0) {
    if (refused > kNamedSectors) beyond += " and " + std::to_string(refused - kNamedSectors) + " more";
    ui.MsgBox("The radius worked out for " + std::to_string(refused) + (refused == 1 ? " sector" : " sectors") +
              " is above the largest radius of " + GeneralNumber(kRadiusBounds.max) +
              ", so its radius is left as it was: " + beyond + ".");
  }
  return out;
}

SectorRadiusOutcome UpdateSectorRadius(Session& s, Ui& ui, const std::function<void()>& checkLast,
                                       const SectorRadiusWriter& write) {
  SectorRadiusOutcome out;
  if (!Started(s, ui, checkLast, kUpdateRadiusNoSectors)) return out;
  if (!DesignateSectors(s, ui, kUpdateRadiusTitle)) return out;
  // Taken once before the loop, so a retry applies to the same sectors.
  const std::vector<int16_t> sectors = Selected(s);
  for (;;) {
    const std::optional<std::string> answer = ui.InputBox(kNewRadiusPrompt, kUpdateRadiusTitle);
    if (!answer || answer->empty()) return out;
    const NumResult<float> r = IsNumber(*answer) ? ParseFloat32(*answer) : NumResult<float>{0, NumError::NotNumber};
    if (r.ok()) {
      std::vector<std::pair<int16_t, float>> radii;
      for (int16_t sec : sectors) radii.emplace_back(sec, r.value);
      // The radius column's rule decides, for the whole designation at once.
      if (!write(s, radii)) break;
    }
    // Reached both by text that does not parse and by a radius the writer refused.
    if (ui.MsgBox(*answer + kNotValidSectorRadius, MsgButtons::RetryCancel) != Answer::Retry) return out;
  }
  out.sectors = sectors;
  return out;
}

}  // namespace tavri
