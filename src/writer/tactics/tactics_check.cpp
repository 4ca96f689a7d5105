/*
 * Passes the rows of the grid through one TacticsCheck, which picks a test by the row's first
 * letter. A T row goes on through Report to Parameters, where the report number picks the test of
 * the remaining columns. Open and close rows are played on closed_, and the T12 test reads that
 * copy, so the rows have to come in grid order. Designations are read into the session's
 * selection, which the open and close rows then walk. Warnings comes last, when closed_ holds the
 * state at the end of the run.
 */
#include "writer/tactics/tactics_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "grids/cell_checks.h"
#include "model/designations.h"
#include "session/session.h"
#include "writer/balance/balance_check.h"
#include "writer/balance/balance_rows.h"
#include "writer/balance/row_rules.h"
#include "writer/tables/store_volume.h"
#include "writer/tactics/tactics_rows.h"

namespace tavri {

namespace {

// Shared by the T10 and T12 tests, which both refuse a forecast number in these words.
constexpr std::string_view kInvalidForecast = " in the FI file requests an invalid forecast number - ";
constexpr std::string_view kFaultyFormat = " in the FI file - has a faulty format ";

// Text has to pass IsNumber and then parse without an error status; either failure gives nothing,
// so callers need one test for both.
std::optional<double> Number(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<double> v = ParseDouble(text);
  if (!v.ok()) return std::nullopt;
  return v.value;
}

// A number rounded to a 16-bit whole number, halves to even; nothing beyond the type.
std::optional<int16_t> Whole16Of(std::string_view text) {
  const std::optional<double> v = Number(text);
  if (!v) return std::nullopt;
  // The range is tested after rounding, so 32767.4 still fits as 32767. The test is written as a
  // negated "inside" so that a NaN, which fails both comparisons, also gives nothing.
  const double r = RoundHalfEven(*v);
  if (!(r >= INT16_MIN && r <= INT16_MAX)) return std::nullopt;
  return static_cast<int16_t>(r);
}

class TacticsCheck : public FIRowRules {
 public:
  TacticsCheck(Session& s, Ui& ui) : FIRowRules(s, ui) {
    const Model& m = s.model;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // size. One extra element lets facility numbers from 1 serve as indexes.
    const size_t count = static_cast<size_t>(std::max<int16_t>(m.Header.FacilityCount, 0));
    closed_.assign(count + 1, false);
    for (size_t f = 1; f <= count && f <= m.ClosedFlag.size(); ++f) closed_[f] = m.ClosedFlag[f];
  }

  void Row(int n, std::string_view T) {
    Begin(n, T);
    // An empty row counts as starting with a blank, so it ends in the default branch and is
    // refused. To leave a row untested it must start with "$".
    const char first = T.empty() ? ' ' : T[0];
    switch (first) {
      case '$': return;
      case 'T': Report(); return;
      case 'O':
      case 'C': OpenClose(first == 'C'); return;
      case 'F': FloatRow(); return;
      case 'Y': YearRow(); return;
      case 'M': MonthRow(); return;
      case 'R':
        // The amount starts at column 4 and has to be a number; no range is tested here.
        if (!Number(RowMid(T, 4))) {
          FailRow(" in the FI file - has a non-numeric amount of " + s_.run.Vocabulary.FloatWordLower +
                  " to be relased");
        }
        return;
      default:
        Fail("row " + std::to_string(n) +
             " should have a $(comment), C(close), O(open), F(adjust float), Y(change year), M(change month), "
             "R(release float) or T(tactic report) in the first col");
    }
  }

  // The end-state warnings, only when every row passed.
  void Warnings() {
    if (!ok_) return;
    const Model& m = s_.model;
    for (size_t f = 1; f < closed_.size(); ++f) {
      // Compares the state before the run with the end state, so a facility closed by one row and
      // reopened by a later one gives no warning. Cancel on one warning refuses the whole check
      // and skips the warnings still to come.
      const bool now = f <= m.ClosedFlag.size() && m.ClosedFlag[f];
      if (now == closed_[f]) continue;
      const std::string key = MapKeyText(m.Facilities[f].MapKey);
      const std::string text =
          now ? "Warning: facility " + key + " is closed but will be open at the end of the fi run"
              : "Warning: facility " + key + " is open but will be closed at the end of the fi run";
      if (ui_.MsgBox(text, MsgStyle(MsgButtons::OKCancel), "Warning") == Answer::Cancel) {
        ok_ = false;
        return;
      }
    }
  }

