#include "writer/balance/row_rules.h"

#include <algorithm>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/designations.h"
#include "session/session.h"
#include "writer/balance/balance_rows.h"
#include "writer/tables/chain_rows.h"
#include "reports/what_if.h"

namespace tavri {

namespace {

constexpr std::string_view kFaultySectorNumber = " in the FI file - has a faulty sector group number";
constexpr std::string_view kFaultySector = " in the FI file - has a faulty sector group ";
constexpr std::string_view kFaultyFacilityNumber = " in the FI file - has a faulty facility group number";
constexpr std::string_view kFaultyFacility = " in the FI file - has a faulty facility group ";
constexpr std::string_view kNeedsPair = " must have a sector group number, a comma and a facility group number";
constexpr std::string_view kNeedsBoth = " must have a sector group # and a facility group #";

}  // namespace

// A designation read by the "SG"/"FG" rule into the SelectionList: the fault's text, or nothing.
std::optional<std::string_view> ParseDesignation(Session& s, Ui& ui, std::string_view designation, bool facility,
                                                 size_t refMinLength) {
  const GroupRef ref = ReadGroupRef(designation, facility ? 'F' : 'S', refMinLength);
  if (ref.kind == GroupRefKind::Faulty) return facility ? kFaultyFacilityNumber : kFaultySectorNumber;
  int16_t group = ref.group;
  if (ref.kind == GroupRefKind::List) {
    s.selection.DesignationText = std::string(designation);
    group = 0;
  }
  const bool failed = facility ? ParseFacGrp(s, ui, group) : ParseSecGrp(s, ui, group);
  if (failed) return facility ? kFaultyFacility : kFaultySector;
  return std::nullopt;
}

bool FIRowRules::Fail(const std::string& message) {
  ui_.MsgBox(message);
  ok_ = false;
  return false;
}

bool FIRowRules::FailRow(std::string_view text) { return Fail(RowMessage(n_, text)); }

bool FIRowRules::FailReport(std::string_view text) { return Fail(ReportMessage(n_, row_, text)); }

bool FIRowRules::Designation(std::string_view d, bool facility) {
  const std::optional<std::string_view> fault = ParseDesignation(s_, ui_, d, facility, 0);
  return fault ? FailRow(*fault) : true;
}

bool FIRowRules::ChainRule() {
  const size_t capacity = static_cast<size_t>(std::max<int16_t>(s_.model.Header.FacilityCount, 0));
  const int16_t count = ParseChainNames(row_, names_, capacity);
  const bool emptyName =
      std::any_of(names_.begin(), names_.end(), [](const std::string& name) { return Trim(name).empty(); });
  if (count < 0 || emptyName) return FailRow(" in the FI file has invalid chain names");
  if (count == 0) return true;
  if (!chains_) {
    const std::vector<std::string> distinct = DistinctChains(s_);
    chains_.emplace(distinct.begin(), distinct.end());
  }
  for (const std::string& name : names_) {
    if (!chains_->contains(Trim(name))) return FailRow(" in the FI file - there are no facilities with chain name " + name);
  }
  return true;
}

void FIRowRules::GroupPair(size_t col, size_t minLength) {
  const std::string_view T = row_;
  if (T.size() < minLength) {
    FailReport(kNeedsPair);
    return;
  }
  const std::string_view text = RowMid(T, col);
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) {
    FailReport(kNeedsBoth);
    return;
  }
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos || comma < 1 || comma + 1 >= trimmed.size()) {
    FailRow(" in the FI file does not have valid sector and facility group numbers");
    return;
  }
  const std::string sector = Trim(text.substr(0, comma));
  if (sector != "*") {
    const std::optional<int16_t> g = GroupNumberOf(sector);
    if (!g) {
      FailReport(" has an invalid sector group number");
      return;
    }
    if (!SectorGroupDefined(s_.model, *g)) {
      FailReport(" requests an undefined sector group");
      return;
    }
  }
  const std::string facility = Trim(text.substr(comma + 1));
  if (facility != "*") {
    const std::optional<int16_t> g = GroupNumberOf(facility);
    if (!g) {
      FailReport(" has an invalid facility group number");
      return;
    }
    if (!FacilityGroupDefined(s_.model, *g)) FailReport(" requests an undefined facility group");
  }
}

void FIRowRules::Neighbourhood(bool responseForm) {
  const std::string_view T = row_;
  if (T.size() < 9) {
    FailReport(kNeedsPair);
    return;
  }
  if (T[3] != ' ' || T[5] != ' ') {
    FailReport(" must have a blank in columns 4 and 6");
    return;
  }
  if (std::string_view("YN67").find(T[4]) == std::string_view::npos) {
    FailReport(" must have a 0 or 1 in column 5");
    return;
  }
  if (Trim(RowMid(T, 7)).empty()) {
    FailReport(kNeedsBoth);
    return;
  }
  const NbhdRowParams p = ReadNbhdRow(T);
  if (!p.comma || p.sectorText.empty() || !IsNumber(p.sectorText)) {
    if (responseForm) {
      FailRow(" in the FI file -  " + std::string(RowMid(T, 7)) + " is not a valid response.");
    } else {
      FailReport(kNeedsPair);
    }
    return;
  }
  const std::optional<int16_t> sector = GroupNumberOf(p.sectorText);
  if (!sector || !SectorGroupDefined(s_.model, *sector)) {
    FailRow(" in the FI file - Sector group " + p.sectorText + " is not a valid sector group.");
    return;
  }
  if (p.facilityText.empty()) {
    FailRow(" in the FI file - Facility group  was not given.");
    return;
  }
  const std::optional<int16_t> facility = GroupNumberOf(p.facilityText);
  if (!facility) {
    FailRow(" in the FI file - Facility group " + p.facilityText + " is not a valid facility group.");
    return;
  }
  if (!FacilityGroupDefined(s_.model, *facility))
    FailRow(" in the FI file - Facility group " + p.facilityText + " is not defined.");
}

}  // namespace tavri
