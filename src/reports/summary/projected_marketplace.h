// The two projected-marketplace reports: forecast against current volume per facility, as a
// table (with totals when asked) and as a matrix of three-row blocks. Both list the facility
// SelectionList that their commands filled, after the report preamble.
#pragma once

namespace tavri {

struct ReportContext;

// totals: the command's answer to "Do you want report totals?".
void RptProjMkt(ReportContext& ctx, bool totals);
// Asks for totals itself.
void RptProjMktMatrix(ReportContext& ctx);

}  // namespace tavri
