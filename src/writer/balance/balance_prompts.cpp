#include "writer/balance/balance_prompts.h"

#include <optional>
#include <vector>

#include "base/codec.h"
#include "base/numeric_text.h"
#include "base/ui.h"
#include "grids/cell_checks.h"
#include "model/designation_prompt.h"
#include "reports/extra_columns.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "writer/balance/balance_rows.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/text/report_text.h"

namespace tavri {

namespace {

// A refused answer: Retry asks again (true), Cancel or closing the box ends the command.
bool Retry(Ui& ui, const std::string& message, std::string_view title = {}) {
  return ui.MsgBox(message, MsgButtons::RetryCancel, std::string(title)) == Answer::Retry;
}

// The one step that touches the grid: the row placed, written and opened for typing. A row the
// window's cell could not hold is refused whole.
void WriteRow(FICommandContext& c, std::string_view aOrI, const std::string& row) {
  PlaceCheckedFIRow(c.ui, c.ed, aOrI, row);
}

std::optional<std::string> AskSectors(FICommandContext& c, std::string_view title = {}) {
  return AskDesignation(c.s, c.ui, DesignationKind::Sector,
                        DesignationPrompt{std::string(kBalSectorPrompt), std::string(title), "*"});
}

std::optional<std::string> AskFacilities(FICommandContext& c, std::string_view title = {}) {
  return AskDesignation(c.s, c.ui, DesignationKind::Facility,
                        DesignationPrompt{std::string(kBalFacilityPrompt), std::string(title), "*"});
}

// B5, B7: a facility's map key, as typed. Closed facilities count.
std::optional<std::string> AskFacilityKey(FICommandContext& c) {
  for (;;) {
    const std::optional<std::string> answer =
        c.ui.InputBox("For which facility?  (please put in the facility map key)", std::string(kBalWriterTitle), "");
    if (!answer || answer->empty()) return std::nullopt;
    if (!IsNumber(*answer)) {
      if (Retry(c.ui, " The facility map key must be a number")) continue;
      return std::nullopt;
    }
    const NumResult<int32_t> key = ParseMapKey(*answer);
    if (!key.ok() || FindFacilityByKey(c.s, key.value) == 0) {
      if (Retry(c.ui, *answer + " cannot be found")) continue;
      return std::nullopt;
    }
    return answer;
  }
}

// The message that refuses a group number typed as `part`, or nothing when the group is defined.
std::optional<std::string> GroupFault(const Model& m, const std::string& part, bool facility) {
  const std::string head = facility ? "Facility group " : "Sector group ";
  const std::optional<int16_t> g = GroupNumberOf(part);
  if (!g) return head + part + (facility ? " is not a valid facility group." : " is not a valid sector group.");
  const bool defined = facility ? FacilityGroupDefined(m, *g) : SectorGroupDefined(m, *g);
  if (!defined) return head + part + " is not defined.";
  return std::nullopt;
}

// B5's sector group: "*" or a defined group, as typed.
std::optional<std::string> AskSectorGroup(FICommandContext& c) {
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(
        "Please enter the sector group number or * for all sectors. (ex. 4 )", "Enter the sector group for this report.", "*");
    if (!answer || answer->empty()) return std::nullopt;
    std::optional<std::string> fault;
    if (Trim(*answer) != "*") {
      if (!IsNumber(*answer)) fault = *answer + " is not a valid response.";
      else fault = GroupFault(c.s.model, *answer, false);
    }
    if (!fault) return answer;
    if (!Retry(c.ui, *fault, "")) return std::nullopt;
  }
}

// B6's sort column: the code 0 to 9 its answer rounds to.
std::optional<int> AskSortColumn(FICommandContext& c) {
  const std::string prompt = SortColumnPrompt(c.s.run.Vocabulary);
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(prompt, "Choose a sort column", "0");
    if (!answer || answer->empty()) return std::nullopt;
    if (IsNumber(*answer)) {
      const NumResult<int16_t> code = ParseWhole16(*answer);
      if (code.ok() && code.value >= 0 && code.value <= 9) return code.value;
    }
    if (!Retry(c.ui, *answer + " is not a valid sort column")) return std::nullopt;
  }
}

