// The customer-survey correlation report ("1F8"): for each chosen facility its first survey set
// beside the model sector by sector (shares, sales, their differences, the distance and the
// lifestyle code), closed by the difference totals and the correlation coefficients. Under a
// lifestyle scheme that is on, each table may be sorted by lifestyle code and followed by the
// facility's survey report by lifestyle segment.
#pragma once

#include <string_view>

namespace tavri {

struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;
class Ui;
class SectorKeyIndex;
class StackedRows;

inline constexpr std::string_view kCorrelationTitle = "CORRELATION REPORT";
inline constexpr std::string_view kSortByLifestyleQuestion = "Do you want to sort by Lifestyle Segment?";
inline constexpr std::string_view kSortByLifestyleTitle = "Sort report by Lifestyle Segment?";

// One table below row startRow, the sheet laid out first when startRow is 0; startRow comes back
// as the next table's start. False (after the no-demand message, the rows written so far kept)
// when a surveyed sector has no demand: the caller ends the run.
bool RptCorrelation(Session& s, Sheet& sheet, StackedRows& rows, ReportWindow& window, Ui& ui,
                    const SectorKeyIndex& index, int facility, int survey, int& startRow);

// Reports > Single Facility Reports > Correlation Report (mnuRptCorr).
void MnuRptCorr(ReportContext& ctx);

}  // namespace tavri
