// Stores in Operation ("F3"): the chosen facilities with volume, volume per area, size, draw,
// image, curve and radius, override marks and an average row. ReDo rewrites its values into the
// layout of its last run.
#pragma once

#include <cstddef>
#include <string_view>

#include "reports/report_sheet.h"

namespace tavri {

class Progress;
struct Model;
struct Session;
struct ReportContext;
struct FacilityOverrideMarks;
class Sheet;
class ReportWindow;

inline constexpr std::string_view kFacilityDesignationPrompt =
    "Please designate all facilities with an asterisk (*), a facility group (ex. FG1) or a group of facilities "
    "(ex. 2,6-9,My Chain Name,20,22-45)";
// The menu command (mnuRptStores).
void MnuRptStores(ReportContext& ctx);
// The writer over the SelectionList, laid out afresh unless ReDoActive is set.
void RptStoresInOper(Session& s, Sheet& spReport, ReportWindow& window, Progress& progress);

// The columns District Stores in Operation shares with this report: the sheet of `rows` rows and
// its headings, the formats of the facilities' rows (from kStoresFirstRow down to `last`), and a
// facility's area, draw, image, curve and radius with their override marks.
inline constexpr int kStoresFirstRow = 7;
ReportSheetSpec StoresSheetSpec(int rows);
void WriteStoresHeadings(Sheet& sheet, const Session& s);
void FormatStoresRows(Sheet& sheet, int last);
void WriteStoresFacility(Sheet& sheet, int row, const Model& m, size_t f, const FacilityOverrideMarks& marks);

}  // namespace tavri
