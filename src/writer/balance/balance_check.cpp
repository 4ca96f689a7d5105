#include "writer/balance/balance_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "model/designations.h"
#include "reports/what_if.h"
#include "session/session.h"
#include "writer/balance/balance_rows.h"
#include "writer/tables/chain_rows.h"
#include "writer/tables/store_volume.h"

namespace tavri {

namespace {

constexpr std::string_view kFaultySectorNumber = " in the FI file - has a faulty sector group number";
constexpr std::string_view kFaultySector = " in the FI file - has a faulty sector group ";
constexpr std::string_view kFaultyFacilityNumber = " in the FI file - has a faulty facility group number";
constexpr std::string_view kFaultyFacility = " in the FI file - has a faulty facility group ";
constexpr std::string_view kNeedsPair = " must have a sector group number, a comma and a facility group number";
constexpr std::string_view kNeedsBoth = " must have a sector group # and a facility group #";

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

// The two designations of a set-2 pair row; `request` names the row kind in the message of a
// missing part ("B4 requires", "T4 requires").
void CheckDesignationPair(Session& s, Ui& ui, std::string_view text, int n, bool& ok, std::string_view request) {
  const std::string t = Trim(text);
  const size_t blank = t.find(' ');
  std::optional<std::string_view> fault;
  const std::string missing =
      " in the FI file - " + std::string(request) + " requires a sector group and a facility group ";
  if (blank == std::string::npos || blank == 0 || blank + 1 >= t.size()) {
    ui.MsgBox(RowMessage(n, missing));
    ok = false;
    return;
  }
  fault = ParseDesignation(s, ui, std::string_view(t).substr(0, blank), false, 3);
  if (!fault) fault = ParseDesignation(s, ui, std::string_view(t).substr(blank + 1), true, 3);
  if (fault) {
    ui.MsgBox(RowMessage(n, *fault));
    ok = false;
  }
}

class BalanceCheck {
 public:
  BalanceCheck(Session& s, Ui& ui) : s_(s), ui_(ui) {}

  bool ok() const { return ok_; }

  void Row(int n, std::string_view T) {
    if (T.empty() || (T[0] != '$' && T[0] != 'B')) {
      Fail("row " + std::to_string(n) + " should have a $ or B in the first col");
      return;
    }
    if (T[0] == '$') return;
    const std::optional<int16_t> r = ReportNumberOf(T);
    if (!r) {
      Fail(" line " + std::to_string(n) + "has an invalid report number");
      return;
    }
    if (*r < kFirstBalReport || *r > kLastBalReport) {
      Fail(ReportMessage(n, T, " is an invalid rept number"));
      return;
    }
    n_ = n;
    row_ = T;
    Parameters(*r);
  }

 private:
  void Parameters(int r) {
    const std::string_view T = row_;
    switch (r) {
      case 1:
      case 3:
      case 16:
      case 19: {
        std::string d = Trim(RowMid(T, 4));
        if (r == 1 && d.empty()) d = "*";
        Designation(d, false);
        break;
      }
      case 2:
      case 8:
      case 12: {
        const std::string_view d = RowMid(T, r == 12 ? 5 : 4);
        if (!Designation(d, true)) break;
        if (r == 8 && ReadGroupRef(d, 'F').kind == GroupRefKind::List) SurveyRule();
        break;
      }
      case 4:
      case 15:
      case 17:
        if (s_.sys.SysHeader.VocabularySet == 2) {
          if (T.size() < 6) {
            Fail(ReportMessage(n_, T, " must have a sector designation, a blank and a facility designation"));
          } else {
            CheckDesignationPair(s_, ui_, RowMid(T, 4), n_, ok_, "B4");
          }
        } else {
          GroupPair(r);
        }
        break;
      case 5: {
        if (!KeyRule(r)) break;
        StVolRow cols;
        if (ParseStVolBySecRow(ui_, T, cols) != 0) FailRow(" in the FI file does not have a valid column choice (0-12)");
        break;
      }
      case 6: {
        const std::string_view code = RowMid(T, 4, 1);
        const bool valid = code.size() == 1 && code[0] >= '0' && code[0] <= '9';
        if (!valid) {
          FailRow(" in the FI file requests an invalid sort code - " + std::string(code) + "  (0-9 valid)");
          break;
        }
        if (T.size() == 4 || (T.size() == 6 && T[5] == '*')) break;
        ChainRule();
        break;
      }
      case 7:
        KeyRule(r);
        break;
      case 9:
        ChainRule();
        break;
      case 10:
        HouseholdSizes();
        break;
      case 14:
        Neighbourhood();
        break;
      case 18: {
        const size_t blank = SectorEndBlank(T);
        if (blank == 0) {
          FailRow(" in the FI file - has a faulty sector or chain group ");
          break;
        }
        if (Designation(Trim(RowMid(T, 5, blank - 5)), false)) ChainRule();
        break;
      }
      case 20:
        if (!ReadRadius(T)) FailRow(" in the FI file - has a faulty (non numeric) trade area radius");
        break;
      default:  // 11, 13: nothing to test
        break;
    }
  }

