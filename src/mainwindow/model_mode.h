// Balance and Tactics modes: the two set-ups that bring the main window in line with a mode, and
// the mode button, which turns a Balance model into a Tactics one and never back.
#pragma once

#include <array>
#include <string_view>

#include "mainwindow/model_commands.h"

namespace tavri {

// Report and graph items that only one mode shows.
inline constexpr std::array<std::string_view, 11> kBalanceOnlyReports{"mnuRptStores",
                                                                      "mnuRptListFacSales",
                                                                      "mnuRptImagePerform",
                                                                      "mnuRptMktProfile",
                                                                      "mnuRptDistrictStoresInOper",
                                                                      "mnuRptStoreConcentration",
                                                                      "mnuRptCompInfoMK",
                                                                      "mnuRptCompInfoName",
                                                                      "mnuRptSum_2",
                                                                      "mnuRptStoreVolByCensusTract",
                                                                      "mnuRptTrdAreaDataByCensusTract"};
inline constexpr std::array<std::string_view, 16> kTacticsOnlyReports{
    "mnuRptGrowthMulti",  "mnuRptProjMktMatrix",      "mnuRptProjMktSelFacil",  "mnuRptMultiLoc",
    "mnuRptBasisOfSales", "mnuRptGrowthPattern",      "mnuRptGrowthTotalSales", "mnuRptQuarters",
    "mnuRptTWhatIf",      "mnuRptChainSummaryP",      "mnuRptDistComp",         "mnuRptDistCompOpen",
    "mnuRptDistCompWO",   "mnuRptSalesByCensusTract", "mnuRptDistrictSummary",  "mnuGraphGrowth"};

// The tag a model of each mode carries, padded with a blank to its 26 characters.
inline constexpr std::string_view kBalanceTag = "QXM VMZ LB : TAVRI 2007**";
inline constexpr std::string_view kTacticsTag = "QXM VMZ LT : TAVRI 2007**";

void SetBalanceMode(ModelCommandContext& c);
void SetTacticsMode(ModelCommandContext& c);

// The mode button's click: true when the model went on to Tactics.
bool ModeButtonClick(ModelCommandContext& c);

// Tag of the session's mode, the program's version and release, and the version label.
void StampModelHeader(ModelCommandContext& c, std::string_view tag);

}  // namespace tavri
