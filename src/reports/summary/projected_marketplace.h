// The two projected-marketplace reports: forecast against current volume per facility, as a
// table (with totals when asked) and as a matrix of three-row blocks. Both list the facility
// SelectionList that their commands filled, after the report preamble.
#pragma once

#include <string_view>

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;

inline constexpr std::string_view kClosedMark = "-closed-";
inline constexpr std::string_view kClosedPerSize = "-------";

// The table, laid out afresh: separators by the run's CommaFormat, the addresses by the system
// settings. Reads the session only.
void BuildProjMkt(const Session& s, bool totals, Sheet& sheet, Progress& progress);
// The matrix, laid out afresh; reads the session only.
void BuildProjMktMatrix(const Session& s, bool totals, Sheet& sheet, Progress& progress);

// totals: the command's answer to "Do you want report totals?". Asks the commas question, then
// writes the table into the Report tab.
void RptProjMkt(ReportContext& ctx, bool totals);
// Asks for totals itself, then writes the matrix.
void RptProjMktMatrix(ReportContext& ctx);

}  // namespace tavri
