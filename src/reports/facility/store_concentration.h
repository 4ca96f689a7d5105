// Store Concentration ("F8"): for each chosen facility the average straight-line distance to its
// six closest other facilities, and the average of those averages.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/notice.h"

namespace tavri {

class Progress;
struct Model;
struct Session;
struct ReportContext;
class Sheet;
class WorkerPool;

// Each listed facility's average distance to its six closest others (all others when there are
// fewer), 0 when it is alone. Every other facility counts, closed ones and its own chain's too.
// Facilities are spread over the pool; each result is the same bits as one worker's. A latitude
// beyond the tables adds one notice.
std::vector<float> SixClosestAverages(const Model& m, std::span<const int16_t> facilities, WorkerPool& pool,
                                      Notices& notices);

// The report for the SelectionList into the sheet.
Notices RptStoreConcentration(const Session& s, Sheet& sheet, WorkerPool& pool, Progress& progress);

// The menu command (mnuRptStoreConcentration).
void MnuRptStoreConcentration(ReportContext& ctx);

}  // namespace tavri
