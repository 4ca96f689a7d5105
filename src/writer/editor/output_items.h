// The report-writer windows' output items: Execute - Bold, Format Report, Print FI and the MS Word
// items (entry points in fi_command.h). They hand a report on to the Format Report window
// (output/), the FI list to the printer and report text to the word processor.
#pragma once

#include <string>
#include <string_view>

#include "base/ui.h"
#include "writer/editor/execute_output.h"

namespace tavri {

class Sheet;

// Execute - Bold with the window's run given (tests give stand-ins).
void ExecuteBoldRun(FICommandContext& c, const FIRun& run);

// The print settings Print FI gives spFI: the rows up to the last one with text, the block or
// all as chosen, header "FI File", the footer of the FI file's label and the time.
void SetFIPrintSettings(Sheet& spFI, const PrintChoice& choice, const std::string& label, const std::string& when);

inline constexpr std::string_view kFormatReportFilter = "txt files (*.txt)|*.txt|  SS7 files (*.SS7)|*.SS7";
inline constexpr std::string_view kFormatReportBalTitle = "Choose your file to be formatted";
inline constexpr std::string_view kWordTextFilter = "txt files (*.txt)|*.txt";
inline constexpr std::string_view kWordTextTitle = "Choose your text file for MS Word";
inline constexpr std::string_view kNoSuchFile = "No such file exists";
inline constexpr std::string_view kFIPrintHeader = "FI File";

}  // namespace tavri
