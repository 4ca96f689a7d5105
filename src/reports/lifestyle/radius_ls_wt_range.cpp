/*
 * Checks the texts of a form, a facility designation, a radius and optionally two weight limits,
 * and turns them into numbers. Each check returns true when it fails, and ProduceRadiusRange runs
 * them in order and names the first box to correct. The texts carry the state between calls: a
 * refused number is emptied, and an empty radius also marks a cancelled form, for which
 * ReadRadiusRange gives nothing.
 */
#include "reports/lifestyle/radius_ls_wt_range.h"

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/designations.h"
#include "reports/nbhd_selection.h"
#include "session/session.h"

namespace tavri {

namespace {

// The highest weight as the messages show it.
std::string MaxWeightText() { return std::to_string(kMaxLifestyleWeight); }

// The result is always true, so a check can show its message, empty the box and report failure in
// one return.
bool Refuse(Ui& ui, std::string& box, std::string_view message) {
  ui.MsgBox(std::string(message));
  box.clear();
  return true;
}

}  // namespace

RadiusRangeTexts LoadRadiusRange(const Model& m) {
  RadiusRangeTexts t;
  t.fac = "*";
  t.radius = GeneralNumber(m.Header.DefaultRadius);
  return t;
}

bool CheckFacDesignation(Session& s, Ui& ui, const std::string& facText) {
  const std::string t = Trim(facText);
  // Stored before ParseFacGrp is called, which is handed the session and the group but not the
  // text. Without the FG prefix the group stays 0.
  s.selection.DesignationText = t;
  int16_t group = 0;
  if (const PrefixedGroup named = GroupAfterPrefix(t, "FG"); named.prefixed) {
    if (!named.group) {
      // Either answer leaves the dialog open: there is no designation to go on with.
      ui.MsgBox(t + std::string(kInvalidFactorDesignation), MsgStyle(MsgButtons::RetryCancel));
      return true;
    }
    group = *named.group;
  }
  const bool failed = ParseFacGrp(s, ui, group);
  // Count and text are recorded even when the parse failed; the caller has to go by the returned
  // flag.
  s.reports.NbhdFacilityCount = s.selection.Count;
  s.reports.NbhdFacilityText = t;
  return failed;
}

bool CheckRadius(Ui& ui, std::string& radius) {
  const std::optional<double> r = ParseNumber(radius);
  if (!r) return Refuse(ui, radius, kRadiusNotNumber);
  if (!(*r > 0)) return Refuse(ui, radius, kRadiusNotPositive);
  return false;
}

bool CheckLowWeight(Ui& ui, std::string& lo) {
  const std::optional<double> v = ParseNumber(lo);
  if (!v || *v < 0) return Refuse(ui, lo, kLowWeightNotPositive);
  // A low weight equal to the greatest is refused too, as it would leave no room for a high weight
  // above it.
  if (*v >= kMaxLifestyleWeight) return Refuse(ui, lo, std::string(kLowWeightTooHigh) + MaxWeightText());
  return false;
}

bool CheckHighWeight(Ui& ui, std::string& hi, const std::string& lo) {
  const std::optional<double> v = ParseNumber(hi);
  if (!v) return Refuse(ui, hi, kHighWeightNotNumber);
  if (*v == 0) return Refuse(ui, hi, kHighWeightZero);
  // A low weight that is no number counts as 0 here; ProduceRadiusRange has already refused one
  // before it gets this far.
  if (!(*v > ParseNumber(lo).value_or(0))) return Refuse(ui, hi, kHighWeightNotAboveLow);
  // Too high a weight is lowered, not refused: the message is shown, the box takes the greatest
  // weight and the check passes.
  if (*v > kMaxLifestyleWeight) {
    ui.MsgBox(std::string(kHighWeightTooHigh) + MaxWeightText());
    hi = MaxWeightText();
  }
  return false;
}

RadiusRangeBox ProduceRadiusRange(Session& s, Ui& ui, RadiusRangeTexts& texts, bool limitsShown) {
  if (CheckFacDesignation(s, ui, texts.fac)) return RadiusRangeBox::Fac;
  if (CheckRadius(ui, texts.radius)) return RadiusRangeBox::Radius;
  if (limitsShown) {
    if (CheckLowWeight(ui, texts.lo)) return RadiusRangeBox::Lo;
    if (CheckHighWeight(ui, texts.hi, texts.lo)) return RadiusRangeBox::Hi;
  }
  return RadiusRangeBox::None;
}

void CancelRadiusRange(RadiusRangeTexts& texts) { texts.radius.clear(); }

std::optional<RadiusRange> ReadRadiusRange(const RadiusRangeTexts& texts, bool limitsShown) {
  if (texts.radius.empty()) return std::nullopt;
  RadiusRange range;
  const std::optional<double> r = ParseNumber(texts.radius);
  if (!r || !(*r > 0)) return std::nullopt;
  range.radius = *r;
  // While the limits are hidden their texts are not read, and lo and hi keep the values
  // RadiusRange starts with.
  if (limitsShown) {
    const std::optional<double> lo = ParseNumber(texts.lo), hi = ParseNumber(texts.hi);
    if (!lo || !hi) return std::nullopt;
    range.lo = *lo;
    range.hi = *hi;
  }
  return range;
}

}  // namespace tavri
