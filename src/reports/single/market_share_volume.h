// Market Share, Volume and Distance ("1F1b"): for one facility, each sector where its share reaches
// the market-share cutoff, with the share, its volume from the sector and the stored distance.
#pragma once

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

// The menu command (mnuRptMSVolDist).
void MnuRptMSVolDist(ReportContext& ctx);
// The sheet for the facility index.
void RptMSVolDist(const Session& s, Sheet& sheet, ReportWindow& window, int facility, Progress& progress);

}  // namespace tavri
