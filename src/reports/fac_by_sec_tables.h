// The facility-by-sector tables: the sectors and facilities chosen in the neighbourhood dialog as
// rows and columns, with each facility's market share ("FS1"), sales ("FS2") or straight-line
// distance ("FS3") in each sector, a total row and, for shares and sales, a totals column.
//
// Design note: the share and sales tables lay the Report grid out without a tab switch, so the
// market and image calculations can rebuild the one on show in place (kFacBySecRewrites).
#pragma once

#include <string>
#include <string_view>

#include "base/sheet_types.h"

namespace tavri {

struct Session;
struct ReportContext;
class Sheet;
class ReportWindow;
class Ui;

// Each facility takes a column and a gap column; the share and sales tables add a totals column.
inline constexpr int kFacBySecMaxFacilities = (kSheetMaxCols - 3) / 2;  // 8,190
inline constexpr int kFacDistMaxFacilities = (kSheetMaxCols - 1) / 2;   // 8,191

using FacBySecBuilder = bool (*)(Session&, Sheet&, ReportWindow&, Ui&);

// The refusal when more facilities were chosen than the grid has columns for.
std::string TooManyFacilitiesMessage(int maxFacilities);

// The share and sales commands: the preamble, FrmNbhd (nothing chosen ends with the report code
// and the tab as they were), then the report code, the Report tab and the table.
void RunFacBySecCommand(ReportContext& ctx, std::string_view code, FacBySecBuilder build);
// The menu command of "FS1" (mnuRptFacMktShrBySec).
void MnuRptFacMktShrBySec(ReportContext& ctx);

// The tables from the neighbourhood selection (Session::reports' counts, the SelectionList).
// The share and sales tables neither switch tabs nor show a dialog; the distance table shows
// FrmNbhd itself and ends when nothing was chosen, then refreshes DataBounds and switches tabs.
// False when the selection has more facilities than the grid can hold (the message shown,
// nothing written).
bool RptFacMSBySec(Session& s, Sheet& spReport, ReportWindow& window, Ui& ui);
bool RptFacSalesBySec(Session& s, Sheet& spReport, ReportWindow& window, Ui& ui);
void RptFacDistToSec(ReportContext& ctx);

// The rebuilds the calculations run while "FS1" or "FS2" is on show.
void RewriteFacMSBySec(ReportContext& ctx);
void RewriteFacSalesBySec(ReportContext& ctx);

// The neighbourhood count of facilities fits a table of at most maxFacilities; otherwise the
// message is shown.
bool FacilitiesFitTable(const Session& s, Ui& ui, int maxFacilities);

}  // namespace tavri
