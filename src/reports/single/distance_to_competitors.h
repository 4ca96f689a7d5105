// Direct Distance to Competitors ("1F9"), to Open Competitors ("1F10") and without lines
// ("1F11"): every other facility of the model in model order, two rows each, with the straight
// distance and direction from the chosen one, its sales, selling area, registers and co-tenants.
#pragma once

#include "base/notice.h"

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;

// The menu commands (mnuRptDistComp, mnuRptDistCompOpen, mnuRptDistCompWO).
void MnuRptDistComp(ReportContext& ctx);
void MnuRptDistCompOpen(ReportContext& ctx);
void MnuRptDistCompWO(ReportContext& ctx);

// The sheet for the facility index. openOnly lists the open facilities, otherwise those with an
// observed volume; ruled boxes each facility's rows and draws the column rules.
Notices RptDistComp(const Session& s, Sheet& sheet, ReportWindow& window, int facility, bool ruled, bool openOnly,
                    Progress& progress);

}  // namespace tavri
