/*
 * Asks the questions behind a report request and builds the row's text from the answers. The
 * prompts that check their own answers loop: an empty answer or Cancel gives nothing, and a faulty
 * one goes to RetryAnswer, where Retry asks again and anything else gives nothing. Callers stop at
 * the first missing answer, so no row is built from half a set. Group numbers are checked against
 * the model by GroupFault, whose result is the message to show, or nothing when the group is good.
 */
#include "writer/editor/fi_questions.h"

#include <vector>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "grids/cell_checks.h"
#include "model/designation_prompt.h"
#include "reports/extra_columns.h"
#include "session/session.h"
#include "writer/balance/balance_rows.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"

namespace tavri {

bool RetryAnswer(FICommandContext& c, const std::string& message, std::string_view title) {
  return c.ui.MsgBox(message, MsgButtons::RetryCancel, std::string(title)) == Answer::Retry;
}

std::optional<std::string> AskSectors(FICommandContext& c, std::string_view title) {
  return AskDesignation(c.s, c.ui, DesignationKind::Sector,
                        DesignationPrompt{std::string(kSectorDesignationPrompt), std::string(title), "*"});
}

std::optional<std::string> AskFacilities(FICommandContext& c, std::string_view title) {
  return AskDesignation(c.s, c.ui, DesignationKind::Facility,
                        DesignationPrompt{std::string(kFacilityDesignationPrompt), std::string(title), "*"});
}

// The answer must be a number, must parse as a map key and must belong to a facility of the
// session. What is returned is the text as typed, not the parsed key.
std::optional<std::string> AskFacilityKey(FICommandContext& c, std::string_view prompt, std::string_view title) {
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(std::string(prompt), std::string(title), "");
    if (!answer || answer->empty()) return std::nullopt;
    if (!IsNumber(*answer)) {
      if (RetryAnswer(c, " The facility map key must be a number")) continue;
      return std::nullopt;
    }
    const NumResult<int32_t> key = ParseMapKey(*answer);
    // ok() is tested first, so a number that does not parse as a map key skips the lookup and is
    // reported as not found. An index of 0 means no facility has the key.
    if (!key.ok() || FindFacilityByKey(c.s, key.value) == 0) {
      if (RetryAnswer(c, *answer + " cannot be found")) continue;
      return std::nullopt;
    }
    return answer;
  }
}

// Tells two faults apart: text that gives no group number, and a number the model has no group
// for. A part of "7" with no such sector group gives "Sector group 7 is not defined."
std::optional<std::string> GroupFault(const Model& m, const std::string& part, bool facility) {
  const std::string head = facility ? "Facility group " : "Sector group ";
  const std::optional<int16_t> g = GroupNumberOf(part);
  if (!g) return head + part + (facility ? " is not a valid facility group." : " is not a valid sector group.");
  const bool defined = facility ? FacilityGroupDefined(m, *g) : SectorGroupDefined(m, *g);
  if (!defined) return head + part + " is not defined.";
  return std::nullopt;
}

std::optional<std::string> AskSectorGroup(FICommandContext& c, std::string_view prompt) {
  for (;;) {
    const std::optional<std::string> answer =
        c.ui.InputBox(std::string(prompt), "Enter the sector group for this report.", "*");
    if (!answer || answer->empty()) return std::nullopt;
    std::optional<std::string> fault;
    // "*" skips the number and model checks, blanks around it allowed; the answer still goes back
    // untrimmed.
    if (Trim(*answer) != "*") {
      if (!IsNumber(*answer))
        fault = *answer + " is not a valid response.";
      else
        fault = GroupFault(c.s.model, *answer, false);
    }
    if (!fault) return answer;
    if (!RetryAnswer(c, *fault)) return std::nullopt;
  }
}

// Codes 0 to last are accepted, both ends included: with last = 4, "4" is returned, while "5" and
// "-1" lead to the retry question. A number that does not fit 16 bits fails ok() and is treated
// the same way.
std::optional<int> AskSortCode(FICommandContext& c, const std::string& prompt, int last) {
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(prompt, "Choose a sort column", "0");
    if (!answer || answer->empty()) return std::nullopt;
    if (IsNumber(*answer)) {
      const NumResult<int16_t> code = ParseWhole16(*answer);
      if (code.ok() && code.value >= 0 && code.value <= last) return code.value;
    }
    if (!RetryAnswer(c, *answer + " is not a valid sort column")) return std::nullopt;
  }
}

// Key 12, extra columns 3 and 0 and group "*" give "12 3 0 *". The key and group prompts can end
// the row; the extra columns are taken as AskExtraCols returns them.
std::optional<std::string> AskColumnsRow(FICommandContext& c, std::string_view keyPrompt, std::string_view keyTitle,
                                         std::string_view groupPrompt) {
  const std::optional<std::string> key = AskFacilityKey(c, keyPrompt, keyTitle);
  if (!key) return std::nullopt;
  const ExtraCols cols = AskExtraCols(c.ui);
  const std::optional<std::string> group = AskSectorGroup(c, groupPrompt);
  if (!group) return std::nullopt;
  return *key + " " + std::to_string(cols.first) + " " + std::to_string(cols.second) + " " + *group;
}

