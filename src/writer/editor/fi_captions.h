// The texts of the two FI windows as the user sees them: captions, menu items, the labels beside
// the report buttons. Trailing blanks and "&&" (an "&" in a label) are the windows' own.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavri {

inline constexpr std::string_view kFIBalCaption = "Tavri Professional - FI form for balance reports";
inline constexpr std::string_view kFITacCaption = "Tavri Professional -  FI form for tactics reports";

inline constexpr std::array<std::string_view, 20> kBalReportLabels{
    "B1 - Trade Area Totals",
    "B2 - Stores in Operation",
    "B3 - Sector Summary",
    "B4 - Facility Mkt Share by Sector",
    "B5 - Store Volume by Sector",
    "B6 - Chain Summary",
    "B7 - Market Share By Distance",
    "B8 -  Correlation Report",
    "B9 - Chain Market Share by Sector",
    "B10 - TA Data by Census Tract",
    "B11 - Marketplace Profile + Stores",
    "B12 - Stores In Operation Plus",
    "B13 - Marketplace Profile + Chains",
    "B14 - Neighborhood Vol  && MS",
    "B15 - Multi Facility Vol by Sector",
    "B16 - Sector Parameters",
    "B17 - Multi Facility Dist to Sectors",
    "B18 - Chain Mkt Shr by Sel Sec",
    "B19 - Neighborhood Chain Vol",
    "B20 - Profile - Stores Only",
};

inline constexpr std::array<std::string_view, 24> kTacReportLabels{
    "T1 -  Market Totals",
    "T2 - Projected Marketplace",
    "T3 - Chain Summary",
    "T4 - Facility Mkt Share by Sector",
    "T5 - Facility Market Share",
    "T6 - Store Volume by Sector",
    "T7 - Market Share by Distance",
    "T8 -  Growth Pattern",
    "T9 - Chain Market Share by Sector ",
    "T10 - 3 Yr Growth - Multiple Facil",
    "T11 - Sector Summary",
    "T12 - Basis of Sales",
    "T13 - Quarters",
    "T14 - Sales Forecast (Census Trct)",
    "T15 - Projected Marketplace Plus",
    "T16 - Chain Summary + Change",
    "T17 - What If",
    "T18 -  Growth - Sales && Tot Area",
    "T19 -  Neighborhood Vol && MS",
    "T20 -  Multi Facility Vol by Sector",
    "T21 -  Multi Facility Dist to Sectors",
    "T22 -  Chain Mkt Shr by Sel Sec",
    "T23 - Neighborhood Chain Vol",
    "T24 - Growth - Avg && End",
};

// One item of a window's menu bar: its parent ("" for the bar), objectName and the captions of
// the Balance and Tactics windows (empty: the window has no such item). Every item of the bar has
// an access key of its own.
struct FIMenuItem {
  std::string_view parent;
  std::string_view name;
  std::string_view balance;
  std::string_view tactics;
};

inline constexpr std::array<FIMenuItem, 14> kFIMenu{{
    {"", "mnuEdit", "&Edit", "&Edit"},
    {"mnuEdit", "mnuEditCopy", "&Copy", "&Copy"},
    {"mnuEdit", "mnuEditPaste", "&Paste", "&Paste"},
    {"", "mnusaveas", "&Save FI FIle As    ", "&Save FI FIle As    "},
    {"", "mnuSave", "Save FI &File    ", "Save FI &File    "},
    {"", "mnuExNew", "Execute - &New Output     ", "Execute - &New Output     "},
    {"", "mnuExAppend", "Execute - &Append Output    ", "Execute - &Append Output    "},
    {"", "mnuExBold", "Execute - &Bold", ""},
    {"", "mnuPrint", "&Print FI", "&Print"},
    {"", "mnuFormatReport", "Format &Report", "Format &Report"},
    {"", "mnuWord", "MS &Word", "MS &Word"},
    {"mnuWord", "mnuWordDoc", "Word Documemnt (.doc)", "Word Document (,doc)"},
    {"mnuWord", "mnuWordTxt", "Text File (.txt)", "Text File (.txt)"},
    {"", "mnuExit", "E&XIT", "E&XIT"},
}};

// "Add B1" ... with the second Add button's leading blank (" Add B2"), and "Insert B1" ...
std::string FIAddCaption(bool balance, int index);
std::string FIInsertCaption(bool balance, int index);
// A label's text as shown: "&&" is one "&".
std::string FILabelText(std::string_view label);

// The Tactics window's scenario buttons: objectName and caption.
struct FIButton {
  std::string_view name;
  std::string_view caption;
};
inline constexpr std::array<FIButton, 6> kScenarioButtons{{
    {"cmdOpenFacil", "Open Facility"},
    {"cmdCloseFacil", "Close Facility"},
    {"cmdMonth", "Chg Mkt Month"},
    {"cmdYear", "Chg Mkt Year "},
    {"cmdAdjustFloat", "Adjust Float"},
    {"cmdReleaseFloat", "Release Float "},
}};

// Where the grid goes in a window of this size (twips): the resize rule keeps its left and top
// edges and gives it the window's width less 200 and height less 800; a size too small for that
// leaves the width or the height as it was (nothing).
struct FIGridPlace {
  int left = 0;
  int top = 0;
  int width = -1;   // -1: unchanged
  int height = -1;  // -1: unchanged
};
FIGridPlace FIGridLayout(bool balance, int windowWidth, int windowHeight);

}  // namespace tavri
