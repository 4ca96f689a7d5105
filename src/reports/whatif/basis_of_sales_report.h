// Basis of Sales ("1F6"): where a study facility's sales come from in its first one to three
// years, and what each related store loses, from the tables CalcBasisOfSales leaves; and the
// rules of FrmBasisOfSales, the dialog that names the study, the replaced and the related stores
// (the report writer shows it too).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "reports/whatif/what_if_dialogs.h"

namespace tavri {

struct ReportContext;
struct Session;
struct BasisOfSalesTables;
class Sheet;
class Ui;

inline constexpr std::string_view kBasisOfSalesCaption = "Basis of Sales";
inline constexpr std::string_view kRelatedHint =
    "Please designate a facility group (ex. FG1) or a group of facilities (ex. 2,6-9,My Chain Name,20,22-45)";
inline constexpr std::string_view kMustBeNumber = " The facility map key must be a number";
inline constexpr std::string_view kCannotBeFound = " cannot be found";
inline constexpr std::string_view kMustBeOpen = " The facility must be open";
inline constexpr std::string_view kReplaceMustBeNumber = " The replacement facility map key must be a number";
inline constexpr std::string_view kReplaceMustBeClosed = " The replacement facility must be closed";
inline constexpr std::string_view kFaultyGroupNumber = "Related outlets has a faulty facility group number";
inline constexpr std::string_view kFaultyGroup = "Related outlets has a faulty facility group ";
inline constexpr std::string_view kOnlyThreeYears =
    "Note that only 3 forecast years are used for Basis of Sales Report";

// The dialog's three boxes.
enum class BasisBox { None, Facil, Replace, Relate };

struct BasisOkOutcome {
  enum Kind { StayOpen, Accepted, Cancelled } kind = StayOpen;
  BasisBox clear = BasisBox::None;  // the box a refusal empties (Retry or Cancel)
};

// CmdOK: the study key, the replacement key and the related designation checked in order, each
// failure a Retry/Cancel box, Cancel ending the dialog as cmdCancel does. With allowClosedStudy
// neither facility's state is checked. Accepted: the two facilities in choice and the related
// stores in the SelectionList (count 0 for a blank box); DesignationText holds the related text.
BasisOkOutcome BasisOfSalesOK(Session& s, Ui& ui, bool allowClosedStudy, std::string_view facil,
                              std::string_view replace, std::string_view relate, BasisChoice& choice);

// The menu command (mnuRptBasisOfSales).
void MnuRptBasisOfSales(ReportContext& ctx);

// The two tables for a run of the strategy on study, replaced and related as the dialog left them.
void RptBasisOfSales(const Session& s, Sheet& sheet, const BasisOfSalesTables& t, int16_t strategy, int16_t study,
                     int16_t replaced, std::span<const int16_t> related);

}  // namespace tavri
