// The sorts of the Edit Grid menu: one or two columns of any grid, the facility grid by its
// image-performance difference, and the facility and sector group sorts.
//
// Design note: a sort never touches the model arrays. For the facility and sector grids it records
// which record each row now shows (FacilityOrder / SectorOrder, from the hidden index columns 52
// and 33) and sets the sorted flag, so the store, the computed columns and the reports can find a
// record's row. Before a sort of either grid, an index column that no longer names the records
// (rows added, keys changed, or damaged values) is put back in key order first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grids/focused_grid.h"

namespace tavri {

struct Session;
struct MainGrids;
class Sheet;
class Ui;
class GridTabs;

inline constexpr std::string_view kClickGridBeforeSort = "click on a grid before requesting sort";
inline constexpr std::string_view kFacGroupSortTitle = "Facility Group Sort";
inline constexpr std::string_view kFacGroupSortPrompt =
    "Please designate a facility group (ex. FG1) or a group of facilities (ex. 2,6-9,My Chain Name,20,22-45)";
inline constexpr std::string_view kSecGroupSortTitle = "Sector Group Sort";
inline constexpr std::string_view kSecGroupSortPrompt =
    "Please designate a sector group (ex. SG1) or a group of sectors (ex. 1-4,7,9,12-14)";

// The text of a column's heading (row 0) as the grid holds it; empty when it has none.
std::string ColumnHeading(const Sheet& g, int c);

// Sort Ascend ("A") and Sort Descend (any other direction): the rows of the grid by its active
// column, or only the rows of the selected block when its last row lies below its first.
void SortGrid(Session& s, const FocusedGrid& grid, std::string_view direction, Ui& ui);

// The two-column sort's choices: column numbers (0 none) and the directions of the dialog.
struct SortColumns {
  int16_t primary = 0;
  int16_t secondary = 0;
  bool ascending1 = true;
  bool ascending2 = true;
};
// Before the dialog: false, after the message, when no grid has the focus; otherwise the grid is
// back in key order when its rows changed.
bool BeginTwoColumnSort(Session& s, const FocusedGrid& grid, Ui& ui);
// The dialog's lists: the prompt as item 0, then every column's heading as item c.
std::vector<std::string> SortKeyItems(const Sheet& g, std::string_view prompt);
inline constexpr std::string_view kPrimarySortItem = "Select primary sort key";
inline constexpr std::string_view kSecondarySortItem = "Select secondary sort key";
// The dialog's Sort button with the two lists' positions: the chosen columns into cols, and the
// message when one is missing (the dialog then stays open); nothing when the sort may go ahead.
std::optional<std::string_view> ConfirmSortKeys(int primaryIndex, int secondaryIndex, SortColumns& cols);
// No sort unless both columns are chosen.
void SortTwoColumns(Session& s, const FocusedGrid& grid, const SortColumns& cols);

// Sort Desc by IPA DIff: the whole facility grid by column 53 descending, then key ascending.
void SortDescByIpaDiff(Session& s, Sheet& spfacil1, GridTabs& tabs);

// The group sorts: checkLast first, the designation prompt, then members at the top.
void EGFacGroupSort(Session& s, MainGrids& grids, Ui& ui, const std::function<void()>& checkLast);
void EGSecGroupSort(Session& s, MainGrids& grids, Ui& ui, const std::function<void()>& checkLast);
// The facilities (sectors) of the SelectionList first, then the others, each part in model order;
// the grid reloaded in that order with the members' key cells shaded.
void FacGroupSort(Session& s, Sheet& spfacil1);
void SecGroupSort(Session& s, Sheet& spsector1);

}  // namespace tavri
