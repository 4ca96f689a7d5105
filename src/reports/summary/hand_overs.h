// The reports that the chain, neighbourhood and marketplace-profile commands hand over to, and the
// three commands that only start a report: Chain Summary ("C1"), Chain Summary + Change ("C2")
// and Neighborhood Volume and Mkt Shr ("N3").
#pragma once

#include <cstdint>
#include <string_view>

namespace tavri {

struct ReportContext;

// mode 1: the CHAIN SUMMARY; mode 3: the same with the change from field date to market date.
// Clears the Report tab itself and shows its own refusals.
void RptChainSummary(ReportContext& ctx, int16_t mode);
// kind "St": the Population and Potential Profile with one block per facility; "Ch": per chain.
// Its caller has run the preamble, checked for facilities and set ReportCode.
void RptMktProfile(ReportContext& ctx, std::string_view kind);
// FrmNbhd, then the neighbourhood volume and market share report for the chosen sectors.
void ShowNbhdReport(ReportContext& ctx);

// The commands take the report they hand over to, so that a test can watch the hand-over.
using ChainSummaryReport = void (*)(ReportContext&, int16_t);
using NbhdReport = void (*)(ReportContext&);
using MktProfileReport = void (*)(ReportContext&, std::string_view);

void MnuRptChainSummary(ReportContext& ctx, ChainSummaryReport report = RptChainSummary);
void MnuRptChainSummaryP(ReportContext& ctx, ChainSummaryReport report = RptChainSummary);
void MnuRptNeighborhood(ReportContext& ctx, NbhdReport report = ShowNbhdReport);

}  // namespace tavri
