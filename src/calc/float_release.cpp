/*
 * Lowers the float percentages of the sectors in place, either by one common factor or by a
 * reduction that fades with distance from a chosen facility. Both commands check what was typed
 * before they touch a sector, and a refusal returns an outcome without starting a sector loop.
 * ReleaseFloat needs fresh market totals first, because it turns the typed amount into a factor of
 * the total. TargetFloatOk finds the facility, converts the distance to miles, makes sure there is
 * pull at that distance and current distances, and only then starts the release.
 */
#include "calc/float_release.h"

#include <optional>

#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "calc/distance_matrix.h"
#include "calc/geometry.h"
#include "calc/market_calc.h"
#include "calc/market_totals.h"
#include "calc/pull_kernel.h"
#include "session/model_kind.h"
#include "session/session.h"

namespace tavri {

namespace {

// The first facility in index order with the key.
int16_t FindFacility(const Model& m, int32_t key) {
  for (size_t f = 1; f <= FacilitiesInUse(m); ++f)
    if (m.Facilities[f].MapKey == key) return static_cast<int16_t>(f);
  // Facilities are numbered from 1, so 0 can mean that none has the key.
  return 0;
}

// A Retry/Cancel failure of the targeted release: the field emptied, and Cancel hides the dialog.
TargetFloatOutcome RetryCancel(Ui& ui, const std::string& text, TargetField field, int16_t facility) {
  // The field to empty is set for both answers; on Cancel the focus stays None, since the dialog
  // goes away.
  TargetFloatOutcome out;
  out.facility = facility;
  out.clear = field;
  if (ui.MsgBox(text, MsgButtons::RetryCancel) == Answer::Cancel) {
    out.hide = true;
    out.dialogResult = 0;
  } else {
    // Retry: the emptied box takes what is typed next, not the box the focus was left in.
    out.focus = field;
  }
  return out;
}

// Nothing is marked for emptying, as the field is already empty; the dialog stays open with the
// focus on it.
TargetFloatOutcome FieldsNeeded(Ui& ui, int16_t facility, TargetField empty) {
  ui.MsgBox(kTargetFieldsNeeded);
  TargetFloatOutcome out;
  out.facility = facility;
  out.focus = empty;
  return out;
}

// A typed number as a single; nothing when it is no number or beyond the single range.
std::optional<float> TypedSingle(const std::string& text) {
  // Both kinds of failure come back as nothing, so a caller that words them differently tests
  // IsNumber itself first.
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<float> v = ParseFloat32(text);
  if (!v.ok()) return std::nullopt;
  return v.value;
}

}  // namespace

void ScaleSectorFloat(Model& m, CalcState& c, float factor) {
  for (size_t s = 1; s <= SectorsInUse(m); ++s) m.Sectors[s].FloatPct = factor * m.Sectors[s].FloatPct;
  c.MarketCalculated = false;
}

double TargetPull(const Model& m, int f, float x) {
  const ModelHeader& h = m.Header;
  const FacilityRec& rec = m.Facilities[static_cast<size_t>(f)];
  // The radius argument of the pull itself: a default radius of 0 from a file cannot divide here.
  const float r = FacilityRadiusArg(m, f);
  // Strength before distance: an image of 100 leaves the area factor times the size as it is, an
  // image of 50 halves it.
  const double k = static_cast<double>(h.AreaFactor) * static_cast<double>(m.FacilitySize[static_cast<size_t>(f)]) *
                   static_cast<double>(rec.Image) / 100.0;
  // With a curve of 100 and a radius argument of 1, 3 miles give an exponent of 12, while 10 miles
  // give 40 and so no pull.
  const float e = static_cast<float>(4.0 * static_cast<double>(rec.Curve) * static_cast<double>(x) /
                                     (100.0 * static_cast<double>(r)));
  // Written as a negated test so that an exponent that is not a number gives 0 as well.
  if (!(e <= 38.0f)) return 0.0;
  return k / (pull::DecayExp(e) + 1.2);
}

void ReleaseTargetFloat(Model& m, CalcState& c, int f, float releasePct, float milesD) {
  const ModelHeader& h = m.Header;
  // The pull at the edge is the divisor for every sector beyond it, so it must not be 0;
  // TargetFloatOk tests it with the same distance before calling.
  const double pullD = TargetPull(m, f, milesD);
  const float keep = (100.0f - releasePct) / 100.0f;
  for (size_t s = 1; s <= SectorsInUse(m); ++s) {
    float& fp = m.Sectors[s].FloatPct;
    const float d = pull::PullDistance(h.MapScale, c.DistanceMatrix(static_cast<size_t>(f), s), h.DistanceFactor);
    // A sector exactly at the distance gets the full release. Just beyond it the share is still
    // close to 1, so the two formulas meet at the edge.
    if (d <= milesD) {
      fp = keep * fp;
    } else {
      const double share = TargetPull(m, f, d) / pullD;
      // Releasing 40 percent where a quarter of the edge pull is left takes off 10 percent: a
      // float of 50 becomes 45, against 30 within the distance. A share of 0 leaves it unchanged.
      fp = static_cast<float>(static_cast<double>(fp) * (100.0 - static_cast<double>(releasePct) * share) / 100.0);
    }
  }
  c.MarketCalculated = false;
}

CalibrationOutcome ReleaseFloat(Session& s, Ui& ui, const std::function<void()>& checkLast) {
  CalibrationOutcome out;
  const VocabularyWords& w = s.run.Vocabulary;
  if (s.model.Header.SectorCount < 1) {
    ui.MsgBox("You must have sectors in order to release " + w.FloatWordLower);
    return out;
  }
  // The callback may be empty. The abort flag is read after it, so an abort set while it runs ends
  // the command before the totals are taken.
  if (checkLast) checkLast();
  if (s.run.AbortFlag) return out;

  RunMktTotals(s, ui);
  const double total = s.calc.MarketTotals.Float;
  // Also keeps the division by the total further down away from 0.
  if (total < 1) {
    ui.MsgBox("There is no " + w.FloatWordLower + " to release.");
    return out;
  }
  const std::optional<std::string> kind =
      ui.InputBox("Enter 0 for float in dollars, 1 for percent float.", "Release Float   0-Dollars 1-Percent", "0");
  // No answer, or one other than the two digits, ends the command without a message.
  if (!kind || (*kind != "0" && *kind != "1")) return out;
  const bool percent = *kind == "1";
  const std::optional<std::string> answer =
      ui.InputBox("Please enter the " + std::string(percent ? "percent of " : "dollar amount of ") + w.FloatWordLower +
                      " you want released.",
                  "Release " + w.FloatWord);
  if (!answer || answer->empty()) return out;
  // A number beyond the single range cannot be an amount either.
  const std::optional<float> typed = TypedSingle(*answer);
  if (!typed) {
    ui.MsgBox("The " + w.FloatWordLower + " amount must be numeric");
    return out;
  }
  // The percent amount stays in double, so that 50 halves the float exactly.
  double amount = *typed;
  if (percent) {
    if (*typed > 99 || *typed < 1) {
      ui.MsgBox("Invalid percent - 1 to 99 allowed");
      return out;
    }
    // From here a percent is a dollar amount too, so both kinds share the check and the factor
    // below: 25 percent of 8,000 is 2,000.
    amount = static_cast<double>(*typed) / 100.0 * total;
  }
  if (amount >= total) {
    ui.MsgBox("The " + w.FloatWordLower + " amount to be released must be less " + "then the total " +
              w.FloatWordLower + " in the market (" + FormatPicture(total, "###,##0") + ").");
    return out;
  }
  // The factor is the part that stays. Releasing 2,000 of 8,000 gives 0.75, which takes a sector
  // from 40 percent to 30.
  ScaleSectorFloat(s.model, s.calc, static_cast<float>((total - amount) / total));
  out.sectorFloats = true;
  return out;
}

bool ReleaseTargetedFloat(Session& s, Ui& ui) {
  if (!IsTactics(s.run)) {
    ui.MsgBox(kReleaseTacticsOnly);
    return false;
  }
  return true;
}

// Each field is tested for being empty, then for being a number, then for its range, and the first
// failure returns, so one message shows at a time.
TargetFloatOutcome TargetFloatOk(Session& s, Ui& ui, WorkerPool& pool, const TargetFloatInput& input) {
  Model& m = s.model;
  // The release is Tactics only, whatever model the dialog was opened over.
  if (!ReleaseTargetedFloat(s, ui)) {
    TargetFloatOutcome out;
    out.hide = true;
    return out;
  }
  if (input.facil.empty()) return FieldsNeeded(ui, 0, TargetField::Facil);
  if (!IsNumber(input.facil)) return RetryCancel(ui, kTargetKeyNotNumber, TargetField::Facil, 0);
  const NumResult<int32_t> key = ParseMapKey(input.facil);
  // A number that cannot be a map key is reported like a key that no facility has.
  const int16_t f = key.ok() ? FindFacility(m, key.value) : int16_t{0};
  if (f == 0) return RetryCancel(ui, input.facil + " cannot be found", TargetField::Facil, 0);
  if (m.ClosedFlag[static_cast<size_t>(f)]) {
    TargetFloatOutcome out;
    out.facility = f;
    if (ui.MsgBox(kTargetMustBeOpen, MsgButtons::RetryCancel) == Answer::Cancel) {
      out.hide = true;
    } else {
      out.clear = out.focus = TargetField::Facil;
    }
    return out;
  }

  if (input.release.empty()) return FieldsNeeded(ui, f, TargetField::Release);
  if (!IsNumber(input.release)) return RetryCancel(ui, kTargetReleaseNotNumber, TargetField::Release, f);
  const std::optional<float> release = TypedSingle(input.release);
  // Both ends are excluded, and a number too large for a single gets the range message too.
  if (!release || *release <= 0 || *release >= 100)
    return RetryCancel(ui, kTargetReleaseRange, TargetField::Release, f);

  if (input.distance.empty()) return FieldsNeeded(ui, f, TargetField::Distance);
  if (!IsNumber(input.distance)) return RetryCancel(ui, kTargetDistanceNotNumber, TargetField::Distance, f);
  const std::optional<float> distance = TypedSingle(input.distance);
  if (!distance || *distance <= 0 || *distance >= 10)
    return RetryCancel(ui, kTargetDistanceRange, TargetField::Distance, f);

  // D is typed in the model's distance unit; the distances and the pull are in miles.
  const float milesD =
      static_cast<float>(static_cast<double>(*distance) * static_cast<double>(m.Header.DistanceFactor));
  // Tested before the distances, which may need computing, and before the release divides by this
  // pull. The dialog stays open with its fields as they are.
  if (TargetPull(m, f, milesD) == 0.0) {
    ui.MsgBox(kTargetNoPull);
    TargetFloatOutcome out;
    out.facility = f;
    return out;
  }
  TargetFloatOutcome out;
  out.facility = f;
  if (SectorsInUse(m) > 0 && !s.calc.DistancesCalculated) {
    ShowNotices(ui, CalcDistances(m, s.calc, ui, pool));
    // The calculation can end without current distances; the floats are then left alone and the
    // dialog stays open.
    if (!s.calc.DistancesCalculated) return out;
  }
  ReleaseTargetFloat(m, s.calc, f, *release, milesD);
  out.sectorFloats = true;
  out.hide = true;
  out.dialogResult = 1;
  return out;
}

}  // namespace tavri
