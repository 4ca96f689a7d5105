// The two Projected Marketplace commands ("F1" table, "F2" matrix): their questions, then the
// hand-over to the report writers.
#pragma once

#include <optional>

namespace tavri {

struct ReportContext;

inline constexpr const char* kReportTotalsQuestion = "Do you want report totals?";

// What the asking part hands over: which writer, and the table's totals answer.
struct ProjMktHandOver {
  bool matrix = false;
  bool totals = false;
};

// The preamble, the ReportCode, the questions and the parsed SelectionList; nothing when the
// command ends before a report (preamble stop, Cancel, a refused designation).
std::optional<ProjMktHandOver> AskProjMktSelFacil(ReportContext& ctx);
std::optional<ProjMktHandOver> AskProjMktMatrix(ReportContext& ctx);

// The menu commands (mnuRptProjMktSelFacil, mnuRptProjMktMatrix).
void MnuRptProjMktSelFacil(ReportContext& ctx);
void MnuRptProjMktMatrix(ReportContext& ctx);

}  // namespace tavri
