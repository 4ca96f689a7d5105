// Facility sales and market share by sector ("FS4"): the sectors and facilities chosen in the
// neighbourhood dialog as rows and column pairs, each pair the facility's sales and share in the
// sector, a total row per facility and a pair of sector total columns.
#pragma once

namespace tavri {

struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;
class Ui;
class WorkerPool;

inline constexpr const char* kFacSalesMSBySecTitle = "FACILITY SALES AND MARKET SHARE BY SECTOR";
// Two columns a facility, the sector column and the pair of totals.
inline constexpr int kFacSalesMSMaxFacilities = 8190;

// The table from the neighbourhood selection; no tab switch, no dialog. False when more facilities
// were chosen than the grid can show (the message shown, nothing written).
bool RptFacSalesMSBySec(Session& s, Sheet& spReport, ReportWindow& window, Ui& ui);
// The same with the pass over the shares spread over the pool's workers (the same bits).
bool RptFacSalesMSBySec(Session& s, Sheet& spReport, ReportWindow& window, Ui& ui, WorkerPool& pool);
// mnuRptFacVolMSbySector: the preamble, FrmNbhd (nothing chosen ends with the report code and the
// tab as they were), then "FS4", the Report tab and the table.
void MnuRptFacVolMSbySector(ReportContext& ctx);
// The rebuild the calculations run while "FS4" is on show.
void RewriteFacSalesMSBySec(ReportContext& ctx);

}  // namespace tavri
