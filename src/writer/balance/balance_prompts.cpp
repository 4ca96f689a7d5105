/*
 * Turns a report's place in the button list into one request row. BalAddRptRow picks the questions
 * by report number, and each question gives its answer as text or nothing; any missing answer ends
 * the call before WriteRow, so the grid keeps its rows as they were. The rows are built to the
 * column layout that the readers in balance_rows expect, so a change to one side must be made on
 * the other.
 */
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
#include "writer/editor/fi_questions.h"
#include "writer/text/report_text.h"

namespace tavri {

namespace {

// The one step that touches the grid: the row placed, written and opened for typing. A row the
// window's cell could not hold is refused whole.
void WriteRow(FICommandContext& c, std::string_view aOrI, const std::string& row) {
  PlaceCheckedFIRow(c.ui, c.ed, aOrI, row);
}

// Used for B7's key and also for the facility question within B5.
constexpr std::string_view kBalFacilityKeyPrompt = "For which facility?  (please put in the facility map key)";

// B7: a facility's map key, as typed.
std::optional<std::string> AskBalFacilityKey(FICommandContext& c) {
  return AskFacilityKey(c, kBalFacilityKeyPrompt, kBalWriterTitle);
}

// B20's radius: any single-precision number, as typed; an empty answer is refused too.
std::optional<std::string> AskRadius(FICommandContext& c) {
  for (;;) {
    // A box closed without an answer becomes an empty string and so takes the same path as a wrong
    // one.
    const std::string answer =
        c.ui.InputBox(
                "Enter trade area radius for trade area information.  Enter 0 if you do not want trade area "
                "information.",
                "Enter TA radius or enter 0 for no trade area info", "0")
            .value_or("");
    // Two tests: the text must be a number, and it must also fit single precision. The typed text
    // is returned, not the parsed value, so the row shows what was entered.
    if (IsNumber(answer) && ParseFloat32(answer).ok()) return answer;
    if (!RetryAnswer(c, answer + " is not a valid radius.  The radius must be numeric.")) return std::nullopt;
  }
}

// No padding: Code(5) is "B5" and Code(12) is "B12", so after a blank the first parameter starts
// in column 4 or column 5.
std::string Code(int n) { return "B" + std::to_string(n); }

}  // namespace

// The codes run from 0 to 9, which matches the limit of 9 passed to AskSortCode and the single
// digit the row check accepts. A tenth column would need all three changed.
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

void BalAddRptRow(FICommandContext& c, int index, std::string_view aOrI) {
  // The index counts from 0, so index 5 stands for report B6.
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
      // The two parts are separated by a blank in set 2 and by a comma otherwise, as
      // SplitDesignationPair cuts them. QuillonX receives aOrI and the report number and handles
      // the set 2 row from there, without WriteRow.
      if (c.s.sys.SysHeader.VocabularySet == 2) {
        QuillonX(c, aOrI, n);
      } else if (const auto pair = AskGroupPair(c, kGroupPairTitle, false)) {
        WriteRow(c, aOrI, code + " " + *pair);
      }
      return;
    case 5:
      if (const auto columns = AskColumnsRow(c, kBalFacilityKeyPrompt, kBalWriterTitle, kSectorGroupPrompt))
        WriteRow(c, aOrI, code + " " + *columns);
      return;
    case 6: {
      // The rounded code is written: a typed "2.5" would read as the code 2 followed by a chain.
      const auto sort = AskSortCode(c, SortColumnPrompt(c.s.run.Vocabulary), 9);
      if (!sort) return;
      // Sort code 3 with the chains "*" gives "B6 3 *": the code in column 4, the chains from
      // column 6.
      if (const auto chains = ChooseChainList(c)) WriteRow(c, aOrI, code + " " + std::to_string(*sort) + " " + *chains);
      return;
    }
    case 7:
      if (const auto key = AskBalFacilityKey(c)) WriteRow(c, aOrI, code + " " + *key);
      return;
    case 9:
      if (const auto chains = ChooseChainList(c)) WriteRow(c, aOrI, code + " " + *chains);
      return;
    case 10:
    case 11:
    case 13: WriteRow(c, aOrI, code); return;
    case 14:
      // No blank is added here, unlike the other cases: the answer has to bring its own, since
      // ReadNbhdRow looks for the option in column 5.
      if (const auto rest = AskNbhdRow(c, NbhdPairWording::B14)) WriteRow(c, aOrI, code + *rest);
      return;
    case 18: {
      const auto sectors = AskSectors(c);
      if (!sectors) return;
      // The blank written between the two answers is the one SectorEndBlank later finds to
      // separate them.
      if (const auto chains = ChooseChainList(c)) WriteRow(c, aOrI, code + " " + *sectors + " " + *chains);
      return;
    }
    case 20:
      if (const auto radius = AskRadius(c)) WriteRow(c, aOrI, code + " " + *radius);
      return;
    default: return;
  }
}

}  // namespace tavri