  bool Fail(const std::string& message) {
    ui_.MsgBox(message);
    ok_ = false;
    return false;
  }
  bool FailRow(std::string_view text) { return Fail(RowMessage(n_, text)); }
  bool FailReport(std::string_view text) { return Fail(ReportMessage(n_, row_, text)); }

  // The "SG" rule (sectors) or the "FG" rule (facilities).
  bool Designation(std::string_view d, bool facility) {
    const std::optional<std::string_view> fault = ParseDesignation(s_, ui_, d, facility, 0);
    return fault ? FailRow(*fault) : true;
  }

  bool KeyRule(int r) {
    if (BalRowFacil(s_, row_, r) >= 1) return true;
    return FailRow(" in the FI file does not have a valid facility id");
  }

  bool ChainRule() {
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

  // A B8 row: at least one facility of the SelectionList has a customer survey.
  void SurveyRule() {
    const Model& m = s_.model;
    const int count = s_.selection.Count;
    if (count <= 0) return;
    const size_t surveys = std::min(static_cast<size_t>(std::max<int16_t>(m.Header.SurveyCount, 0)), m.Surveys.size());
    std::unordered_set<int32_t> surveyed;
    for (size_t i = 1; i <= surveys; ++i) surveyed.insert(m.Surveys[i].FacilityKey);
    for (int k = 1; k <= count; ++k) {
      const size_t f = static_cast<size_t>(s_.selection.FacilityList[static_cast<size_t>(k)]);
      if (f >= 1 && f <= m.Facilities.size() && surveyed.contains(m.Facilities[f].MapKey)) return;
    }
    const std::string row = "Error in row " + std::to_string(n_);
    if (count == 1) {
      const size_t f = static_cast<size_t>(s_.selection.FacilityList[1]);
      Fail(row + " in the FI file - facility " + MapKeyText(m.Facilities[f].MapKey) +
           " does not have customer survey data.");
    } else {
      Fail(row + " in the FI file - facilities " + Trim(s_.selection.DesignationText) +
           " do not have customer survey data.");
    }
  }

  void HouseholdSizes() {
    const Model& m = s_.model;
    const size_t sectors = std::min(static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0)), m.SectorDemos.size());
    for (size_t i = 1; i <= sectors; ++i) {
      if (m.SectorDemos[i].HouseholdSize == 0) {
        FailRow(" in the FI file - there are sectors with zero household size.  You cannot run report B10.");
        return;
      }
    }
  }

  // B4, B15, B17 in vocabulary set 1: a sector group number or "*", a comma, a facility group
  // number or "*".
  void GroupPair(int r) {
    const std::string_view T = row_;
    if (T.size() < (r == 4 ? 6u : 7u)) {
      FailReport(kNeedsPair);
      return;
    }
    const std::string_view text = RowMid(T, r == 4 ? 4 : 5);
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

  // B14: the option and a pair of defined groups, no "*".
  void Neighbourhood() {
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
      FailReport(kNeedsPair);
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

  Session& s_;
  Ui& ui_;
  bool ok_ = true;
  int n_ = 0;
  std::string_view row_;
  std::vector<std::string> names_;
  std::optional<std::unordered_set<std::string>> chains_;
};

}  // namespace

bool BalCheckFI(Session& s, Ui& ui, Sheet& spFI) {
  BalanceCheck check(s, ui);
  const int rows = spFI.RowCount();
  for (int n = 1; n <= rows; ++n) {
    spFI.SetCurrentCell(1, n);
    const std::string T = spFI.DisplayText(1, n);
    check.Row(n, T);
  }
  return check.ok();
}

void BalChkQuillonRow(Session& s, Ui& ui, std::string_view text, int n, bool& ok) {
  CheckDesignationPair(s, ui, text, n, ok, "B4");
}

void TacChkQuillonRow(Session& s, Ui& ui, std::string_view text, int n, bool& ok) {
  CheckDesignationPair(s, ui, text, n, ok, "T4");
}

}  // namespace tavri
