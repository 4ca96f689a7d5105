// Choosing a tab of tabdata: the control that takes the focus, the facility and sector grids
// shown around their active row, and the Market Totals tab, which commits the grid just left and
// recomputes the totals.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavri {

struct CalcState;
struct EditCycleContext;
class MainWindowPort;
class Sheet;
class WorkerPool;

struct TabChoice {
  bool totalsShown = false;         // the totals were recomputed and their labels written
  bool populationsChanged = false;  // the market calculation brought the current populations along
};

// The box the Header Info tab gives the focus to, when chosen and when the program starts on it:
// its first, the coordinate system, which a command run with the focus there leaves as it is.
// (The field month of the description lives on Project Info here, and a focus given to a control
// on a page not shown sent what was typed there unseen.)
inline constexpr std::string_view kHeaderInfoFirstBox = "cmbLatL";

// `previousTab` is the tab shown before the click. The commit of Market Totals stops on AbortFlag.
TabChoice ChooseTab(EditCycleContext& cx, WorkerPool& pool, int previousTab, int newTab);

// The totals tab's result labels as the market totals last wrote them. The window runs it after
// every command, since any of them may have run the totals with that tab in front.
void ShowTotalsLabels(const CalcState& calc, MainWindowPort& port);

// The facility or sector grid shown from the top (fewer than 38 records, or the active row above
// 20), else with its active row 15 rows down; the grid gets the focus and keeps its active cell.
void PositionRecordGrid(EditCycleContext& cx, Sheet& grid, int16_t count);

}  // namespace tavri
