// Competitor Information & Evaluation ("F6" in selection order, "F7" by name): what was recorded
// of each chosen store in the field, with totals, averages, volume per area, the store count
// and the ratings legend.
#pragma once

#include <cstdint>
#include <span>

namespace tavri {

class Progress;
struct Model;
struct Session;
struct ReportContext;
class Sheet;

inline constexpr const char* kCompInfoNeedsFacilities =
    "You must have facilities for the Competitor Information Report.";
inline constexpr const char* kCompInfoPromptTitle = "Select facilities in report";

// Orders the listed facilities by name: the 16 stored bytes compared byte by byte (so "ACME"
// before "Acme"); equal names keep their order.
void SortByFacilityName(const Model& m, std::span<int16_t> facilities);

// Asks for the facilities, orders them ('N' by name, any other order as chosen) and writes the
// report; nothing is written when the prompt is cancelled or the parser refuses.
void RptCompInfo(ReportContext& ctx, char order);

// The report for the SelectionList in its order into the sheet.
void WriteCompInfo(const Session& s, Sheet& sheet, Progress& progress);

// The menu commands (mnuRptCompInfoMK, mnuRptCompInfoName).
void MnuRptCompInfoMK(ReportContext& ctx);
void MnuRptCompInfoName(ReportContext& ctx);

}  // namespace tavri
