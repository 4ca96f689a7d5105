// Closed Store Report ("F12"): for each store of a list closed on its own, the change of every
// listed open store's trade-area volume against the market as it stands. The model is left as
// it was found: each column is worked out on scratch copies (calc/what_if_market.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/notice.h"

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class WorkerPool;

inline constexpr std::string_view kTacticsOnly = "This is a tactics report only";
inline constexpr std::string_view kCloseTitle = "Which stores are to be closed?";
inline constexpr std::string_view kClosePrompt =
    "Please list stores to be closed -  all facilities with an asterisk (*), a facility group (ex. FG1) or a group "
    "of facilities (ex. 2,6-9,My Chain Name,20,22-45)";
inline constexpr std::string_view kListTitle = "Which stores are to be included in the report?";
inline constexpr std::string_view kListPrompt =
    "Please list stores to be included in the report -  all facilities with an asterisk (*), a facility group (ex. "
    "FG1) or a group of facilities (ex. 2,6-9,My Chain Name,20,22-45)";
// The sheet's 16,384 columns less the four the layout keeps.
inline constexpr int kMaxClosedStores = 16380;
inline constexpr std::string_view kTooManyToClose = "The report can show at most 16380 facilities.";

// The volume changes, column by column: changes[j * listed.size() + k] for close-list store j and
// listed store k (0-based), each against the volumes as they stand. A store closed already gives
// a column of 0. Notices of any recalculation come back in notices.
struct ClosedStoreChanges {
  std::vector<float> changes;
  Notices notices;
};
ClosedStoreChanges CloseEachStore(Session& s, WorkerPool& pool, std::span<const int16_t> close,
                                  std::span<const int16_t> listed, Progress& progress);

// The menu command (mnuRptClosedStore).
void MnuRptClosedStore(ReportContext& ctx);
// The sheet for the two lists and their changes.
void RptClosedStore(const Session& s, Sheet& sheet, std::span<const int16_t> close, std::span<const int16_t> listed,
                    std::span<const float> changes);

}  // namespace tavri
