// The Marketplace Profile menu (mnuRptMarketPro_1 to _4) and its store-only sheet ("MP3"): one
// block per facility with its ratings, areas, sales and image rank, and with a radius the figures
// of the trade-area circle round each open facility.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/notice.h"
#include "reports/summary/hand_overs.h"

namespace tavri {

class Progress;
struct Session;
struct ReportContext;
class Sheet;

inline constexpr std::string_view kNoFacilitiesForProfile = "You must have facilities for the Market Profile Report.";
inline constexpr std::string_view kRadiusPrompt =
    "Enter trade area radius for trade area information.  Enter 0 if you do not want trade area information.";
inline constexpr std::string_view kRadiusTitle = "Enter TA radius or enter 0 for no trade area info";
inline constexpr std::string_view kRadiusNotNumeric = "The radius must be numeric.  Report aborted.";

// The radius answer as a single; nothing for Cancel, an empty answer, a text that is no number and
// a number beyond single precision.
std::optional<float> ParseRadius(const std::optional<std::string>& answer);

// Grid rows of the sheet: 17 per facility, 30 with a radius above 0, and one more for each
// facility with a second adjacent-retail text.
int StoreBlockRows(const Session& s, float radius);

// The sheet, from the stored image ranks. Reads the model only; the notices (a latitude beyond the
// tables) are for the command to show.
Notices BuildMktProStore(const Session& s, float radius, Sheet& sheet, Progress& progress);

// The store-only command after the menu's checks: facility check and preamble again, "MP3", the
// radius, the image ranks when the first facility has none, the total-area sizes under the
// Corvell option (kept), then the sheet.
void RptMktProStore(ReportContext& ctx);

// The menu's handler, index 1 to 4.
void MnuRptMarketPro(ReportContext& ctx, int index, MktProfileReport profile = RptMktProfile);

}  // namespace tavri
