// The questions behind the Balance window's "Add Bn" and "Insert Bn" buttons (BalAddRptRow, in
// writer/editor/fi_command.h): each report's parameters asked one after the other, each answer
// checked as it comes, and one row written only when every answer was taken.
#pragma once

#include <string>
#include <string_view>

#include "writer/editor/fi_questions.h"  // QuillonX and the shared questions

namespace tavri {

struct FICommandContext;
struct VocabularyWords;

// The B6 sort question's prompt: "Sort by ", then each column after a carriage return, with an
// empty line before the first.
std::string SortColumnPrompt(const VocabularyWords& words);

inline constexpr std::string_view kBalSectorPrompt = kSectorDesignationPrompt;
inline constexpr std::string_view kBalFacilityPrompt = kFacilityDesignationPrompt;
inline constexpr std::string_view kBalWriterTitle = "Balance Report Writer";
inline constexpr std::string_view kGroupPairTitle = "Select the sector group AND facility group for this report.";

}  // namespace tavri
