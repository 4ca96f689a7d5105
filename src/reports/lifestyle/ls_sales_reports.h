// Sales and market share by lifestyle segment: one facility chosen by map key ("LS2") or any
// facilities chosen by a designation ("LS1"), each segment's sales drawn from the sectors of that
// segment beside the facility's share of the segment's potential.
#pragma once

#include <string>

namespace tavri {

class Progress;
struct ReportContext;
struct Session;
class Sheet;
class ReportWindow;
class Ui;

inline constexpr const char* kLSFacSalesTitle = "Facility Sales & MS By Lifestyle Segments";
inline constexpr const char* kLSMultiFacPrompt =
    "Please designate all facilities with an asterisk (*), a facility group (ex. FG1) or a group of facilities (ex. "
    "2,6-9,My Chain Name,20,22-45)";
inline constexpr const char* kLSReportTitle = "FACILITY SALES AND MARKET SHARE BY LIFESTYLE SEGMENT";
inline constexpr const char* kLSMustBeOpen = " The facility must be open";

// LS1 lays each facility out in a column pair beside 19 working columns.
inline constexpr int kLSMultiMaxFacilities = 8182;

// The heading columns widened where a heading would show cut: column 1's date and labels (rows 3
// to 5), the labels of row 5, and each facility's name of row 4, which runs on over its share
// column, widening the sales column by what the pair lacks.
void FitFacilityPairHeadings(Sheet& sheet, int facilities);

// "The report can show at most <n> facilities."
std::string TooManyReportFacilities(int maxFacilities);

// Entry of "LS2": the preamble, the report code, the map-key prompt, then the table.
void AskLSFacSales(ReportContext& ctx);
// Entry of "LS1": the preamble, the designation, the report code, then the table.
void AskLSMultiFacSales(ReportContext& ctx);

// The tables into the Report grid; neither switches tabs nor asks anything.
void RptFacSalesMSByLS(Session& s, Sheet& spReport, ReportWindow& window, int facility, Progress& progress);
// False when the SelectionList holds more facilities than the grid can show (the message shown,
// nothing written).
bool RptMultiFacSalesMSByLS(Session& s, Sheet& spReport, ReportWindow& window, Ui& ui);

}  // namespace tavri
