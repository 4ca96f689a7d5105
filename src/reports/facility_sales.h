// List Facility Sales ("F4"): every facility with volume, volume per area, trade-area
// difference, size, draw and image, and an average row. ReDo rewrites its values into the layout
// of its last run.
#pragma once

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

// The menu command (mnuRptListFacSales); with ReDoActive set it skips the preamble, which the
// ReDo command has run.
void MnuRptListFacSales(ReportContext& ctx);
// The writer, laid out afresh unless ReDoActive is set.
void RptListFacSales(Session& s, Sheet& spReport, ReportWindow& window, Progress& progress);

}  // namespace tavri