 private:
  void Report() {
    // A number that can't be read and one outside the Tactics range are refused separately, each
    // with its own message.
    const std::optional<int16_t> r = ReportNumberOf(row_);
    if (!r) {
      FailRow(" in the FI file requests an invalid report number - " + std::string(ReportNumberText(row_)));
      return;
    }
    if (*r < kFirstTacReport || *r > kLastTacReport) {
      FailReport(" is an invalid rept number");
      return;
    }
    // The tests in Parameters count columns and compare the row's length, as T3 does with 4 and 6,
    // so surrounding blanks have to go first.
    trimmed_ = Trim(row_);
    row_ = trimmed_;
    Parameters(*r);
  }

  void Parameters(int r) {
    const std::string_view T = row_;
    switch (r) {
      case 1: {
        // A T1 row without a designation is tested as if it had asked for "*".
        std::string d = Trim(RowMid(T, 4));
        if (d.empty()) d = "*";
        Designation(d, false);
        break;
      }
      case 2: {
        // A yes/no flag takes up the last two characters. The designation starts at column 4, so
        // it is size - 5 long: a row of 10 characters leaves 5, columns 4 to 8. Below 6 characters
        // nothing would remain, and the subtraction could wrap around.
        if (HasYesNoFlag(T)) {
          if (T.size() < 6) {
            FailRow(kFaultyFormat);
            break;
          }
          Designation(RowMid(T, 4, T.size() - 5), true);
        } else {
          Designation(RowMid(T, 4), true);
        }
        break;
      }
      case 3:
      case 16: {
        // T3 has a one-character code at column 4, 0 to 9; T16 has two characters at columns 5 and
        // 6, because its codes go up to 10. A T16 code cut short to one character is refused by
        // the length test.
        const std::string_view code = r == 3 ? RowMid(T, 4, 1) : RowMid(T, 5, 2);
        const std::optional<int16_t> v = Whole16Of(code);
        const int top = r == 3 ? 9 : 10;
        if (code.size() != (r == 3 ? 1u : 2u) || !v || *v < 0 || *v > top) {
          FailRow(" in the FI file requests an invalid sort code - " + std::string(code) + "  (0-" +
                  std::to_string(top) + " valid)");
          break;
        }
        // A T3 row that ends after its code, or has a "*" at column 6 as its last character, names
        // no chains, so the chain rule is skipped. T16 goes to the chain rule whenever its code is
        // valid.
        if (r == 3 && (T.size() == 4 || (T.size() == 6 && T[5] == '*'))) break;
        ChainRule();
        break;
      }
      case 4:
      case 20:
      case 21:
        DesignationPairRule(r == 4, " must have a sector designatio, a blank and a facility designation", "T4");
        break;
      case 6: ColumnsRule(TacRowFacil(s_, T, r).facility); break;
      case 7: {
        const TacRowFields f = TacRowFacil(s_, T, r);
        // A negative field marks one that could not be read. The facility is tested first, so a
        // row with both fields wrong gets the facility's message.
        if (f.facility < 0) {
          FailRow(" in the FI file does not have a valid facility id");
        } else if (f.interval < 0) {
          FailRow(" in the FI file does not have the required distance interval");
        }
        break;
      }
      case 8:
      case 13:
      case 18:
      case 24: {
        const TacRowFields f = TacRowFacil(s_, T, r);
        if (f.facility < 0) {
          FailRow(" in the FI file does not have a valid facility id");
        } else if (f.forecast < 0) {
          FailRow(" in the FI file does not have a valid forecast number");
        }
        break;
      }
      case 9: ChainRule(); break;
      case 10: {
        // A row with several segments is passed over here; ReptT10List tests its forecast numbers
        // and designations when it runs.
        if (T.find(';') != std::string_view::npos) break;
        const std::string_view field = RowMid(T, 5, 2);
        const std::optional<int16_t> f = ForecastOf(field);
        if (!f) {
          FailRow(std::string(kInvalidForecast) + std::string(field));
          break;
        }
        // The designation follows the forecast number and one blank: "T10 2 15" has it at column
        // 7, "T10 12 15" at column 8.
        Designation(RowMid(T, *f >= 10 ? 8 : 7), true);
        break;
      }
      case 11:
      case 23: Designation(RowMid(T, 5), false); break;
      case 12: BasisOfSales(); break;
      case 14: KeyRule(TacRowFacil(s_, T, r).facility); break;
      case 15: Designation(RowMid(T, 5), true); break;
      case 17: {
        // Works on a copy, since the flag is cut off and a closing comma is added before the
        // what-if parser reads the request.
        std::string request(T);
        if (HasYesNoFlag(request)) {
          if (request.size() < 6) {
            FailRow(kFaultyFormat);
            break;
          }
          request.resize(request.size() - 2);
        }
        request += ',';
        if (TacParseWhatIf(s_, ui_, request).error != 0) FailRow(" in the FI file - has a faulty data ");
        break;
      }
      case 19: Neighbourhood(true); break;
      case 22: SectorsAndChainsRule(); break;
      default:  // 5: nothing to test
        break;
    }
  }

