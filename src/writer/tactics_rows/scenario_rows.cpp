/*
 * Each command asks for its values in input boxes, checks them and hands one finished text row to
 * AppendRow; the model is read for limits but not changed here. Month, year and float percentage
 * share one loop: ask, leave on Cancel or an empty answer, write the row if the value passes,
 * otherwise name the fault and go round again only on Retry. Opening and closing differ in one
 * word and a title, while releasing float tests its preconditions first and asks just once.
 */
#include "writer/tactics_rows/scenario_rows.h"

#include <optional>
#include <string>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "model/designation_prompt.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"

namespace tavri {

namespace {

bool Retry(Ui& ui, const std::string& message) { return ui.MsgBox(message, MsgButtons::RetryCancel) == Answer::Retry; }

// Scenario rows always follow the last row, whatever row is active.
bool AppendRow(FICommandContext& c, const std::string& row) { return PlaceCheckedFIRow(c.ui, c.ed, "A", row); }

// A number that also fits a single; anything else counts as no number.
std::optional<float> TypedSingle(std::string_view text) {
  if (!IsNumber(text)) return std::nullopt;
  const NumResult<float> v = ParseFloat32(text);
  if (!v.ok()) return std::nullopt;
  return v.value;
}

// A month or a year: numeric, 0 to 32000 before rounding, then rounded half to even into
// [low, high].
bool WholeInRange(const std::string& trimmed, int low, int high) {
  const std::optional<double> v = ParseNumber(trimmed);
  // The range is tested before rounding, so the 16-bit parse below gets no value near its 32767
  // limit.
  if (!v || *v < 0 || *v > 32000) return false;
  // Half to even means 12.5 rounds to 12 and passes as a month, while 0.5 rounds to 0 and is
  // refused.
  const NumResult<int16_t> whole = ParseWhole16(trimmed);
  return whole.ok() && whole.value >= low && whole.value <= high;
}

void OpenOrClose(FICommandContext& c, std::string_view word, std::string_view title) {
  const std::optional<std::string> facilities =
      AskDesignation(c.s, c.ui, DesignationKind::Facility,
                     DesignationPrompt{std::string(kScenarioFacilityPrompt), std::string(title), ""});
  if (facilities) AppendRow(c, std::string(word) + " " + *facilities);
}

}  // namespace

void CmdOpenFacil(FICommandContext& c) { OpenOrClose(c, "O", kOpenFacilityTitle); }

void CmdCloseFacil(FICommandContext& c) { OpenOrClose(c, "C", kCloseFacilityTitle); }

void CmdMonth(FICommandContext& c) {
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(std::string(kMarketMonthPrompt), "New Market Month", "");
    if (!answer || answer->empty()) return;
    const std::string month = Trim(*answer);
    if (WholeInRange(month, 1, 12)) {
      // The row takes the trimmed text, while the refusal below quotes the answer exactly as
      // typed.
      AppendRow(c, "M " + month);
      return;
    }
    if (!Retry(c.ui, *answer + " is not a valid month number (1-12)")) return;
  }
}

void CmdYear(FICommandContext& c) {
  const int fieldYear = c.s.model.Header.FieldYear;
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(std::string(kMarketYearPrompt), "New Market Year", "");
    if (!answer || answer->empty()) return;
    const std::string year = Trim(*answer);
    // With a field year of 2007, 2007 and 2100 both pass and 2006 is refused.
    if (IsNumber(year) && WholeInRange(year, fieldYear, 2100)) {
      AppendRow(c, "Y " + year);
      return;
    }
    // The field year bounds the answer, whatever the prompt says, and every refusal names it.
    if (!Retry(c.ui, *answer + " is not a valid year (" + std::to_string(fieldYear) + "-2100)")) return;
  }
}

void CmdAdjustFloat(FICommandContext& c) {
  const VocabularyWords& w = c.s.run.Vocabulary;
  // The sectors are asked outside the loop, so a refused percentage is asked again without losing
  // them.
  const std::optional<std::string> sectors =
      AskDesignation(c.s, c.ui, DesignationKind::Sector, DesignationPrompt{std::string(kFloatSectorPrompt), "", "*"});
  if (!sectors) return;
  const std::string prompt = "Adjust " + w.FloatWordLower + " by what percent?  A negative number reduces (releases) " +
                             w.FloatWordLower + ".";
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(prompt, "", "");
    if (!answer || answer->empty()) return;
    const std::optional<float> pct = TypedSingle(*answer);
    std::string fault;
    if (!pct) {
      fault = w.FloatWord + " adjustment must be a number. " + *answer + " is not a valid number";
    } else if (*pct < -99 || *pct > 99) {
      fault = w.FloatWord + " adjustment must be between -99 and 99";
    } else {
      // The percentage is written from the parsed single, not from the typed text as the month and
      // year are.
      AppendRow(c, "F " + *sectors + " " + GeneralNumber(*pct));
      return;
    }
    if (!Retry(c.ui, fault)) return;
  }
}

void CmdReleaseFloat(FICommandContext& c) {
  const VocabularyWords& w = c.s.run.Vocabulary;
  if (c.s.model.Header.SectorCount < 1) {
    c.ui.MsgBox("You must have sectors in order to release " + w.FloatWordLower);
    return;
  }
  // The amount of the last market totals; the row is only written here, the run releases it.
  const double total = c.s.calc.MarketTotals.Float;
  // A fraction below one, such as 0.4, counts as nothing to release.
  if (total < 1) {
    c.ui.MsgBox("There is no " + w.FloatWordLower + " to release.");
    return;
  }
  const std::optional<std::string> answer = c.ui.InputBox(
      "Please enter the amount of " + w.FloatWordLower + " you want released.", "Release " + w.FloatWord, "");
  if (!answer || answer->empty()) return;
  const std::optional<float> amount = TypedSingle(*answer);
  if (!amount) {
    c.ui.MsgBox("The " + w.FloatWordLower + " amount must be numeric");
    return;
  }
  // The row is placed before the comparison with the total, so the message below is only a warning
  // and does not take the row back. When AppendRow reports failure there is no row to warn about.
  if (!AppendRow(c, "RF " + Trim(*answer))) return;
  // An amount equal to the total gives no warning.
  if (*amount > total)
    c.ui.MsgBox("WARNING - The " + w.FloatWordLower + " amount to be released is currently greater " +
                "then the total " + w.FloatWordLower + " in the market (" + FormatPicture(total, "###,##0") + ").");
}

}  // namespace tavri
