/*
 * Holds the main window's menu as one flat compile-time table and answers questions about it. A
 * row names its parent row, with an empty parent at the top level, so the tree exists only in
 * those links. The lookup and the count scan the same array and change nothing, so they can be
 * called at any time and in any order. A new command needs one row whose parent spells an existing
 * row's name exactly; a misspelt parent leaves the row out of its menu's count.
 */
#include "mainwindow/menu_table.h"

#include <array>

namespace tavri {

namespace {

// Builds a row with both flags true. The flags are the row's own: "mnuFexport" is built with Off
// while its four children use On, and nothing here merges a child's flags with its parent's. The
// views refer to string literals, which last for the whole program; text from a temporary string
// would leave them dangling. Both builders must stay constexpr because kMenus is initialised from
// them at compile time.
constexpr MenuEntry On(std::string_view parent, std::string_view name, std::string_view caption,
                       std::string_view key = {}) {
  // The values fill MenuEntry by position, so swapping two text members in the struct would still
  // compile and put captions where names belong. A key left out is an empty view, meaning the row
  // has no shortcut.
  return {parent, name, caption, key, true, true};
}
// Differs from On in the fifth value alone. Top-level rows such as "mnuedit" and "mnuCalc" start
// this way, while "mnuFile" and "mnuabout" do not. The "mnuFAutoSave" row is spelled out in the
// table because neither builder gives two false flags.
constexpr MenuEntry Off(std::string_view parent, std::string_view name, std::string_view caption,
                        std::string_view key = {}) {
  return {parent, name, caption, key, false, true};
}

// Names are those of the commands' own descriptions; the few submenus that none names follow
// their style (mnuFImport, mnuFImpSec, mnuFImpTA, mnuFImpFac, mnuRptSummary, mnuRptSingleFacil,
// mnuFSep). "Auto Save" is hidden and disabled; its command does nothing.
constexpr auto kMenus = std::to_array<MenuEntry>({
    On("", "mnuFile", "&File"),
    On("mnuFile", "mnuFOpenFile", "&Open  Model  File"),
    On("mnuFile", "mnuFImport", "&Import"),
    On("mnuFImport", "mnuFImpSec", "&Sector"),
    On("mnuFImpSec", "mnuFImpSecMapLink", "&MapLink"),
    On("mnuFImpSec", "mnuFImpSecDB3", "&dBase"),
    On("mnuFImport", "mnuFImpTA", "&Trade Area"),
    On("mnuFImpTA", "mnuFImpTAMaplink", "&Maplink"),
    On("mnuFImpTA", "mnuFImpTAtab", "MapLink Tab File"),
    On("mnuFImpTA", "mnuFImpTADB3", "&dBase"),
    On("mnuFImport", "mnuFImpFac", "&Facility"),
    On("mnuFImpFac", "mnuFImpFacMapLink", "&Maplink"),
    On("mnuFImpFac", "mnuFImpFacDB3", "&dBase"),
    On("mnuFImport", "mnuFImpBarmapInfo", "&Barrier MapLink"),
    Off("mnuFImport", "mnuFImpCor", "&Customer Surveys"),
    On("mnuFile", "mnuFNewModel", "Create &New Model"),
    On("mnuFile", "mnuFOpenPrjFile", "Open Prj File"),
    Off("mnuFile", "mnuFSavMod", "&Save Model", "F9"),
    Off("mnuFile", "mnuFsaveas", "Save Model &As"),
    {"mnuFile", "mnuFAutoSave", "Auto Save", {}, false, false},
    On("mnuFile", "mnuFSysSave", "Save &Header Info to .sys file"),
    On("mnuFile", "mnuFReadAltSysFile", "Read Alternate .sys File"),
    On("mnuFile", "mnuFSavFcst", "Save Forecast Info to fcst.txt"),
    Off("mnuFile", "mnuFexport", "Export"),
    On("mnuFexport", "mnuFExFacTab", "Facility - Tab"),
    On("mnuFexport", "mnuFExFaDbase", "Facility - dBase"),
    On("mnuFexport", "mnuFExSecTab", "Sector - Tab"),
    On("mnuFexport", "mnuFExSecDbase", "Sector - dBase"),
    On("mnuFile", "mnuFprint", "&Print"),
    Off("mnuFile", "mnuFPrintAllInput", "Print All Input"),
    Off("mnuFile", "mnuFSaveGridXLS", "Save Grid to &XLS File"),
    Off("mnuFile", "mnuFCreateSub", "Create Sub Model"),
    On("mnuFile", "mnuFXtraSecCol", "Set Extra Sector Columns"),
    On("mnuFile", "mnuFQuit", "&Quit"),
    On("mnuFile", "mnuFSep", "-"),
    On("mnuFile", "mnuFModelFile_0", ""),

    Off("", "mnuedit", "&Edit Grid"),
    On("mnuedit", "mnuEGInsertRow", "&Insert Row"),
    On("mnuedit", "mnuEGDeleteRow", "&Delete Row"),
    On("mnuedit", "mnuEGAppendRow", "&Append Row"),
    On("mnuedit", "mnuEGaddx", "Add &x Rows"),
    On("mnuedit", "mnuEGDelx", "Del Highlighted Rows"),
    Off("mnuedit", "mnuEGCloseOpen", "Close Cur Open Ident"),
    On("mnuedit", "mnuEGCopy", "&Copy"),
    On("mnuedit", "mnuEGPaste", "&Paste"),
    On("mnuedit", "mnuEGSortD", "&Sort Descend", "F11"),
    On("mnuedit", "mnuEGSortA", "Sort Ascend", "F12"),
    On("mnuedit", "mnuEG2ColSort", "2 Column Sort"),
    On("mnuedit", "mnuEGFacGroupSort", "Facility Group Sort"),
    On("mnuedit", "mnuEGSecGroupSort", "Sector Group Sort"),
    On("mnuedit", "mnuEGsortIPAdif", "Sort Desc by IPA DIff"),
    On("mnuedit", "mnuEGGrpMultiply", "Group Mutiply"),
    On("mnuedit", "mnuEGGrpAdd", "Group Add"),
    On("mnuedit", "mnuEGRenumber", "&Renumber"),
    On("mnuedit", "mnuEGCreateGroup", "Create Group"),
    On("mnuedit", "mnuEGChangeFont", "Change Font"),
    On("mnuedit", "mnuEGHiLiteFacility", "Hi-Lite (Facility or Sector)"),

    Off("", "mnuCalc", "&Calculate"),
    On("mnuCalc", "mnuCalcFloat", "&Float"),
    On("mnuCalcFloat", "mnuCalcFltEven", "&EvenFloat"),
    On("mnuCalcFloat", "mnuCalcFltMod", "&Modified Float", "Ctrl+M"),
    On("mnuCalcFloat", "mnuCalcFltLog", "&Log Float"),
    On("mnuCalcFloat", "mnuCalcFltNbhdLog", "Neighborhood Log Float"),
    On("mnuCalc", "mnuCalcImage", "&Image ", "F1"),
    On("mnuCalc", "mnuCalcMkt", "&Market", "F2"),
    On("mnuCalc", "mnuCalcPop", "Intermediate &Population"),
    On("mnuCalc", "mnuCalcPCE", "PC&E"),
    On("mnuCalc", "mnuCalcAdjFlt", "&Adjust Float (fix flt)"),
    On("mnuCalc", "mnuCalcSecRadius", "Calc Sector Radius"),
    On("mnuCalc", "mnuCalcUpdSecRadius", "Update &Sector Radius"),
    On("mnuCalc", "mnuCalcSister", "Create Sister Pairs"),
    Off("mnuCalc", "mnuCalcReleaseFloat", "Release Float"),
    On("mnuCalc", "mnuCalcRelTarFlt", "Release Targeted Float"),
    Off("mnuCalc", "mnuCalcCloseFac", "&Close Highlighted Facil"),
    Off("mnuCalc", "mnuCalcOpenFac", "&Open Highlighted Facil"),
    On("mnuCalc", "mnuCalcCurve", "Adjust Curve / Calc Image", "F8"),

    Off("", "mnuDisplay", "&Display"),
    On("mnuDisplay", "mnuDisplayGE", "Google Earth"),
    On("mnuDisplay", "mnuDisplayPath", "&Path", "F3"),
    On("mnuDisplay", "mnuDisplayPathwMap", "Path with Map"),
    On("mnuDisplay", "mnuDisplayMktShr", "&Mkt Shr orTA Vol", "F4"),
    On("mnuDisplay", "mnuDisplayMSwMap", "MS or TA with Map"),
    On("mnuDisplay", "mnuDisplayCross", "&Crossover", "F5"),
    On("mnuDisplay", "mnuDisplayOver", "&Overrides", "F6"),
    On("mnuDisplay", "mnuDisplayGroups", "Groups"),
    On("mnuDisplay", "mnuDisplayGroupswMap", "Groups with Map"),

    Off("", "mnuReport", "&Reports"),
    On("mnuReport", "mnuRptSummary", "Summary"),
    On("mnuRptSummary", "mnuRptSum_1", "&Totals"),
    On("mnuRptSummary", "mnuRptSum_2", "&Primary Trade Area Potential"),
    On("mnuReport", "mnuRptMktProfile", "Marketplace &Profile"),
    On("mnuRptMktProfile", "mnuRptMarketPro_1", "Mkt Pro + &Stores"),
    On("mnuRptMktProfile", "mnuRptMarketPro_2", "Mkt Pro + &Chains"),
    On("mnuRptMktProfile", "mnuRptMarketPro_3", "Store Only to &xls"),
    On("mnuRptMktProfile", "mnuRptMarketPro_4", "Marketplace Profile Summary"),
    On("mnuReport", "mnuRptMultiFacil", "Reports by &Facility"),
    On("mnuRptMultiFacil", "mnuRptProjMktSelFacil", "&Projected Marketplace"),
    On("mnuRptMultiFacil", "mnuRptProjMktMatrix", "Projected Marketplace - Matrix"),
    On("mnuRptMultiFacil", "mnuRptStores", "Stores in &Operation"),
    On("mnuRptMultiFacil", "mnuRptListFacSales", "&List Facility Sales"),
    On("mnuRptMultiFacil", "mnuRptTradeAreaDataFacility_1", "Trade Area Data by &Facility"),
    On("mnuRptMultiFacil", "mnuRptTradeAreaDataFacility_2", "T A Data by Facility (Restricted by Lifestyle Weights)"),
    On("mnuRptMultiFacil", "mnuRptCompInfoMK", "Comp Info - &Map Key Sort"),
    On("mnuRptMultiFacil", "mnuRptCompInfoName", "Comp Info - &Name Sort"),
    On("mnuRptMultiFacil", "mnuRptStoreConcentration", "Store Concentration"),
    On("mnuRptMultiFacil", "mnuRptImagePerform", "Image Performance &Alignment", "F7"),
    On("mnuRptMultiFacil", "mnuRptGrowthMulti", "Growth Pattern - multiple facilities"),
    On("mnuRptMultiFacil", "mnuRptClosedStore", "Closed Store Report"),
    On("mnuRptMultiFacil", "mnuRptImpact", "TA Volume Impact"),
    On("mnuReport", "mnuRptSector", "Reports by &Sector"),
    On("mnuRptSector", "mnuRptSectorSummary", "&Sector Summary"),
    On("mnuRptSector", "mnuRptSectorParam", "Sector Parameters"),
    On("mnuRptSector", "mnuRptTradeAreaDataSector", "Trade Area Data by &Sector"),
    On("mnuRptSector", "mnuRptSecCreate", "User Defined Sector Report"),
    On("mnuReport", "mnuRptChain", "&Chain Reports"),
    On("mnuRptChain", "mnuRptChainSummary", "&Chain Summary"),
    On("mnuRptChain", "mnuRptChainSummaryP", "Chain Summary + Change"),
    On("mnuRptChain", "mnuRptChainMKtShrBySec", "Chain Mkt Shr By Sector"),
    On("mnuReport", "mnuFacSecTable", "Facility Sector &Tables"),
    On("mnuFacSecTable", "mnuRptFacMktShrBySec", "&Facility Mkt Shr By Sector"),
    On("mnuFacSecTable", "mnuRptFacilVolBySec", "Facility Volume By Sector"),
    On("mnuFacSecTable", "mnuRptFacDistToSec", "Direct Distance to Sectors"),
    On("mnuFacSecTable", "mnuRptFacVolMSbySector", "Facility Volume and Market Share By Sector"),
    On("mnuReport", "mnuRptSingleFacil", "&Single Facility Reports"),
    On("mnuRptSingleFacil", "mnuRptMktShrByDist", "Market Share By &Distance"),
    On("mnuRptSingleFacil", "mnuRptMSVolDist", "Market Share, Volume and Distance"),
    On("mnuRptSingleFacil", "mnuRptStVolBySec", "Store &Vol By Sector"),
    On("mnuRptSingleFacil", "mnuRptGrowthPattern", "&Growth Pattern"),
    On("mnuRptSingleFacil", "mnuRptGrowthTotalSales", "Growth Pattern - Total and Sales"),
    On("mnuRptSingleFacil", "mnuRptTWhatIf", "&What If"),
    On("mnuRptSingleFacil", "mnuRptBasisOfSales", "&Basis of Sales"),
    On("mnuRptSingleFacil", "mnuRptQuarters", "&Quarters"),
    On("mnuRptSingleFacil", "mnuRptCorr", "Correlation &Report"),
    On("mnuRptSingleFacil", "mnuRptDistComp", "Direct Distance to Competitors"),
    On("mnuRptSingleFacil", "mnuRptDistCompOpen", "Direct Distance to Open Competitors"),
    On("mnuRptSingleFacil", "mnuRptDistCompWO", "Direct Distance to Competitors - no lines"),
    On("mnuRptSingleFacil", "mnuRptStoreVolByCensusTract", "Store Volume by Census Tract"),
    On("mnuRptSingleFacil", "mnuRptSalesByCensusTract", "Sales Forecast by Census Tract"),
    On("mnuReport", "mnuRptDistrict", "&Nbhd/District Reports"),
    On("mnuRptDistrict", "mnuRptDistrictStoresInOper", "District Stores in Operation"),
    On("mnuRptDistrict", "mnuRptNbhdChainVolBal", "Neighborhood Chain Volumes"),
    On("mnuRptDistrict", "mnuRptNeighborhood", "&Neighborhood Volume and Mkt Shr"),
    On("mnuRptDistrict", "mnuRptDistrictSummary", "District Summary"),
    On("mnuReport", "mnuRptTrdAreaDataByCensusTract", "Trade Area Data by Census Tract"),
    On("mnuReport", "mnuRptMultiLoc", "&Multi Location Facility Volumes"),
    On("mnuReport", "mnuRptLifestyle", "Reports by Lifestyle"),
    On("mnuRptLifestyle", "mnuRptByLifestyle_1", "Single Facility Sales and MS by Lifestyle Segment"),
    On("mnuRptLifestyle", "mnuRptByLifestyle_2", "Multi Facility Sales and MS by Lifestyle Segment"),
    On("mnuRptLifestyle", "mnuRptByLifestyle_3", "Survey Report by Lifestyle"),
    On("mnuRptLifestyle", "mnuRptByLifestyle_4", "Demographics by Lifestyle"),
    On("mnuRptLifestyle", "mnuRptByLifestyle_5", "User Defined Demographics by Lifestyle"),

    Off("", "mnuReptWriter", "Report &Writer"),
    On("mnuReptWriter", "mnuRWNewFI", "&Start New FI File"),
    On("mnuReptWriter", "mnuRWOldFI", "&Retrieve FI File"),

    Off("", "mnuPrintNoSort", "&Print w/o Sort"),

    Off("", "mnuGraph", "&Graphics"),
    On("mnuGraph", "mnuGraphChainMSpie", "Chain MS &Pie Graph"),
    On("mnuGraph", "mnuGraphFVPie", "Chain Vol Pie Graph"),
    On("mnuGraph", "mnuGraphChainMSbar", "Chain MS &Bar Graph"),
    On("mnuGraph", "mnuGraphImageBar", "Chain &Image Average Bar Graph"),
    On("mnuGraph", "mnuGraphVolPer", "Chain &Dollars/SqFt Bar Graph"),
    On("mnuGraph", "mnuGraphFacilRatBar", "Chain Performance Ratings Bar Graph"),
    On("mnuGraph", "mnuGraphCurve", "Decay Curve"),
    On("mnuGraph", "mnuGraphDirtValue_1", "Dirt Value - Chain"),
    On("mnuGraph", "mnuGraphDirtValue_2", "Dirt Value - Facility"),
    On("mnuGraph", "mnuGraphLifestyle_1", "Population by Lifestyle Pie Graph"),
    On("mnuGraph", "mnuGraphLifestyle_2", "Potential by Lifestyle  Pie Graph"),
    On("mnuGraph", "mnuGraphLifestyle_3", "Lifestyle Populations for a Single Facility"),
    On("mnuGraph", "mnuGraphGrowth", "Three Year Growth"),

    Off("", "mnuLifestyle", "&Lifestyle"),

    On("", "mnuabout", "&About"),
});

}  // namespace

// The span looks at the static array itself, so it stays valid for the whole program and its
// length follows the table without a separate constant. The rows are const: a state that changes
// while the program runs has to be kept elsewhere. They come in table order, which puts a
// submenu's row ahead of its children.
std::span<const MenuEntry> MainMenuTable() { return kMenus; }

// Compares whole names with their letter case, so "mnuEdit" does not find the row "mnuedit", and
// an indexed name such as "mnuRptSum_2" needs its suffix. The pointer leads into the static table,
// so the caller must not free it and may keep it. The first match wins: a duplicated name would
// hide the later row, so names have to stay unique.
const MenuEntry* FindMenuEntry(std::string_view name) {
  for (const MenuEntry& e : kMenus)
    if (e.name == name) return &e;
  // An empty name also ends here, since "" occurs as a parent but as no row's name. Callers have
  // to test for null before using the result.
  return nullptr;
}

namespace {
// Tells a submenu from a command. The row does not store which it is: that follows from another
// row naming it as parent, so giving a command its first child turns it into a submenu and changes
// how it is counted. "mnuLifestyle" has no children and gives false, although it stands at the top
// level.
bool HasChildren(std::string_view name) {
  for (const MenuEntry& e : kMenus)
    if (e.parent == name) return true;
  return false;
}
}  // namespace

// Counts the commands below a menu at every depth, leaving out the menu itself. For "mnuCalc" the
// direct commands give 13 and the "mnuCalcFloat" submenu adds its 4, making 17. An empty name
// starts at the top level and so covers the whole table. A name without children, known or not,
// gives 0. The recursion ends because the parent links form a tree; a row that led back to itself
// would make it run without end.
size_t CountMenuCommands(std::string_view menu) {
  size_t n = 0;
  // The whole table is scanned again at each level, so the count does not depend on where a
  // child's row stands.
  for (const MenuEntry& e : kMenus) {
    // Only direct children pass; deeper rows are reached by the recursive call below. A separator
    // is no command and is skipped. Neither flag is looked at, so the disabled "mnuFImpCor" and
    // the hidden "mnuFAutoSave" are counted too.
    if (e.parent != menu || e.separator()) continue;
    // A submenu adds its commands and nothing for itself. Under "mnuFImport", "mnuFImpSec" adds 2,
    // "mnuFImpTA" 3 and "mnuFImpFac" 2, and the two direct commands bring the total to 9. Without
    // the HasChildren test a plain command would add the 0 that the recursive call gives for a
    // childless name.
    n += HasChildren(e.name) ? CountMenuCommands(e.name) : 1;
  }
  return n;
}

}  // namespace tavri
