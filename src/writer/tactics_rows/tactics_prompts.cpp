/*
 * Turns a button index into one "Tn" row by asking that report's questions in turn. TacAddRptRow
 * picks the questions by report number; each question returns an optional, and a missing answer
 * ends the command without a row. The add-or-insert argument travels unchanged to whichever
 * function places the row. Plain rows go through WriteRow and its checked placement, while the
 * sort-and-chains, What If and projected marketplace rows do their own tests first, because they
 * must offer a dialog again or ask a question after the row exists.
 */
#include "writer/tactics_rows/tactics_prompts.h"

#include <optional>
#include <vector>

#include "base/codec.h"
#include "base/number_format.h"
#include "base/numeric_text.h"
#include "base/sheet.h"
#include "base/ui.h"
#include "reports/extra_columns.h"
#include "reports/single/forecast_rules.h"
#include "session/session.h"
#include "session/vocabulary.h"
#include "writer/balance/balance_prompts.h"
#include "writer/balance/balance_rows.h"
#include "writer/editor/fi_command.h"
#include "writer/editor/fi_editor.h"
#include "writer/editor/fi_file.h"
#include "writer/editor/fi_questions.h"
#include "writer/text/report_text.h"

namespace tavri {

namespace {

std::string Code(int n) { return "T" + std::to_string(n); }

bool WriteRow(FICommandContext& c, std::string_view aOrI, const std::string& row) {
  return PlaceCheckedFIRow(c.ui, c.ed, aOrI, row);
}

std::optional<std::string> AskKey(FICommandContext& c) { return AskFacilityKey(c, kTacFacilityPrompt, ""); }

// T3 and T16: the sort code, then the chains; a row beyond the window's 200 characters offers the
// chain dialog again with the sort code kept.
void SortAndChains(FICommandContext& c, std::string_view aOrI, int n, const std::string& prompt, int last) {
  // The sort code is asked once, before the loop, so only the chains have to be chosen again after
  // a row that is too long.
  const std::optional<int> sort = AskSortCode(c, prompt, last);
  if (!sort) return;
  for (;;) {
    const std::optional<std::string> chains = ChooseChainList(c);
    if (!chains) return;
    const std::string row = Code(n) + " " + std::to_string(*sort) + " " + *chains;
    // The limit covers the whole row in characters, not bytes. "T16 10 " uses 7 of the 200, which
    // leaves 193 for the chains.
    if (TextWidth(row) <= static_cast<size_t>(kTacFIRowChars)) {
      PlaceFIRow(c.ed, aOrI, row);
      return;
    }
    if (!RetryAnswer(c, "The resulting record is longer than the current 200 character maximum.")) return;
  }
}

// T7: any number but zero, as typed.
std::optional<std::string> AskDistanceInterval(FICommandContext& c) {
  for (;;) {
    const std::optional<std::string> answer =
        c.ui.InputBox("What is the distance interval?", "Market Share by Distance", "");
    if (!answer || answer->empty()) return std::nullopt;
    if (IsNumber(*answer)) {
      const NumResult<float> d = ParseFloat32(*answer);
      // Zero is tested on the parsed value, so "0" and "0.0" are both refused while -2 passes. The
      // typed text is returned, and the row keeps its spelling.
      if (d.ok() && d.value != 0) return answer;
    }
    if (!RetryAnswer(c, "Distance interval must be a nonzero number.")) return std::nullopt;
  }
}

// T12: the Basis of Sales dialog, a closed study facility allowed.
void BasisOfSalesRow(FICommandContext& c, std::string_view aOrI, int forecast) {
  // Without a dialogs object the command ends just as it does when the dialog returns no choice.
  const std::optional<BasisChoice> choice = c.dialogs ? c.dialogs->BasisOfSales() : std::nullopt;
  if (!choice) return;
  const Model& m = c.s.model;
  const std::string study = MapKeyText(m.Facilities[static_cast<size_t>(choice->StudyFacility)].MapKey);
  // A replaced facility below 1 means none and is written as "0", which keeps the number of fields
  // before the designation constant.
  const std::string replace =
      choice->ReplaceFacility < 1 ? "0" : MapKeyText(m.Facilities[static_cast<size_t>(choice->ReplaceFacility)].MapKey);
  // The designation comes from the session's shared selection, not from the dialog's result, so
  // nothing may parse another designation between the dialog and this line.
  WriteRow(c, aOrI,
           Code(12) + " " + std::to_string(forecast) + " " + study + " " + replace + " " +
               Trim(c.s.selection.DesignationText));
}

// T17: the What If dialog with "Add to FI" until its text is complete and short enough.
void WhatIfRow(FICommandContext& c, std::string_view aOrI) {
  for (;;) {
    const Sheet* tactics = c.dialogs ? c.dialogs->WhatIfTactics() : nullptr;
    if (!tactics) return;
    // Read again on every pass, so a facility changed when the dialog is offered again is the one
    // used.
    const int facility = c.s.reports.WhatIfFacility;
    if (tactics->RowCount() < 1 || facility < 1) {
      if (RetryAnswer(c, std::string(kWhatIfIncomplete))) continue;
      return;
    }
    std::string text = TacWhatIfText(c.s.model, facility, *tactics);
    // The answer is added before the length test, so its two characters count towards the limit.
    if (c.s.sys.SysHeader.VocabularySet == 2) {
      const Answer cols = c.ui.MsgBox("Do you want norm and radius columns?", MsgButtons::YesNo);
      text += cols == Answer::Yes ? " Y" : " N";
    }
    // "T17 " takes 4 characters, so a text of 196 just fills the 200 of a row.
    if (TextWidth(text) > kWhatIfTextChars) {
      if (RetryAnswer(c, std::string(kWhatIfTooLong))) continue;
      return;
    }
    // A footnote is free text: a letter the file cannot hold is said with the dialog to mend it.
    if (const std::string refusal = FIRowRefusal(text); !refusal.empty()) {
      if (RetryAnswer(c, refusal)) continue;
      return;
    }
    // Placed without the checked call, since length and letters have both been tested above.
    PlaceFIRow(c.ed, aOrI, Code(17) + " " + text);
    return;
  }
}

// T2: the row is placed before its totals question, which has no Cancel.
void ProjectedMarketplaceRow(FICommandContext& c, std::string_view aOrI) {
  const std::optional<std::string> facilities = AskFacilities(c);
  if (!facilities) return;
  // The " Y" is provisional. " N" is just as wide, so a row that passes the test below also fits
  // with the other answer.
  const std::string row = Code(2) + " " + *facilities + " Y";
  if (TextWidth(row) > static_cast<size_t>(kTacFIRowChars) || !FIRowRefusal(row).empty()) {
    PlaceCheckedFIRow(c.ui, c.ed, aOrI, row);  // refused with its message
    return;
  }
  // The row is made first and its number kept, so the answer is written into that same row. A
  // number below 1 means there is no row to fill, and the question is not asked.
  const int r = GrowFIRow(c.ed, aOrI);
  if (r < 1) return;
  const Answer totals = c.ui.MsgBox("Do you want report totals?", MsgButtons::YesNo);
  WriteNewFIRow(c.ed, r, Code(2) + " " + *facilities + (totals == Answer::Yes ? " Y" : " N"));
}

}  // namespace

// The codes run from 0 to 10 and must agree with the highest code, 10, that TacAddRptRow passes
// for T16. The heading ends in a carriage return and each option starts with one, which makes the
// empty line between them. Only option 7 depends on the vocabulary.
std::string ChainChangeSortPrompt(const VocabularyWords& words) {
  std::string prompt = "Sort by \r";
  for (const std::string& option :
       {std::string("0 - No Sort"), std::string("1 - Chain Name"), std::string("2 - # of Facils"),
        std::string("3 - Volume"), std::string("4 - Avg Volume"), std::string("5 - Size"),
        std::string("6 - Volume/Size"), "7 - " + words.ImageWord, std::string("8 - MktShr"), std::string("9 - Vol Chg"),
        std::string("10 - MktShr Chg")}) {
    prompt += '\r';
    prompt += option;
  }
  return prompt;
}

std::string TacWhatIfText(const Model& m, int facility, const Sheet& tactics) {
  const int count = tactics.RowCount();
  // The count goes ahead of the tactics. One tactic at the facility with key 12 might read
  // "12,1,5000,100,100,1,3,{New sign}", or end in "3," without a footnote.
  std::string text = MapKeyText(m.Facilities[static_cast<size_t>(facility)].MapKey) + "," + std::to_string(count);
  for (int r = 1; r <= count; ++r) {
    for (int col = 1; col <= 5; ++col) text += "," + tactics.DisplayText(col, r);
    const std::string note = Trim(tactics.DisplayText(6, r));
    // The comma is written even without a footnote, so each tactic keeps six fields. A footnote of
    // blanks alone was trimmed and counts as none.
    text += note.empty() ? std::string(",") : ",{" + note + "}";
  }
  return text;
}

void TacAddRptRow(FICommandContext& c, int index, std::string_view aOrI) {
  // The index counts from 0 and the reports from 1, so index 0 is T1 and index 23 is T24.
  const int n = index + 1;
  const std::string code = Code(n);
  // Cases are grouped by the questions they share, not by number. A number outside 1 to 24 writes
  // nothing.
  switch (n) {
    case 1:
    case 11:
    case 23:
      if (const auto sectors = AskSectors(c)) WriteRow(c, aOrI, code + " " + *sectors);
      return;
    case 2: ProjectedMarketplaceRow(c, aOrI); return;
    case 3: SortAndChains(c, aOrI, n, SortColumnPrompt(c.s.run.Vocabulary), 9); return;
    case 16: SortAndChains(c, aOrI, n, ChainChangeSortPrompt(c.s.run.Vocabulary), 10); return;
    case 4:
    case 20:
    case 21:
      // In vocabulary set 2 the questions and the row are both left to the called function, which
      // is why it gets aOrI and the number.
      if (c.s.sys.SysHeader.VocabularySet == 2)
        QuillonX(c, aOrI, n);
      else if (const auto pair = AskGroupPair(c, kTacGroupPairTitle, true))
        WriteRow(c, aOrI, code + " " + *pair);
      return;
    case 5: WriteRow(c, aOrI, code); return;
    case 6:
      if (const auto columns =
              AskColumnsRow(c, kTacFacilityPrompt, "", std::string(kSectorGroupPrompt) + "  Use an * for all sectors."))
        WriteRow(c, aOrI, code + " " + *columns);
      return;
    case 7: {
      const auto key = AskKey(c);
      if (!key) return;
      if (const auto interval = AskDistanceInterval(c)) WriteRow(c, aOrI, code + " " + *key + " " + *interval);
      return;
    }
    case 8:
    case 13:
    case 18:
    case 24: {
      const auto key = AskKey(c);
      if (!key) return;
      // These rows carry the forecast as it was typed, whereas T10 and T12 write its number.
      if (const auto forecast = AskForecast(c.s.model, c.ui))
        WriteRow(c, aOrI, code + " " + *key + " " + forecast->typed);
      return;
    }
    case 14:
      if (const auto key = AskKey(c)) WriteRow(c, aOrI, code + " " + *key);
      return;
    case 9:
      if (const auto chains = ChooseChainList(c)) WriteRow(c, aOrI, code + " " + *chains);
      return;
    case 10: {
      // The forecast is asked before the facilities, the same order in which the row holds them.
      const auto forecast = AskForecast(c.s.model, c.ui);
      if (!forecast) return;
      if (const auto facilities = AskFacilities(c))
        WriteRow(c, aOrI, code + " " + std::to_string(forecast->number) + " " + *facilities);
      return;
    }
    case 12:
      if (const auto forecast = AskForecast(c.s.model, c.ui)) BasisOfSalesRow(c, aOrI, forecast->number);
      return;
    case 15:
      if (const auto facilities = AskFacilities(c)) WriteRow(c, aOrI, code + " " + *facilities);
      return;
    case 17: WhatIfRow(c, aOrI); return;
    case 19:
      // No blank is added here, unlike in the other rows, so the returned text has to bring its
      // own.
      if (const auto rest = AskNbhdRow(c, NbhdPairWording::T19)) WriteRow(c, aOrI, code + *rest);
      return;
    case 22: {
      const auto sectors = AskSectors(c, "Enter sectors");
      if (!sectors) return;
      if (const auto chains = ChooseChainList(c)) WriteRow(c, aOrI, code + " " + *sectors + " " + *chains);
      return;
    }
    default: return;
  }
}

}  // namespace tavri