  std::optional<int16_t> ForecastOf(std::string_view field) const {
    // Fractions are refused, not rounded: 2.5 is no forecast number. The upper limit is the
    // model's own forecast count.
    const std::optional<double> v = Number(field);
    if (!v || *v != std::floor(*v) || *v < 1 || *v > s_.model.ForecastCount) return std::nullopt;
    return static_cast<int16_t>(*v);
  }

  // T12: forecast, study facility, replacement, related facilities, each field ending in a blank.
  void BasisOfSales() {
    // Each column is worked out from the length of the field before it. In "T12 2 15 0 7" the
    // forecast is at column 5, the study facility at 7, the replacement at 7 + 2 + 1 = 10 and the
    // related facilities at 10 + 1 + 1 = 12.
    std::string t = TrimRight(row_);
    t += ' ';
    auto fieldFrom = [&](size_t col) {
      const std::string_view rest = RowMid(t, col);
      return rest.substr(0, rest.find(' '));
    };
    const std::string_view forecastField = fieldFrom(5);
    const std::optional<int16_t> f = ForecastOf(forecastField);
    if (!f) {
      FailRow(std::string(kInvalidForecast) + std::string(forecastField));
      return;
    }
    const size_t studyCol = *f >= 10 ? 8 : 7;
    const std::string_view studyField = fieldFrom(studyCol);
    const int study = FacilityOfKeyText(s_, studyField);
    if (study == 0) {
      FailRow(" in the FI file requests an invalid facility number - " + std::string(studyField));
      return;
    }
    // Tested against the working copy, so a study facility closed by an earlier row is refused
    // even if the model has it open.
    if (closed_[static_cast<size_t>(study)]) {
      FailRow(" in the FI file requests a Basis of Sales report on a closed facility - " + std::string(studyField));
      return;
    }
    const size_t replaceCol = studyCol + studyField.size() + 1;
    const std::string_view replaceField = fieldFrom(replaceCol);
    // "0" stands for no replacement. Any other key has to name a facility that is closed at this
    // point of the grid, the opposite of the rule for the study facility.
    if (replaceField != "0") {
      const int replaced = FacilityOfKeyText(s_, replaceField);
      if (replaced == 0) {
        FailRow(" in the FI file requests an invalid replace facility number - " + std::string(replaceField));
        return;
      }
      if (!closed_[static_cast<size_t>(replaced)]) {
        FailRow(" in the FI file requests a Basis of Sales report with an open replacement facility - " +
                std::string(replaceField));
        return;
      }
    }
    const size_t relatedCol = replaceCol + replaceField.size() + 1;
    const std::string related = RowMid(t, relatedCol).empty() ? std::string() : TrimRight(RowMid(t, relatedCol));
    // Stored before the parse, because ParseFacGrp is handed the session and a group number but no
    // text.
    s_.selection.DesignationText = related;
    if (Trim(related).empty()) {
      s_.selection.Count = 0;
      return;
    }
    const GroupRef ref = ReadGroupRef(related, 'F');
    if (ref.kind == GroupRefKind::Faulty) {
      FailRow(" in the FI file requests Related facilities with a faulty facility group number");
      return;
    }
    if (ref.kind == GroupRefKind::Group) {
      if (ParseFacGrp(s_, ui_, ref.group))
        FailRow(" in the FI file requests Related facilities with a faulty facility group ");
      return;
    }
    if (ParseFacGrp(s_, ui_, 0)) FailRow(" in the FI file has a faulty Related facilities request");
  }

