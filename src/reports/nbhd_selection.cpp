/*
 * Turns the text of two combo boxes into a selection of sectors and one of facilities, keeping a
 * count and a text for each in the report state. Both parses go through ParseHalf and share one
 * selection, so each count is copied out before the next parse reuses it. ProduceNbhdReport parses
 * sectors first and facilities second. SetCalcGroups later repeats the parses from the kept texts
 * in the opposite order, so the sectors are parsed last there.
 */
#include "reports/nbhd_selection.h"

#include <optional>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/designations.h"
#include "session/session.h"

namespace tavri {

namespace {

// Characters 3 and 4 of a text starting with the prefix: their number, half to even; nothing
// when they are no number.
std::optional<int16_t> NumberAfterPrefix(std::string_view text) {
  // The text must have at least two characters, or size() - 2 would wrap; GroupAfterPrefix checks
  // this before the call. "SG12" gives 12, and so does "SG123", since the third digit is not read.
  const std::string_view rest = text.substr(2, std::min<size_t>(2, text.size() - 2));
  if (!IsNumber(rest)) return std::nullopt;
  const NumResult<int16_t> g = ParseWhole16(rest);
  if (!g.ok()) return std::nullopt;
  return g.value;
}

struct Half {
  std::string_view prefix;
  std::string_view invalid;
  bool sectors;
};

NbhdParse ParseHalf(Session& s, Ui& ui, const std::string& comboText, const Half& half) {
  ReportState& r = s.reports;
  int16_t& count = half.sectors ? r.NbhdSectorCount : r.NbhdFacilityCount;
  const std::string text = Trim(comboText);
  s.selection.DesignationText = text;
  // Stays 0 for a text without the prefix, such as "1-4,7".
  int16_t group = 0;
  if (const PrefixedGroup named = GroupAfterPrefix(text, half.prefix); named.prefixed) {
    const std::optional<int16_t> g = named.group;
    if (!g) {
      count = 0;
      const Answer a = ui.MsgBox(text + std::string(half.invalid), MsgStyle(MsgButtons::RetryCancel));
      return a == Answer::Retry ? NbhdParse::Failed : NbhdParse::Cancelled;
    }
    group = *g;
  }
  const bool failed = half.sectors ? ParseSecGrp(s, ui, group) : ParseFacGrp(s, ui, group);
  if (failed) {
    count = 0;
    return NbhdParse::Failed;
  }
  // Copied at once, because the parse of the other half sets the same selection.
  count = s.selection.Count;
  if (half.sectors) {
    r.NbhdSectorText = text;
    // A sector group is kept as its definition: if group 1 is "1-4,7", the text "SG1" is stored as
    // "1-4,7", and SetCalcGroups then finds no prefix and passes group 0. A facility group keeps
    // its "FG1" form. The range test also guards the table index.
    if (group >= 1 && group <= static_cast<int16_t>(kGroupDefCount)) {
      r.NbhdSectorText = Trim(CutAtNul(s.model.SectorGroupDefs[static_cast<size_t>(group)].str()));
    }
  } else {
    r.NbhdFacilityText = text;
  }
  return NbhdParse::Parsed;
}

constexpr Half kSectorHalf{"SG", " is not a valid sector designation", true};
constexpr Half kFacilityHalf{"FG", " is not a valid factor designation", false};

}  // namespace

PrefixedGroup GroupAfterPrefix(std::string_view text, std::string_view prefix) {
  PrefixedGroup named;
  named.prefixed = text.size() >= 2 && ToUpperCp1252(text.substr(0, 2)) == prefix;
  if (named.prefixed) named.group = NumberAfterPrefix(text);
  return named;
}

std::vector<std::string> NbhdListItems(const Session& s, bool sectors) {
  std::vector<std::string> items = {" ", "*"};
  const auto& defs = sectors ? s.model.SectorGroupDefs : s.model.FacilityGroupDefs;
  for (size_t g = 1; g <= kGroupDefCount; ++g) {
    const std::string def = Trim(CutAtNul(defs[g].str()));
    // Undefined groups are left out, so an item's position does not give its group number; the
    // number has to be read from the text.
    if (def.empty()) continue;
    items.push_back((sectors ? "SG" : "FG") + std::to_string(g) + " - " + def);
  }
  return items;
}

NbhdParse ParseNbhdSectors(Session& s, Ui& ui, const std::string& comboText) {
  return ParseHalf(s, ui, comboText, kSectorHalf);
}

NbhdParse ParseNbhdFacils(Session& s, Ui& ui, const std::string& comboText) {
  return ParseHalf(s, ui, comboText, kFacilityHalf);
}

NbhdProduce ProduceNbhdReport(Session& s, Ui& ui, const std::string& sectorText, const std::string& facilityText) {
  // Only Failed stops here. After Cancel the facilities are still parsed, and the sector count of
  // 0 then leads to the message below and StayOpen.
  if (ParseNbhdSectors(s, ui, sectorText) == NbhdParse::Failed) return NbhdProduce::FocusSectors;
  if (ParseNbhdFacils(s, ui, facilityText) == NbhdParse::Failed) return NbhdProduce::FocusFacilities;
  if (s.reports.NbhdSectorCount != 0 && s.reports.NbhdFacilityCount != 0) return NbhdProduce::Close;
  ui.MsgBox(std::string(kNbhdNothingChosen));
  return NbhdProduce::StayOpen;
}

void CancelNbhd(Session& s) {
  s.reports.NbhdSectorCount = 0;
  s.reports.NbhdFacilityCount = 0;
}

void LoadNbhd(Session& s) { CancelNbhd(s); }

bool SetCalcGroups(Session& s, Ui& ui) {
  ReportState& r = s.reports;
  auto groupOf = [](const std::string& text, std::string_view prefix) -> int16_t {
    // A prefix without a readable number gives group 0 here, with no Retry/Cancel message as in
    // ParseHalf.
    return GroupAfterPrefix(text, prefix).group.value_or(0);
  };
  s.selection.DesignationText = r.NbhdFacilityText;
  // A refusal here returns before the sectors are parsed, so their count and text stay as they
  // were.
  if (ParseFacGrp(s, ui, groupOf(r.NbhdFacilityText, "FG"))) {
    r.NbhdFacilityCount = s.selection.Count;
    return true;
  }
  r.NbhdFacilityCount = s.selection.Count;
  s.selection.DesignationText = r.NbhdSectorText;
  const int16_t g = groupOf(r.NbhdSectorText, "SG");
  const bool failed = ParseSecGrp(s, ui, g);
  r.NbhdSectorCount = s.selection.Count;
  if (g >= 1 && g <= static_cast<int16_t>(kGroupDefCount)) {
    r.NbhdSectorText = Trim(CutAtNul(s.model.SectorGroupDefs[static_cast<size_t>(g)].str()));
  }
  return failed;
}

}  // namespace tavri
