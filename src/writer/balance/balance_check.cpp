/*
 * Walks the grid from row 1 to its last row and hands each text to a single checker object, whose
 * ok() is the result. Row tests the first character and the report number; only when both pass
 * does it call Begin and then Parameters, which picks the rule for that number. Some rules come
 * from the base class, others here read the session's model. The order counts for B8: the survey
 * rule reads the selection that the designation parse has just left in the session.
 */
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
#include "writer/balance/row_rules.h"
#include "writer/tables/chain_rows.h"
#include "writer/tables/store_volume.h"

namespace tavri {

namespace {

class BalanceCheck : public FIRowRules {
 public:
  using FIRowRules::FIRowRules;

  void Row(int n, std::string_view T) {
    if (T.empty() || (T[0] != '$' && T[0] != 'B')) {
      Fail("row " + std::to_string(n) + " should have a $ or B in the first col");
      return;
    }
    // A $ row passes with no further test, whatever follows the sign.
    if (T[0] == '$') return;
    const std::optional<int16_t> r = ReportNumberOf(T);
    if (!r) {
      Fail(" line " + std::to_string(n) + "has an invalid report number");
      return;
    }
    // A number can be readable and still name no report: "B21" gives 21 and is refused here,
    // before any parameter is looked at.
    if (*r < kFirstBalReport || *r > kLastBalReport) {
      Fail(ReportMessage(n, T, " is an invalid rept number"));
      return;
    }
    Begin(n, T);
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
        // Column 4 serves both widths of report number: in a B16 or B19 row it is the blank before
        // the designation, which Trim removes.
        std::string d = Trim(RowMid(T, 4));
        // B1 alone may leave its designation out; it is then checked as "*".
        if (r == 1 && d.empty()) d = "*";
        Designation(d, false);
        break;
      }
      case 2:
      case 8:
      case 12: {
        const std::string_view d = RowMid(T, r == 12 ? 5 : 4);
        // A refused designation ends the case here, so that the survey rule never judges a
        // selection from a faulty row.
        if (!Designation(d, true)) break;
        // Only a list is tested for surveys; a designation such as "FG3" reads as a group and
        // skips the rule.
        if (r == 8 && ReadGroupRef(d, 'F').kind == GroupRefKind::List) SurveyRule();
        break;
      }
      case 4:
      case 15:
      case 17:
        DesignationPairRule(r == 4, " must have a sector designation, a blank and a facility designation", "B4");
        break;
      case 5: ColumnsRule(BalRowFacil(s_, T, r)); break;
      case 6: {
        const std::string_view code = RowMid(T, 4, 1);
        const bool valid = code.size() == 1 && code[0] >= '0' && code[0] <= '9';
        if (!valid) {
          FailRow(" in the FI file requests an invalid sort code - " + std::string(code) + "  (0-9 valid)");
          break;
        }
        // "B6 3" (4 characters) and "B6 3 *" (6, ending in the asterisk) name no particular
        // chains, so the chain rule is left out for them.
        if (T.size() == 4 || (T.size() == 6 && T[5] == '*')) break;
        ChainRule();
        break;
      }
      case 7: KeyRule(BalRowFacil(s_, T, r)); break;
      case 9: ChainRule(); break;
      case 10: HouseholdSizes(); break;
      case 14: Neighbourhood(); break;
      case 18: SectorsAndChainsRule(); break;
      case 20:
        if (!ReadRadius(T)) FailRow(" in the FI file - has a faulty (non numeric) trade area radius");
        break;
      default:  // 11, 13: nothing to test
        break;
    }
  }

  // A B8 row: at least one facility of the SelectionList has a customer survey.
  void SurveyRule() {
    const Model& m = s_.model;
    const int count = s_.selection.Count;
    if (count <= 0) return;
    // The header's count is held between 0 and the array's size, so a negative or too large count
    // cannot take the loop below out of range.
    const size_t surveys = std::min(static_cast<size_t>(std::max<int16_t>(m.Header.SurveyCount, 0)), m.Surveys.size());
    std::unordered_set<int32_t> surveyed;
    for (size_t i = 1; i <= surveys; ++i) surveyed.insert(m.Surveys[i].FacilityKey);
    for (int k = 1; k <= count; ++k) {
      const size_t f = static_cast<size_t>(s_.selection.FacilityList[static_cast<size_t>(k)]);
      // One surveyed facility is enough, so the first match ends the rule. A negative list entry
      // becomes a huge size_t and fails the upper bound.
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
    const size_t sectors =
        std::min(static_cast<size_t>(std::max<int16_t>(m.Header.SectorCount, 0)), m.SectorDemos.size());
    for (size_t i = 1; i <= sectors; ++i) {
      if (m.SectorDemos[i].HouseholdSize == 0) {
        // The first such sector ends the loop: one message per B10 row, however many sectors have
        // a zero.
        FailRow(" in the FI file - there are sectors with zero household size.  You cannot run report B10.");
        return;
      }
    }
  }
};

}  // namespace

bool BalCheckFI(Session& s, Ui& ui, Sheet& spFI) {
  BalanceCheck check(s, ui);
  const int rows = spFI.RowCount();
  for (int n = 1; n <= rows; ++n) {
    // The row is made current before its check, so the grid already stands on it when a message
    // about it appears.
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