namespace {

std::optional<std::string> AskNbhdPair(FICommandContext& c, NbhdPairWording wording) {
  const bool t19 = wording == NbhdPairWording::T19;
  for (;;) {
    const std::optional<std::string> answer =
        c.ui.InputBox(std::string(kGroupPairPrompt), "Neighborhood Volume and Market Share Report", "");
    if (!answer || Trim(*answer).empty()) return std::nullopt;
    const std::string t = Trim(*answer);
    const size_t comma = t.find(',');
    std::optional<std::string> fault;
    // The comma needs text before it, so ",5" is refused here. The T19 wording also wants a number
    // in front; otherwise that part is left to GroupFault.
    if (comma == std::string::npos || comma < 1 || (t19 && !IsNumber(t.substr(0, comma)))) {
      fault = *answer + " is not a valid response.";
    } else {
      const std::string sector = t.substr(0, comma);
      const std::string facility = t.substr(comma + 1);
      fault = GroupFault(c.s.model, sector, false);
      // T19 has one wording for any sector group fault, so an undefined group is also called not
      // valid.
      if (fault && t19) fault = "Sector group " + sector + " is not a valid sector group.";
      // Catches an answer such as "3,", where the sector group is good but nothing follows the
      // comma.
      if (!fault && facility.empty()) fault = "Facility group  was not given.";
      if (!fault) fault = GroupFault(c.s.model, facility, true);
    }
    if (!fault) return answer;
    if (!RetryAnswer(c, *fault, kNbhdTitle)) return std::nullopt;
  }
}

}  // namespace

// The sort question comes first, and leaving it by anything but Yes or No ends the row before the
// pair is asked. The text starts with a blank: Yes and the pair "2,5" give " Y 2,5".
std::optional<std::string> AskNbhdRow(FICommandContext& c, NbhdPairWording wording) {
  const Answer sortByImage =
      c.ui.MsgBox("Sort by image?\r(No will sort by map key)", MsgButtons::YesNoCancel, std::string(kNbhdTitle));
  if (sortByImage != Answer::Yes && sortByImage != Answer::No) return std::nullopt;
  const std::optional<std::string> pair = AskNbhdPair(c, wording);
  if (!pair) return std::nullopt;
  return (sortByImage == Answer::Yes ? " Y " : " N ") + *pair;
}

std::optional<std::string> AskGroupPair(FICommandContext& c, std::string_view title, bool nameSectorPart) {
  const std::string prompt = std::string(kGroupPairPrompt) + std::string(kGroupPairAllHint);
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(prompt, std::string(title), "");
    if (!answer || answer->empty()) return std::nullopt;
    const std::string t = Trim(*answer);
    const size_t comma = t.find(',');
    std::optional<std::string> fault;
    // Both sides of the comma must hold something: in "2," the comma is at 1 and the size is 2, so
    // it is refused.
    if (comma == std::string::npos || comma < 1 || comma + 1 >= t.size()) {
      fault = *answer + " is not a valid response.";
    } else {
      const std::string sector = t.substr(0, comma);
      const std::string facility = t.substr(comma + 1);
      // Either side may be "*" by itself, which skips its group check: "*,5" checks only facility
      // group 5.
      if (Trim(sector) != "*") {
        if (!IsNumber(sector))
          fault =
              nameSectorPart ? sector + " is not a valid sector group number." : *answer + " is not a valid response.";
        else
          fault = GroupFault(c.s.model, sector, false);
      }
      // The facility part is checked only when the sector part is good, so one message is shown at
      // a time.
      if (!fault && Trim(facility) != "*") fault = GroupFault(c.s.model, facility, true);
    }
    if (!fault) return answer;
    if (!RetryAnswer(c, *fault)) return std::nullopt;
  }
}

// Without dialogs the list is "*", every chain. An emptied list counts as giving up, and names are
// joined by commas with no blank between them.
std::optional<std::string> ChooseChainList(FICommandContext& c) {
  const std::vector<std::string> chosen = c.dialogs ? c.dialogs->ChooseChains() : std::vector<std::string>{"*"};
  if (chosen.empty()) return std::nullopt;
  std::string list;
  for (const std::string& name : chosen) {
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

// Both questions are answered before the grid is touched. In the Balance window, irept 4 with "*"
// for both gives the row "B4 * *", which PlaceCheckedFIRow may still refuse for its length or
// letters.
void QuillonX(FICommandContext& c, std::string_view aOrI, int irept) {
  const std::optional<std::string> sectors = AskSectors(c, "Enter Sectors");
  if (!sectors) return;
  const std::optional<std::string> facilities = AskFacilities(c, "Enter Facilities");
  if (!facilities) return;
  const std::string code = (c.ed.IsBalance() ? "B" : "T") + std::to_string(irept);
  PlaceCheckedFIRow(c.ui, c.ed, aOrI, code + " " + *sectors + " " + *facilities);
}

}  // namespace tavri
