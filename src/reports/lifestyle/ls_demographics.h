// The sectors described by lifestyle segment: the demographics by lifestyle segment ("LS4"), each
// segment's population, spending, potential, household size, income and population shares
// weighted by the current population, and the user defined demographics by lifestyle ("LS5"),
// which opens the user defined sector report's dialog in its lifestyle mode.
#pragma once

#include <string_view>

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;

inline constexpr std::string_view kLifestyleDemoTitle = "DEMOGRAPHICS BY LIFESTYLE SEGMENT";

// The report into the sheet, laid out afresh; it neither switches tabs nor asks anything.
void WriteLifestyleDemo(const Session& s, Sheet& sheet, Progress& progress);

// Reports by Lifestyle item 4: the preamble, "LS4", the Report tab and the report.
void RptLifestyleDemo(ReportContext& ctx);
// Item 5: the preamble, the sector grid back in key order with its sort state cleared, "LS5", and
// the user defined sector report's dialog opened in lifestyle mode.
void ShowLSSecRpt(ReportContext& ctx);

}  // namespace tavri