// The chain dialog's choice joined by ","; nothing when the chosen list was emptied.
std::optional<std::string> ChooseChains(FICommandContext& c) {
  const std::vector<std::string> chosen = c.dialogs ? c.dialogs->ChooseChains() : std::vector<std::string>{"*"};
  if (chosen.empty()) return std::nullopt;
  std::string list;
  for (const std::string& name : chosen) {
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

// B4, B15, B17 in vocabulary set 1: a sector group or "*", a comma, a facility group or "*".
std::optional<std::string> AskGroupPair(FICommandContext& c) {
  const std::string prompt = std::string(kGroupPairPrompt) + std::string(kGroupPairAllHint);
  for (;;) {
    const std::optional<std::string> answer = c.ui.InputBox(prompt, std::string(kGroupPairTitle), "");
    if (!answer || answer->empty()) return std::nullopt;
    const std::string t = Trim(*answer);
    const size_t comma = t.find(',');
    std::optional<std::string> fault;
    if (comma == std::string::npos || comma < 1 || comma + 1 >= t.size()) {
      fault = *answer + " is not a valid response.";
    } else {
      const std::string sector = t.substr(0, comma);
      const std::string facility = t.substr(comma + 1);
      if (Trim(sector) != "*") {
        if (!IsNumber(sector)) fault = *answer + " is not a valid response.";
        else fault = GroupFault(c.s.model, sector, false);
      }
      if (!fault && Trim(facility) != "*") fault = GroupFault(c.s.model, facility, true);
    }
    if (!fault) return answer;
    if (!Retry(c.ui, *fault, "")) return std::nullopt;
  }
}

// B14's pair: two defined groups, no "*".
std::optional<std::string> AskNbhdPair(FICommandContext& c) {
  for (;;) {
    const std::optional<std::string> answer =
        c.ui.InputBox(std::string(kGroupPairPrompt), "Neighborhood Volume and Market Share Report", "");
    if (!answer || Trim(*answer).empty()) return std::nullopt;
    const std::string t = Trim(*answer);
    const size_t comma = t.find(',');
    std::optional<std::string> fault;
    if (comma == std::string::npos || comma < 1) {
      fault = *answer + " is not a valid response.";
    } else {
      const std::string facility = t.substr(comma + 1);
      fault = GroupFault(c.s.model, t.substr(0, comma), false);
      if (!fault && facility.empty()) fault = "Facility group  was not given.";
      if (!fault) fault = GroupFault(c.s.model, facility, true);
    }
    if (!fault) return answer;
    if (!Retry(c.ui, *fault, kNbhdTitle)) return std::nullopt;
  }
}

// B20's radius: any single-precision number, as typed; an empty answer is refused too.
std::optional<std::string> AskRadius(FICommandContext& c) {
  for (;;) {
    const std::string answer =
        c.ui.InputBox("Enter trade area radius for trade area information.  Enter 0 if you do not want trade area "
                      "information.",
                      "Enter TA radius or enter 0 for no trade area info", "0")
            .value_or("");
    if (IsNumber(answer) && ParseFloat32(answer).ok()) return answer;
    if (!Retry(c.ui, answer + " is not a valid radius.  The radius must be numeric.")) return std::nullopt;
  }
}

std::string Code(int n) { return "B" + std::to_string(n); }

}  // namespace

std::string SortColumnPrompt(const VocabularyWords& words) {
  std::string prompt = "Sort by \r";
  for (const std::string& option :
       {std::string("0 - No Sort"), std::string("1 - Chain Name"), std::string("2 - # of Facils"),
        std::string("3 - Volume"), std::string("4 - Avg Volume"), std::string("5 - Size"), std::string("6 - Avg Size"),
        std::string("7 - Volume/Size"), "8 - " + words.ImageWord, std::string("9 - MktShr")}) {
    prompt += '\r';
    prompt += option;
  }
  return prompt;
}

void QuillonX(FICommandContext& c, std::string_view aOrI, int irept) {
  const std::optional<std::string> sectors = AskSectors(c, "Enter Sectors");
  if (!sectors) return;
  const std::optional<std::string> facilities = AskFacilities(c, "Enter Facilities");
  if (!facilities) return;
  WriteRow(c, aOrI, Code(irept) + " " + *sectors + " " + *facilities);
}

void BalAddRptRow(FICommandContext& c, int index, std::string_view aOrI) {
  const int n = index + 1;
  const std::string code = Code(n);
  switch (n) {
    case 1:
    case 3:
    case 16:
    case 19:
      if (const auto sectors = AskSectors(c)) WriteRow(c, aOrI, code + " " + *sectors);
      return;
    case 2:
    case 8:
    case 12:
      if (const auto facilities = AskFacilities(c)) WriteRow(c, aOrI, code + " " + *facilities);
      return;
    case 4:
    case 15:
    case 17:
      if (c.s.sys.SysHeader.VocabularySet == 2) {
        QuillonX(c, aOrI, n);
      } else if (const auto pair = AskGroupPair(c)) {
        WriteRow(c, aOrI, code + " " + *pair);
      }
      return;
    case 5: {
      const auto key = AskFacilityKey(c);
      if (!key) return;
      const ExtraCols cols = AskExtraCols(c.ui);
      const auto group = AskSectorGroup(c);
      if (!group) return;
      WriteRow(c, aOrI,
               code + " " + *key + " " + std::to_string(cols.first) + " " + std::to_string(cols.second) + " " + *group);
      return;
    }
    case 6: {
      // The rounded code is written: a typed "2.5" would read as the code 2 followed by a chain.
      const auto sort = AskSortColumn(c);
      if (!sort) return;
      if (const auto chains = ChooseChains(c)) WriteRow(c, aOrI, code + " " + std::to_string(*sort) + " " + *chains);
      return;
    }
    case 7:
      if (const auto key = AskFacilityKey(c)) WriteRow(c, aOrI, code + " " + *key);
      return;
    case 9:
      if (const auto chains = ChooseChains(c)) WriteRow(c, aOrI, code + " " + *chains);
      return;
    case 10:
    case 11:
    case 13:
      WriteRow(c, aOrI, code);
      return;
    case 14: {
      const Answer sortByImage =
          c.ui.MsgBox("Sort by image?\r(No will sort by map key)", MsgButtons::YesNoCancel, std::string(kNbhdTitle));
      if (sortByImage != Answer::Yes && sortByImage != Answer::No) return;
      if (const auto pair = AskNbhdPair(c))
        WriteRow(c, aOrI, code + (sortByImage == Answer::Yes ? " Y " : " N ") + *pair);
      return;
    }
    case 18: {
      const auto sectors = AskSectors(c);
      if (!sectors) return;
      if (const auto chains = ChooseChains(c)) WriteRow(c, aOrI, code + " " + *sectors + " " + *chains);
      return;
    }
    case 20:
      if (const auto radius = AskRadius(c)) WriteRow(c, aOrI, code + " " + *radius);
      return;
    default:
      return;
  }
}

}  // namespace tavri