  void OpenClose(bool close) {
    // A successful Designation leaves the facilities in the session's selection, from where
    // SelectedFacilities copies them.
    if (!Designation(RowMid(row_, 3), true)) return;
    const Model& m = s_.model;
    const std::vector<int16_t> list = SelectedFacilities();
    for (const int16_t f : list) {
      const size_t i = static_cast<size_t>(f);
      if (i < 1 || i >= closed_.size()) continue;
      // Each facility must change state. The first that would not ends the row, and those before
      // it keep their new state in closed_. A facility listed twice in one row is refused at its
      // second turn.
      if (closed_[i] == close) {
        const std::string key = MapKeyText(m.Facilities[i].MapKey);
        FailRow(close ? " in the FI file - you are trying to close " + key + ", a previously closed facility "
                      : " in the FI file - you are trying to open " + key + ", a previously opened facility ");
        return;
      }
      closed_[i] = close;
    }
  }

  std::vector<int16_t> SelectedFacilities() const {
    std::vector<int16_t> list;
    const int count = s_.selection.Count;
    for (int k = 1; k <= count && static_cast<size_t>(k) <= s_.selection.FacilityList.size(); ++k)
      list.push_back(s_.selection.FacilityList[static_cast<size_t>(k)]);
    return list;
  }

  void FloatRow() {
    trimmed_ = Trim(row_);
    const std::string_view T = trimmed_;
    // The designation runs from the third character to the next blank: in "F 12 5" the blank is at
    // index 4, giving "12" and then "5". A blank at index 2 means an empty designation and is
    // refused.
    const size_t blank = T.size() >= 3 ? T.find(' ', 2) : std::string_view::npos;
    if (blank == std::string_view::npos || blank + 1 <= 3) {
      FailRow(kFaultyFormat);
      return;
    }
    if (!Designation(T.substr(2, blank - 2), false)) return;
    const std::string_view pct = T.substr(blank + 1);
    if (pct.empty()) {
      FailRow(kFaultyFormat);
      return;
    }
    // A percentage that is no number would be passed over by the run without a word.
    const std::optional<double> p = Number(pct);
    if (!p) {
      FailRow(kFaultyFormat);
      return;
    }
    if (*p < -99 || *p > 99)
      FailRow(" in the FI file -" + s_.run.Vocabulary.FloatWord + " adjustment must be between -99 and 99");
  }

  void YearRow() {
    const std::optional<double> v = Number(RowMid(row_, 3));
    const int16_t field = s_.model.Header.FieldYear;
    // The coarse limits 0 and 32000 come before the rounded value is compared with the field year
    // and 2100. A fraction is judged by its rounded value, so 2100.4 passes as 2100.
    if (!v || *v < 0 || *v > 32000 || RoundHalfEven(*v) < field || RoundHalfEven(*v) > 2100)
      FailRow(" in the FI file - has a faulty year(" + std::to_string(field) + "-2100 valid)");
  }

  void MonthRow() {
    const std::optional<double> v = Number(RowMid(row_, 3));
    // Halves go to the even number, so 0.5 becomes 0 and is refused, while 12.5 becomes 12 and
    // passes.
    if (!v || *v < 0 || *v > 32000 || RoundHalfEven(*v) < 1 || RoundHalfEven(*v) > 12)
      FailRow(" in the FI file - has a faulty month(1-12 valid)");
  }

  std::vector<bool> closed_;  // the working copy of the facilities' state, [0] unused
  // A member, not a local, so that text cut from the trimmed row stays in place while the row is
  // being tested.
  std::string trimmed_;
};

}  // namespace

bool TacCheckFI(Session& s, Ui& ui, Sheet& spFI) {
  TacticsCheck check(s, ui);
  const int rows = spFI.RowCount();
  // Goes on after a refused row, so one pass brings up the faults of all rows. The row under test
  // is made the current cell first, before any message box can appear.
  for (int n = 1; n <= rows; ++n) {
    spFI.SetCurrentCell(1, n);
    const std::string T = spFI.DisplayText(1, n);
    check.Row(n, T);
  }
  check.Warnings();
  return check.ok();
}

}  // namespace tavri
