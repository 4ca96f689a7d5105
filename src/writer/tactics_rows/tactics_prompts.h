// The questions behind the Tactics window's "Add Tn" and "Insert Tn" buttons (TacAddRptRow, in
// writer/editor/fi_command.h): each report's parameters asked one after the other, each answer
// checked as it comes, and one row written only when every answer was taken.
#pragma once

#include <string>
#include <string_view>

namespace tavri {

class Sheet;
struct Model;
struct VocabularyWords;

inline constexpr std::string_view kTacFacilityPrompt = "For which facility? ";
inline constexpr std::string_view kTacGroupPairTitle = "Select the sectors AND facilities for this report.";
inline constexpr std::string_view kWhatIfAddCaption = "Add to FI";
inline constexpr std::string_view kWhatIfIncomplete =
    " You must fill in the facility number and the number of tactics.";
inline constexpr std::string_view kWhatIfTooLong = " The information is too long for the FI file record (196)";
// The longest What If text a T17 row takes, so that the row stays within 200 characters.
inline constexpr size_t kWhatIfTextChars = 196;

// T16's sort question: "Sort by ", an empty line, then codes 0 to 10 (no average size; volume
// and market-share change at the end).
std::string ChainChangeSortPrompt(const VocabularyWords& words);

// A T17 What If text from the What If dialog's tactics grid: the facility's map key, the number of
// tactics, then per tactic its size, draw, image, curve and radius as the cells hold them and its
// footnote in braces (a lone comma when it has none).
std::string TacWhatIfText(const Model& m, int facility, const Sheet& tactics);

}  // namespace tavri
