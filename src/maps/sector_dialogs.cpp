/*
 * Holds the logic behind the sector selection and thematic dialogs, apart from their windows. An
 * opener sets the mode flags and shows a dialog through SectorDialogPort; while it is up, the
 * handlers check the entries, keep the choices in MapState and, on OK, mark or classify the
 * model's sectors. The flags carry the outcome back: the selection openers read
 * SectorSelectionMode after the dialog returns, and the market share opener reads BackToRegular. A
 * successful OK in one dialog switches the other's mode off.
 */
#include "maps/sector_dialogs.h"

#include <optional>

#include "base/codec.h"
#include "base/entry_rule.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "maps/map_state.h"
#include "maps/sector_fields.h"
#include "session/session.h"

namespace tavri {

namespace {

// A typed number as the dialogs hold it: single precision; text, and numbers beyond a single,
// are no number.
std::optional<float> TypedSingle(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<float> r = ParseFloat32(text);
  if (!r.ok()) return std::nullopt;
  return r.value;
}

}  // namespace

// Entry 0 is not restored, and neither is an index beyond the list: with count 5, remembered
// values 1 to 4 are kept, while 0 and 5 give -1.
int ReselectedIndex(int remembered, int count) { return remembered >= 1 && remembered < count ? remembered : -1; }

// Value and ValueText change together, so the number used for marking and the text shown in the
// condition agree. Refused text resets both to zero.
bool SelSecValueChanged(MapState& maps, Ui& ui, std::string_view text) {
  SelSecChoice& c = maps.SelSec;
  if (const std::optional<float> v = TypedSingle(text)) {
    c.Value = *v;
    c.ValueText = std::string(text);
    return true;
  }
  ui.MsgBox(kOnlyNumeric);
  c.Value = 0;
  c.ValueText = "0";
  return false;
}

// The number compared against is the one SelSecValueChanged stored last; it is not passed in here.
// Field is stored before the comparison is checked, so it is kept even when the comparison is
// refused.
DialogStep SelSecOk(Session& s, MapState& maps, Ui& ui, int field, int compare) {
  SelSecChoice& c = maps.SelSec;
  if (field < 1 || field >= kSelSecFieldCount) {
    ui.MsgBox(kChooseFieldFirstCombo);
    return DialogStep::StayOpen;
  }
  c.Field = static_cast<int16_t>(field);
  if (compare < 1 || compare > 3) {
    ui.MsgBox(kChooseCompare);
    return DialogStep::StayOpen;
  }
  c.Compare = static_cast<int16_t>(compare);
  if (field == kFieldFutureGrowth && !FutureGrowth(s.model, s.run).available) {
    ui.MsgBox(kFutureGrowthRefused);
    // The dialog closes here too, so the mode must go off for the openers to see that nothing was
    // selected.
    maps.Flags.SectorSelectionMode = false;
    return DialogStep::Hide;
  }
  MarkSectors(s.model, field, static_cast<Comparison>(compare), c.Value);
  maps.Flags.SectorSelectionMode = true;
  maps.Flags.ThematicMode = false;
  return DialogStep::Hide;
}

void SelSecCancel(MapState& maps) { maps.Flags.SectorSelectionMode = false; }

// The stored indexes are checked before each lookup; one outside its list gives an empty part, not
// a read past the end.
std::string SelSecConditionText(const Session& s, const MapState& maps) {
  const SelSecChoice& c = maps.SelSec;
  const std::vector<std::string> captions = SectorFieldCaptions(s.model, s.run, kSelSecFieldCount);
  const std::string field =
      c.Field >= 0 && c.Field < static_cast<int>(captions.size()) ? captions[static_cast<size_t>(c.Field)] : "";
  const std::string compare = c.Compare >= 0 && c.Compare <= 3 ? kCompareSymbols[static_cast<size_t>(c.Compare)] : "";
  return Trim(field) + " " + Trim(compare) + " " + Trim(c.ValueText);
}

DialogStep ThematicFieldChosen(Session& s, MapState& maps, Ui& ui, int field) {
  ThematicChoice& t = maps.ThematicDialog;
  // Field numbers outside the list become -1. Both -1 and entry 0 count as no choice and blank the
  // range below.
  t.Field = static_cast<int16_t>(field >= 0 && field < kThematicFieldCount ? field : -1);
  if (t.Field < 1) {
    t.RangeText = " ";
    t.RangeShown = false;
    return DialogStep::StayOpen;
  }
  const std::string caption = SectorFieldCaptions(s.model, s.run, kThematicFieldCount)[static_cast<size_t>(t.Field)];
  // Set before the growth check, so a refusal leaves the plain caption here; otherwise the text
  // with the range replaces it.
  t.RangeText = caption;
  maps.Thematic.FieldCaption = caption;
  if (t.Field == kFieldFutureGrowth && !FutureGrowth(s.model, s.run).available) {
    ui.MsgBox(kFutureGrowthRefused);
    maps.Flags.ThematicMode = false;
    return DialogStep::Hide;
  }
  t.RangeText = RangeText(caption, ThematicRange(SectorFieldValues(s.model, t.Field, FieldUse::Thematic)));
  t.RangeShown = true;
  return DialogStep::StayOpen;
}

void ThematicLimitChanged(MapState& maps, int box, std::string_view text) {
  // The text is kept unchecked while it is being typed; ThematicOk does the checking.
  if (box >= 0 && box < 4) maps.Thematic.Limits[static_cast<size_t>(box)] = std::string(text);
}

// All four limits are parsed before any are compared, and the stored limits, caption and field
// change only after every check has passed. A refused entry therefore leaves the previous thematic
// settings in place.
ThematicOkResult ThematicOk(Session& s, MapState& maps, Ui& ui, int field, const std::array<std::string, 4>& limits) {
  ThematicOkResult result;
  if (field < 1 || field >= kThematicFieldCount) {
    ui.MsgBox(kChooseFieldCombo);
    return result;
  }
  std::array<float, 4> l{};
  for (size_t k = 0; k < 4; ++k) {
    const std::optional<float> v = TypedSingle(limits[k]);
    if (!v) {
      // An emptied box is named, not left as a hole in the words.
      ui.MsgBox("All rangess must be numeric - " + EntryNamed(limits[k]) + " is not numeric");
      result.focusBox = static_cast<int>(k);
      return result;
    }
    l[k] = *v;
  }
  for (size_t k = 0; k < 3; ++k) {
    // The limits must fall strictly from first to last. With 40, 30, 30, 10 the test fails at k =
    // 1, since 30 is not above 30, and the focus goes to box 2, the lower of the pair.
    if (!(l[k] > l[k + 1])) {
      ui.MsgBox(limits[k + 1] + " is greater than " + limits[k] + "  Each number must be less than the one above it.");
      result.focusBox = static_cast<int>(k + 1);
      return result;
    }
  }
  // Set before the growth check because the dialog closes whether growth is refused or the sectors
  // are classified.
  result.step = DialogStep::Hide;
  if (field == kFieldFutureGrowth && !FutureGrowth(s.model, s.run).available) {
    ui.MsgBox(kFutureGrowthRefused);
    maps.Flags.ThematicMode = false;
    return result;
  }
  ClassifySectors(s.model, field, l);
  maps.Thematic.Limits = limits;
  maps.Thematic.FieldCaption = SectorFieldCaptions(s.model, s.run, kThematicFieldCount)[static_cast<size_t>(field)];
  maps.ThematicDialog.Field = static_cast<int16_t>(field);
  ui.Yield();
  maps.Flags.SectorSelectionMode = false;
  maps.Flags.ThematicMode = true;
  return result;
}

void ThematicCancel(MapState& maps) {
  maps.Flags.LifestyleProfile = false;
  maps.Flags.ThematicMode = false;
  // Stays set until an opener clears it; ShowThematicFromMarketShare returns it to its caller.
  maps.ThematicDialog.BackToRegular = true;
}

void SetThematicLegend(RunFlags& run, bool on) { run.ThematicLegendOn = on; }

std::string ShowSelectedSectors(const Session& s, MapState& maps, SectorDialogPort& dialogs) {
  maps.Flags.ThematicMode = false;
  maps.Flags.LifestyleMode = false;
  dialogs.ShowSelSec();
  return maps.Flags.SectorSelectionMode ? SelSecConditionText(s, maps) : std::string();
}

// Unlike ShowSelectedSectors, this leaves the thematic and lifestyle modes alone before showing; a
// successful OK still turns ThematicMode off.
bool ChooseSectorsByCondition(MapState& maps, SectorDialogPort& dialogs) {
  dialogs.ShowSelSec();
  return maps.Flags.SectorSelectionMode;
}

void ShowThematicFromPath(Session& s, MapState& maps, SectorDialogPort& dialogs, Ui& ui) {
  maps.Flags.ThematicMode = false;
  maps.Flags.LifestyleMode = false;
  maps.Flags.SectorSelectionMode = false;
  if (s.run.ThematicLegendOn) dialogs.SelectLegendOn();
  // The dialog state outlives each showing, so a Cancel from an earlier use has to be cleared
  // first.
  maps.ThematicDialog.BackToRegular = false;
  dialogs.ShowThematic();
  ui.Yield();
}

bool ShowThematicFromMarketShare(Session& s, MapState& maps, SectorDialogPort& dialogs) {
  maps.Flags.LifestyleProfile = false;
  // Thematic mode is on before the dialog opens, where ShowThematicFromPath starts with it off;
  // ThematicCancel switches it off again.
  maps.Flags.ThematicMode = true;
  if (s.run.ThematicLegendOn) dialogs.SelectLegendOn();
  maps.ThematicDialog.BackToRegular = false;
  dialogs.ShowThematic();
  return maps.ThematicDialog.BackToRegular;
}

}  // namespace tavri
